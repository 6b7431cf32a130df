#pragma once
#include <filesystem>
#include <memory>

#include "content/client/ClientSetup.h"
#include "content/client/GameClient.h"
#include "platform/base/Result.h"

namespace party::replay {
class RecordingWriter;
}

namespace party::content {

// A recording of a client about to be made from setup: the setup and the save it will start
// from are written first.
Result<std::shared_ptr<replay::RecordingWriter>> startRecording(const std::filesystem::path& file,
                                                                 const ClientSetup& setup,
                                                                 const std::filesystem::path& dataDir);
// The transport to make the client with, written down as it goes (inner empty: UDP).
std::shared_ptr<ClientTransport> recordedTransport(std::shared_ptr<ClientTransport> inner,
                                                   std::shared_ptr<replay::RecordingWriter> writer);
// The accounts server's channels to make the client with, their replies written down.
std::function<HttpConnect(HttpConnect)> recordedHttp(std::shared_ptr<replay::RecordingWriter> writer);
// Once the client is made: its input, its frames and its finished matches go in too.
void attachRecorder(GameClient& client, std::shared_ptr<replay::RecordingWriter> writer);

// An action done to a recorded client from outside its frames, as the recording writes it.
std::string playAction();
std::string createRoomAction();
std::string joinRoomAction(const std::string& code);

}  // namespace party::content
