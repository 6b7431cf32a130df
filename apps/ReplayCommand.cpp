/*
 * Plays back a recording file, in a window or headless. The recording is read, moved into a
 * session, and the session is either handed to the viewer or stepped to its end here, after which
 * the final match state is printed. Verification is a comparison made after the last step, so it
 * exists only on the headless path.
 */
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/Commands.h"
#include "content/client/StatusLine.h"
#include "content/replay/ReplaySession.h"
#include "content/replay/ReplayViewer.h"
#include "platform/replay/RecordingReader.h"

namespace party::cli {

namespace {

struct ReplayOptions {
  std::string file;
  bool headless = false;
  bool verify = false;
  bool log = false;
  content::WatchOptions watch;
};

// The simulator's "clientN" reports as client N, as it did there.
int clientNumber(const std::string& name) {
  // Searching backwards from position 0 tests for a prefix. "client3" gives 3, while a name
  // without the prefix gives 1.
  if (name.rfind("client", 0) != 0) return 1;
  // stoi throws invalid_argument for "client" or "clientX" and out_of_range for a huge number;
  // both are logic_errors and fall back to 1.
  try {
    return std::stoi(name.substr(6));
  } catch (const std::logic_error&) {
    return 1;
  }
}

// Exit codes: 0 the replay reached the recorded results, 1 it parted from them, 2 no replay.
int runReplay(const ReplayOptions& o, const std::string& dataDir) {
  Result<replay::Recording> recording = replay::readRecording(o.file);
  if (!recording) {
    std::fprintf(stderr, "replay: %s: %s\n", o.file.c_str(), recording.error().c_str());
    return 2;
  }
  // Read now, because the recording is moved into the session below.
  const bool ended = recording.value().ended;
  // Given a data folder, the replay plays in a folder of its own inside it, never in its saves.
  auto opened = content::ReplaySession::open(std::move(recording).value(), {o.headless, o.log, dataDir});
  if (!opened) {
    std::fprintf(stderr, "replay: %s: %s\n", o.file.c_str(), opened.error().c_str());
    return 2;
  }
  content::ReplaySession& session = *opened.value();
  if (!ended)
    std::fprintf(stderr, "replay: the recording was cut off after %zu frames; playing what it holds\n",
                 session.frames());
  // The viewer's return value becomes the exit code, and nothing below runs for a windowed replay.
  if (!o.headless) return content::watchReplay(session, o.watch);
  // The body is empty because step() does the work and returns false when there is nothing left to
  // play.
  while (session.step()) {
  }
  // The state goes to standard output and the verdict to standard error, so a script can read them
  // apart.
  std::printf("%s\n", content::statusLine(session.match(), clientNumber(session.setup().name)).c_str());
  // Without --verify nothing is compared, so 0 here says only that the playback ran through.
  if (!o.verify) return 0;
  if (const std::optional<std::string> d = session.difference()) {
    std::fprintf(stderr, "replay: the replay parts from the recording at %s\n", d->c_str());
    return 1;
  }
  std::fprintf(stderr, "replay: the replay reaches the recorded results (%zu matches in %zu frames)\n",
               session.recordedResults().size(), session.frames());
  return 0;
}

}  // namespace

void addReplay(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("replay", "Play back a recording made with --record");
  auto opts = std::make_shared<ReplayOptions>();
  sub->add_option("file", opts->file, "The recording")->required();
  addDataDir(*sub, common);
  sub->add_flag("--headless", opts->headless, "No window: re-run the recorded client and print its match state");
  sub->add_flag("--verify", opts->verify, "Check, headless, that the replay reaches the recorded results");
  sub->add_flag("--log", opts->log, "Print the replayed client's log");
  sub->add_option("--round", opts->watch.round, "In the window: start at this round's countdown")
      ->check(CLI::Range(1, 3));
  sub->add_option("--view", opts->watch.view,
                  "In the window: 0 the recorded player's view, 1..4 follow that slot, 5 the free camera")
      ->check(CLI::Range(0, 5));
  sub->add_option("--frames", opts->watch.draws, "In the window: leave after drawing this many frames")
      ->check(CLI::PositiveNumber);
  sub->add_option("--screenshot", opts->watch.screenshot,
                  "In the window: write the last drawn frame as PNG before leaving");
  sub->callback([&common, opts] {
    // The window path returns before the comparison, so --verify has to switch it off.
    if (opts->verify) opts->headless = true;
    common.exitCode = runReplay(*opts, common.dataDir);
  });
}

}  // namespace party::cli
