#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/client/ClientSetup.h"
#include "content/client/GameClient.h"
#include "platform/base/Result.h"
#include "platform/replay/Recording.h"

namespace party::replay {
struct ReplayCursor;
class ReplayInput;
class HttpReplay;
}  // namespace party::replay

namespace party::content {

// A recorded client made again and run frame by frame on what it took in: the recorded frame
// times, network events and input, and the recorded actions from outside. It plays in a folder of
// its own that starts with the recorded save, so the player's own data is never touched.
class ReplaySession {
 public:
  struct Options {
    bool headless = true;
    bool printLog = false;
    std::filesystem::path scratchParent;  // where its own folder goes; empty: the system's temporary folder
  };
  static Result<std::unique_ptr<ReplaySession>> open(replay::Recording recording, Options options);
  ~ReplaySession();

  // Plays the next recorded frame; false when all are played.
  bool step();
  // Back to before the first frame, with the client made anew.
  void restart();
  std::size_t frame() const;
  std::size_t frames() const { return recording_.frames.size(); }
  const replay::Recording& recording() const { return recording_; }
  const ClientSetup& setup() const { return setup_; }
  GameClient& client() { return client_; }
  Multiplayer& match() { return *client_.match; }

  // The matches as recorded and as replayed, one JSON object each.
  std::vector<std::string> recordedResults() const;
  std::vector<std::string> replayedResults() const;
  // Where the replayed matches first part from the recorded ones; nothing when they agree.
  std::optional<std::string> difference() const;

 private:
  ReplaySession(replay::Recording recording, ClientSetup setup, Options options, std::filesystem::path dir);
  void build();
  void act(const std::string& action);

  replay::Recording recording_;
  ClientSetup setup_;
  Options options_;
  std::filesystem::path dir_;
  std::shared_ptr<replay::ReplayCursor> cursor_;
  std::unique_ptr<replay::ReplayInput> input_;
  std::shared_ptr<replay::HttpReplay> http_;
  GameClient client_;
};

}  // namespace party::content
