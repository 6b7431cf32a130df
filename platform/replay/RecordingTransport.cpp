/*
 * Wraps a client transport so that what its links bring in is also written to a recording, and
 * offers a second transport that plays a recording back. On recording, a link gets its number from
 * the writer and passes its calls on to the inner link, copying new events and changed round-trip
 * times. On replay, links read the frame the shared cursor points at; they hold it const and only
 * follow it. Link numbers tie the two together, so a replayed client has to connect in the
 * recorded order.
 */
#include "platform/replay/RecordingTransport.h"

#include "platform/replay/RecordingWriter.h"

namespace party::replay {

namespace {

// A seat's ticket takes the seat back while its match lasts: a recording, which may be passed
// around, keeps a blank one in its place.
void withoutSeatTicket(wire::NetEvent& e) {
  if (e.type != wire::NetEvent::Type::Received || wire::peekKind(e.data) != wire::Kind::SeatKept) return;
  auto kept = wire::decode<wire::SeatKept>(e.data);
  if (!kept) return;
  kept->ticket = std::string(wire::kTicketLength, '0');
  e.data = wire::encode(*kept);
}

class RecordingLink final : public ClientLink {
 public:
  RecordingLink(std::unique_ptr<ClientLink> inner, std::shared_ptr<RecordingWriter> writer, std::uint32_t id)
      : inner_(std::move(inner)), writer_(std::move(writer)), id_(id) {}
  void poll(std::vector<wire::NetEvent>& out) override {
    // The vector may already hold events when the call comes; those from this index on are the
    // ones this link added.
    const std::size_t from = out.size();
    inner_->poll(out);
    std::vector<wire::NetEvent> recorded(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    // Only the copies are blanked; the client still receives its real ticket through out.
    for (wire::NetEvent& e : recorded) withoutSeatTicket(e);
    writer_->poll(id_, recorded, 0);
  }
  void send(wire::Channel channel, wire::ByteView data) override { inner_->send(channel, data); }
  void flush() override { inner_->flush(); }
  void disconnect() override { inner_->disconnect(); }
  std::optional<double> roundTripMs() const override {
    const std::optional<double> rtt = inner_->roundTripMs();
    // A value goes to the writer only when it differs from the last one told: 40, 40, 42 writes 40
    // and 42.
    if (rtt && rtt != told_) {
      told_ = rtt;
      writer_->roundTrip(id_, *rtt);
    }
    return rtt;
  }
  LinkTraffic traffic() const override { return inner_->traffic(); }

 private:
  std::unique_ptr<ClientLink> inner_;
  std::shared_ptr<RecordingWriter> writer_;
  std::uint32_t id_;
  mutable std::optional<double> told_;
};

class RecordingTransport final : public ClientTransport {
 public:
  RecordingTransport(std::shared_ptr<ClientTransport> inner, std::shared_ptr<RecordingWriter> writer)
      : inner_(std::move(inner)), writer_(std::move(writer)) {}
  std::unique_ptr<ClientLink> connect(const std::string& address) override {
    const std::uint32_t id = writer_->connect(address);
    return std::make_unique<RecordingLink>(inner_->connect(address), writer_, id);
  }

 private:
  std::shared_ptr<ClientTransport> inner_;
  std::shared_ptr<RecordingWriter> writer_;
};

class ReplayLink final : public ClientLink {
 public:
  ReplayLink(std::shared_ptr<const ReplayCursor> cursor, std::uint32_t id) : cursor_(std::move(cursor)), id_(id) {}
  void poll(std::vector<wire::NetEvent>& out) override {
    const RecordedFrame* f = cursor_->current();
    if (!f || over_) return;
    if (f != frame_) frame_ = f, taken_ = 0;
    // The frame's polls of this link, one per poll, in the order they came.
    for (std::size_t i = 0, seen = 0; i < f->polls.size(); ++i) {
      // The link test comes first, so seen counts this link's polls only. With two of them in the
      // frame, the first call takes the first; the second skips it (0 < 1) and takes the next (1 <
      // 1 fails); a third finds nothing.
      if (f->polls[i].link != id_ || seen++ < taken_) continue;
      ++taken_;
      out.insert(out.end(), f->polls[i].events.begin(), f->polls[i].events.end());
      return;
    }
  }
  void send(wire::Channel, wire::ByteView) override {}
  void disconnect() override { over_ = true; }
  std::optional<double> roundTripMs() const override {
    // The newest estimate of the frames played so far.
    for (; cursor_->recording && scanned_ <= cursor_->frame && scanned_ < cursor_->recording->frames.size(); ++scanned_)
      for (const RoundTrip& r : cursor_->recording->frames[scanned_].roundTrips)
        if (r.link == id_) rtt_ = r.ms;
    // Within the recording the loop ends one past the current frame; stepping back makes the next
    // call read that frame again, which gives the same estimate.
    if (scanned_ > cursor_->frame) scanned_ = cursor_->frame;
    return rtt_;
  }

 private:
  std::shared_ptr<const ReplayCursor> cursor_;
  std::uint32_t id_;
  const RecordedFrame* frame_ = nullptr;
  std::size_t taken_ = 0;
  bool over_ = false;
  mutable std::size_t scanned_ = 0;
  mutable std::optional<double> rtt_;
};

class ReplayTransport final : public ClientTransport {
 public:
  explicit ReplayTransport(std::shared_ptr<const ReplayCursor> cursor) : cursor_(std::move(cursor)) {}
  std::unique_ptr<ClientLink> connect(const std::string&) override {
    // The address is ignored; the nth connect gets the nth recorded link's events.
    return std::make_unique<ReplayLink>(cursor_, next_++);
  }

 private:
  std::shared_ptr<const ReplayCursor> cursor_;
  std::uint32_t next_ = 0;
};

}  // namespace

std::shared_ptr<ClientTransport> makeRecordingTransport(std::shared_ptr<ClientTransport> inner,
                                                        std::shared_ptr<RecordingWriter> writer) {
  return std::make_shared<RecordingTransport>(std::move(inner), std::move(writer));
}

std::shared_ptr<ClientTransport> makeReplayTransport(std::shared_ptr<const ReplayCursor> cursor) {
  return std::make_shared<ReplayTransport>(std::move(cursor));
}

}  // namespace party::replay
