/*
 * Hooks a client up to a recording through one shared writer. startRecording opens the file and
 * writes the starting state, so it has to run before the game loads its save or returns to a seat.
 * The writer it returns then goes to the transport and HTTP wrappers and to the recorders attached
 * to the built client. The remaining functions make the JSON text of player actions.
 */
#include "content/replay/ClientRecording.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "content/client/MatchRecord.h"
#include "content/client/StatusLine.h"
#include "game/match/Multiplayer.h"
#include "platform/net/KeptSeatStore.h"
#include "platform/replay/FrameRecorder.h"
#include "platform/replay/RecordedHttp.h"
#include "platform/replay/RecordingTransport.h"
#include "platform/replay/RecordingWriter.h"

namespace party::content {

namespace {

// Writes each match as it finishes, so a recording cut off later still holds it.
class ResultRecorder : public Component {
 public:
  std::shared_ptr<replay::RecordingWriter> writer;

  void OnAfterFrame() override {
    // Looked up each frame, so the record may be added to the object after this component.
    const auto* record = object().get<MatchRecord>();
    if (!record) return;
    // told_ lasts between frames, so each match is written once, even when several finish
    // together; this relies on the finished list only growing.
    for (; told_ < record->finished().size(); ++told_) writer->result(matchJson(record->finished()[told_]));
  }

 private:
  std::size_t told_ = 0;
};

}  // namespace

Result<std::shared_ptr<replay::RecordingWriter>> startRecording(const std::filesystem::path& file,
                                                                 const ClientSetup& setup,
                                                                 const std::filesystem::path& dataDir) {
  auto created = replay::RecordingWriter::create(file);
  if (!created) return Failure{created.error()};
  std::shared_ptr<replay::RecordingWriter> writer = std::move(created).value();
  writer->setup(setup.toJson());
  // The save the game is about to load: coins, skins and settings shape the match too.
  std::ifstream save(dataDir / "salvataggio", std::ios::binary);
  // A missing file reads as no bytes, and then no save is written. The extra parentheses keep this
  // from being parsed as a function declaration.
  const wire::Bytes bytes((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
  if (!bytes.empty()) writer->save(bytes);
  // A seat the game is about to go back to: where, not the ticket, which the replay does not need.
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  // Stored in the same form as the actions at the end, told apart by "do"; with no kept seat
  // nothing is written.
  if (const auto seat = KeptSeatStore(dataDir / "seat.json").load(now.count(), 60))
    writer->action(
        nlohmann::json{{"do", "seat"}, {"room", seat->room}, {"seat", seat->seat}, {"name", seat->nickname}}.dump());
  return writer;
}

std::shared_ptr<ClientTransport> recordedTransport(std::shared_ptr<ClientTransport> inner,
                                                   std::shared_ptr<replay::RecordingWriter> writer) {
  // A null inner stands for the default ENet transport, which is made only in that case.
  return replay::makeRecordingTransport(inner ? std::move(inner) : makeEnetTransport(), std::move(writer));
}

std::function<HttpConnect(HttpConnect)> recordedHttp(std::shared_ptr<replay::RecordingWriter> writer) {
  // The writer is copied on each call, not moved, so the returned function can wrap more than one
  // connection.
  return [writer = std::move(writer)](HttpConnect inner) { return replay::recordingHttp(std::move(inner), writer); };
}

void attachRecorder(GameClient& client, std::shared_ptr<replay::RecordingWriter> writer) {
  // This copies the writer and the next line moves it; swapped round, the frame recorder would get
  // an empty pointer.
  client.app->add<replay::FrameRecorder>(*client.app, writer);
  // Goes on the match's object because ResultRecorder looks for MatchRecord on its own object.
  client.match->object().add<ResultRecorder>().writer = std::move(writer);
}

std::string playAction() { return nlohmann::json{{"do", "play"}}.dump(); }
std::string createRoomAction() { return nlohmann::json{{"do", "create"}}.dump(); }
// The code "AB12" gives {"code":"AB12","do":"join"}, as the library sorts keys by name.
std::string joinRoomAction(const std::string& code) { return nlohmann::json{{"do", "join"}, {"code", code}}.dump(); }

}  // namespace party::content
