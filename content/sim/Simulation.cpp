/*
 * Runs game clients and one server in a single loop on a virtual clock, which is just the number
 * of frames done. Each step applies the scheduled departures and returns, gives every present
 * client a frame, presses play where due, pumps the server, advances the clock and waits for web
 * answers. The per-client lists share one index, and a client that left keeps its slot with an
 * empty app until it rejoins.
 */
#include "content/sim/Simulation.h"

#include <chrono>
#include <thread>

#include "content/client/Autoplay.h"
#include "content/client/ClientSetup.h"
#include "content/client/MatchRecord.h"
#include "content/client/StatusLine.h"
#include "content/replay/ClientRecording.h"
#include "content/sim/CountedHttp.h"
#include "content/sim/CuttableTransport.h"
#include "game/match/Multiplayer.h"
#include "platform/backend/Backend.h"
#include "platform/net/wire/MemoryNetwork.h"
#include "platform/replay/RecordingWriter.h"
#include "platform/signin/SignIn.h"

namespace party::content {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::uint64_t kPressInterval = 30;
}  // namespace

Simulation::Simulation(Options options, const ServerFactory& server) : options_(std::move(options)) {
  // The order matters: the server is made on the network, and the clients need the server's
  // address.
  network_ = std::make_unique<wire::MemoryNetwork>();
  server_ = server(
      *network_, [this] { return nowMs(); }, options_.seed);
  for (int i = 0; i < options_.clients; ++i) addClient();
}

Simulation::~Simulation() {
  clients_.clear();  // clients leave before the server goes
}

GameClient& Simulation::addClient() {
  const int i = size();
  // These slots must exist before makeClient, which fills them by index.
  lines_.emplace_back();
  recorders_.emplace_back();
  httpInFlight_.emplace_back();
  rejoins_.push_back(0);
  clients_.push_back(makeClient(i));
  return clients_.back();
}

// Client i as it starts: a fresh game on its own data folder (after a crash, the same one).
GameClient Simulation::makeClient(int i) {
  const auto k = static_cast<std::size_t>(i);
  ClientSetup setup;
  setup.name = "client" + std::to_string(i + 1);
  // With seed 2 the first two clients get 15838 and 15839, and seed 3 starts at 23757, so
  // neighbouring runs do not overlap below 7919 clients. A client that rejoins gets its old seed
  // again.
  setup.seed = options_.seed * 7919 + static_cast<std::uint64_t>(i);
  setup.frameSeconds = kFrameSeconds;
  setup.server = server_->address();
  setup.levels = options_.levels;
  setup.alwaysReachable = true;
  if (!options_.accountsUrl.empty()) setup.userName = "Player" + std::to_string(i + 1);
  // Clients added beyond the number in the options do not autoplay, and pressPlay passes them over
  // too.
  setup.autoplay.on = options_.autoplay && i < options_.clients;
  // pressPlay does the pressing instead, to keep the clients in order.
  setup.autoplay.pressesPlay = false;
  setup.autoplay.matches = options_.matches;
  ClientPlace place;
  place.dataDir = options_.dataDir / setup.name;
  place.printLog = options_.printLog;
  place.captureAudio = options_.captureAudio;
  place.accountsUrl = options_.accountsUrl;
  // Layers go on from the inside out: memory, faults, the line that can be cut and, when
  // recording, the recorder, which so sits between the client and all the others.
  std::shared_ptr<ClientTransport> faulty = makeMemoryTransport(*network_);
  if (options_.faults.any())
    faulty = makeFaultyTransport(
        std::move(faulty), options_.faults, [this] { return nowMs(); }, setup.seed);
  auto line = std::make_shared<CuttableTransport>(std::move(faulty), [this] { return nowMs(); });
  lines_[k] = line;
  place.transport = line;
  std::shared_ptr<replay::RecordingWriter> writer;
  if (!options_.recordDir.empty()) {
    // The first life records to client1.rec and the next to client1.after1.rec, so a return has a
    // file of its own.
    const std::string file = setup.name + (rejoins_[k] > 0 ? ".after" + std::to_string(rejoins_[k]) : "") + ".rec";
    auto started = startRecording(options_.recordDir / file, setup, place.dataDir);
    check(started.ok(), "the simulator's recording folder takes a file per client");
    writer = std::move(started).value();
    place.transport = recordedTransport(line, writer);
    place.http = recordedHttp(writer);
  }
  // A new count for each life: requests left unanswered by the previous one must not hold the
  // clock.
  auto inFlight = std::make_shared<int>(0);
  httpInFlight_[k] = inFlight;
  place.http = [inFlight, wrapped = std::move(place.http)](HttpConnect inner) {
    return countedHttp(wrapped ? wrapped(std::move(inner)) : std::move(inner), inFlight);
  };
  recorders_[k] = writer;
  GameClient client = buildClient(setup, std::move(place));
  if (writer) attachRecorder(client, writer);
  return client;
}

void Simulation::rejoin(int i) {
  check(left(i), "only a client that went away comes back");
  ++rejoins_[static_cast<std::size_t>(i)];
  clients_[static_cast<std::size_t>(i)] = makeClient(i);
}

std::uint64_t Simulation::nowMs() const {
  // Worked out from the frame count rather than summed, so rounding does not build up: frame 1 is
  // 16 ms and frame 60 is 1000 ms.
  return static_cast<std::uint64_t>(static_cast<double>(frames_) * kFrameSeconds * 1000.0);
}

double Simulation::seconds() const {
  return static_cast<double>(frames_) * kFrameSeconds;
}

void Simulation::step() {
  step([](GameClient& c) { c.app->frame(); });
}

void Simulation::step(const std::function<void(GameClient&)>& frame) {
  // Departures come first, so a client due to leave gets no further frame. A drop of 0 seconds is
  // undone by the next call before any client notices it.
  scheduledLeaves();
  linesComingBack();
  for (GameClient& c : clients_)
    if (c.app) frame(c);
  pressPlay();
  server_->pump();
  // Advanced only after the pump, so the clients and the server read the same time within a step.
  ++frames_;
  awaitAnswers();
}

// The accounts server answers in real time: a request in flight holds the virtual clock until its
// answer waits for the client's next frame, so a run goes the same on a fast machine and a loaded
// one, and between steps the server has seen every request sent so far.
void Simulation::awaitAnswers() {
  // A posted answer ends the wait even though the count is still above 0: the callback that lowers
  // it runs in the client's own frame, which cannot come while this blocks.
  for (std::size_t i = 0; i < clients_.size(); ++i) {
    const App* app = clients_[i].app.get();
    if (!app) continue;
    // Each channel answers within its own timeout, even when the server is gone.
    while (*httpInFlight_[i] > 0 && !app->hasPosted()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Presses half a second apart, so the first creates the room and the others find it; for the
// next match once every autoplaying client is back in the menu.
void Simulation::pressPlay() {
  if (!options_.autoplay) return;
  if (!pressing_ && started_ < options_.matches && everyoneBack()) {
    if (!options_.accountsUrl.empty() && !signInsSettled()) return;
    pressing_ = true;
    pressFrom_ = frames_;
  }
  if (!pressing_ || (frames_ - pressFrom_) % kPressInterval != 0) return;
  // With pressFrom_ at frame 100, client 0 is due at frame 100, client 1 at 130 and client 2 at
  // 160.
  const auto i = static_cast<int>((frames_ - pressFrom_) / kPressInterval);
  // Over a slow line the one before may still be on its way into a room: pressing now would make
  // a second room rather than join the first.
  const bool previousIn = i == 0 || left(i - 1) || match(i - 1).flags().InStanza;
  // A client that left is passed over as if it had pressed, so the others still get their turn.
  if (!left(i) && (!previousIn || !press(i))) {
    // Moving the start brings the same client up again: client 1, held back at 130, is due once
    // more at 160.
    pressFrom_ += kPressInterval;  // not yet: this client tries again later
    return;
  }
  if (i + 1 < options_.clients) return;
  pressing_ = false;
  ++started_;
}

bool Simulation::press(int i) {
  using Friends = Multiplayer::Friends;
  replay::RecordingWriter* recorder = recorders_[static_cast<std::size_t>(i)].get();
  if (!options_.privateRoom) {
    // The action is recorded before it is carried out, so it stands ahead of whatever it sets off.
    if (recorder) recorder->action(playAction());
    match(i).CercaGiocatori();
    return true;
  }
  if (i == 0) {
    if (recorder) recorder->action(createRoomAction());
    match(0).playWithFriends(Friends::Create);
    return true;
  }
  // The others join with client 0's code. Until there is one, or while client 0 is gone, this
  // returns false and pressPlay tries again 30 frames later.
  const std::string code = left(0) ? std::string{} : match(0).friendsCode();
  if (code.empty()) return false;
  if (recorder) recorder->action(joinRoomAction(code));
  return match(i).playWithFriends(Friends::Join, code);
}

void Simulation::leave(int i) {
  GameClient& c = clients_[static_cast<std::size_t>(i)];
  // The slot itself stays, so the other clients keep their indexes; the empty app is what makes
  // step skip it.
  c.app.reset();
  recorders_[static_cast<std::size_t>(i)].reset();
  c.match = nullptr;
  c.gl = nullptr;
}

void Simulation::loseNetwork(int i) {
  lines_[static_cast<std::size_t>(i)]->cut();
}

void Simulation::dropLine(int i, double seconds) {
  lines_[static_cast<std::size_t>(i)]->drop();
  // Dropped at 2000 ms for 1.5 seconds, the line returns in the first step whose clock reads 3500
  // or more.
  linesBack_.push_back({i, nowMs() + static_cast<std::uint64_t>(seconds * 1000.0)});
}

void Simulation::linesComingBack() {
  std::erase_if(linesBack_, [&](const LineBack& l) {
    if (nowMs() < l.atMs) return false;
    lines_[static_cast<std::size_t>(l.client)]->restore();
    return true;
  });
}

void Simulation::scheduledLeaves() {
  // A drop is struck off once due, so it happens once; one for a client not yet added is kept.
  // Options number clients from 1, hence the - 1.
  std::erase_if(options_.drops, [&](const Options::Drop& d) {
    if (d.when.client < 1 || d.when.client > size() || seconds() < d.when.at) return false;
    if (!left(d.when.client - 1)) dropLine(d.when.client - 1, d.seconds);
    return true;
  });
  // Leaves stay listed after their time, so without cameBack a returned client would be taken away
  // again on the next step.
  for (const Options::Leave& l : options_.leaves)
    if (l.client >= 1 && l.client <= size() && seconds() >= l.at && !left(l.client - 1) && !cameBack(l.client - 1))
      leave(l.client - 1);
  for (const Options::Leave& r : options_.rejoins)
    if (r.client >= 1 && r.client <= size() && seconds() >= r.at && left(r.client - 1) && !cameBack(r.client - 1))
      rejoin(r.client - 1);
}

bool Simulation::cameBack(int i) const {
  return rejoins_[static_cast<std::size_t>(i)] > 0;
}

bool Simulation::signInsSettled() const {
  for (const GameClient& c : clients_) {
    if (!c.app) continue;
    const auto* signIn = c.app->find<SignIn>();
    const auto* backend = c.app->find<Backend>();
    if (!signIn || !backend) continue;
    // A failed sign-in counts as settled, or one refused account would keep everybody from
    // playing.
    const bool failed = !signIn->authenticated() && !signIn->failure().empty();
    if (!failed && !backend->loggedIn()) return false;
  }
  return true;
}

bool Simulation::everyoneBack() const {
  for (int i = 0; i < options_.clients; ++i) {
    if (left(i)) continue;
    const GameClient& c = clients_[static_cast<std::size_t>(i)];
    const auto* autoplay = c.match->object().get<Autoplay>();
    // Being in the menu is not enough: a client that has pressed but not yet entered its match is
    // there too. With one round started, returned must have reached 1.
    if (c.match->phase() != Multiplayer::Phase::Menu || autoplay->returned() < started_) return false;
  }
  return true;
}

bool Simulation::runUntil(const std::function<bool()>& cond, double seconds) {
  const double end = this->seconds() + seconds;
  // The condition is tested before the first step and again after the last, so one already true
  // costs no step and one met at the very end still counts. The limit is in virtual seconds.
  while (!cond()) {
    if (this->seconds() >= end) return false;
    step();
  }
  return true;
}

void Simulation::run(double seconds) {
  runUntil([] { return false; }, seconds);
}

Simulation::Agreement Simulation::agreement() {
  const auto record = [&](int i) -> const std::vector<MatchRecord::MatchResult>& {
    return match(i).object().get<MatchRecord>()->finished();
  };
  const auto owners = [&](std::size_t m) -> const MatchRecord::MatchResult* {
    // The server's own results are the reference when it hosts; otherwise it is the first present
    // client whose record of match m marks it as owner.
    if (const auto* hosted = server_->hostedMatches()) return m < hosted->size() ? &(*hosted)[m] : nullptr;
    for (int i = 0; i < size(); ++i)
      if (!left(i) && record(i).size() > m && record(i)[m].owner) return &record(i)[m];
    return nullptr;
  };
  Agreement a;
  const auto matches = static_cast<std::size_t>(options_.matches);
  for (int i = 0; i < size(); ++i) {
    if (left(i)) continue;
    ++a.clients;
    // A client short of results disagrees without any comparison, and so does one whose match has
    // no reference. Results beyond the expected number are ignored.
    bool agrees = record(i).size() >= matches;
    for (std::size_t m = 0; agrees && m < matches; ++m) {
      const MatchRecord::MatchResult* ref = owners(m);
      agrees = ref && MatchRecord::sameOutcome(record(i)[m], *ref);
    }
    a.agreeing += agrees ? 1 : 0;
  }
  return a;
}

std::string Simulation::report(int i) {
  // leave clears the match pointer, so a client that left gets a fixed line instead of a status
  // read from it.
  if (left(i)) return "{\"client\":" + std::to_string(i + 1) + ",\"left\":true}";
  return statusLine(*client(i).match, i + 1);
}

}  // namespace party::content
