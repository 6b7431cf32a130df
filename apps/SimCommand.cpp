/*
 * Runs one to four game clients in a single process on simulated time, then prints a report for
 * each and how many agree on the outcome. Leave, rejoin and drop entries arrive as text and are
 * parsed against the client count before the simulation is built, so a mistyped one stops the
 * command early. The simulation and the in-memory rooms get the same levels and accounts address.
 * The exit code is 1 when the recording folder or the keys fail; poor agreement still gives 0.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/Commands.h"
#include "apps/LevelsOption.h"
#include "apps/TicketKeys.h"
#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "platform/app/Device.h"

namespace party::cli {

namespace {
struct SimOptions {
  int clients = 1;
  double seconds = 60.0;
  // Fixed, so runs without --seed share one seed, whereas the play command draws a new one each
  // time.
  std::uint64_t seed = 1;
  bool log = false;
  int matches = 1;
  std::vector<int> levels;
  // These three lists keep the raw text, because checking a client number needs the final
  // --clients value, which may come later on the command line.
  std::vector<std::string> leaves;
  std::vector<std::string> rejoins;
  std::vector<std::string> drops;
  bool privateRoom = false;
  std::string record;
  std::string accounts;  // empty: every client plays signed out
  std::string keys;      // the accounts server's keys file
  LinkFaults faults;
  bool hosted = false;
};

// "C@T": client C (from 1) leaves (or comes back) at simulated second T; option names the flag.
content::Simulation::Options::Leave parseLeave(const std::string& text, int clients, const std::string& option) {
  const auto at = text.find('@');
  content::Simulation::Options::Leave l;
  std::size_t used = 0;
  // A missing '@', text that is no number and a number out of range all end as logic_errors, so
  // they share one message.
  try {
    if (at == std::string::npos) throw std::invalid_argument(text);
    l.client = std::stoi(text.substr(0, at), &used);
    // stoi stops quietly at the first character it cannot use, so the count it read must reach the
    // '@'. "2@120" reads 1 character with '@' at 1 and passes; "2x@120" reads 1 with '@' at 2 and
    // is refused.
    if (used != at) throw std::invalid_argument(text);
    const std::string seconds = text.substr(at + 1);
    l.at = std::stod(seconds, &used);
    // The same test for the seconds: "120s" reads 3 of 4 characters and is refused.
    if (used != seconds.size()) throw std::invalid_argument(text);
  } catch (const std::logic_error&) {
    throw CLI::ValidationError(option, "expected CLIENT@SECONDS, such as 2@120, not \"" + text + "\"");
  }
  // Clients are numbered from 1, so with two clients 1 and 2 pass, while 0 and 3 are refused.
  if (l.client < 1 || l.client > clients)
    throw CLI::ValidationError(
        option, "client " + std::to_string(l.client) + " is not one of the " + std::to_string(clients) + " clients");
  // Written as a negation so that NaN, which stod accepts and which fails every comparison, is
  // refused too.
  if (!(l.at >= 0.0)) throw CLI::ValidationError(option, "the second must not be negative");
  return l;
}

// "C@T+S": client C's line drops at second T for S seconds.
content::Simulation::Options::Drop parseDrop(const std::string& text, int clients) {
  const auto plus = text.find('+');
  content::Simulation::Options::Drop d;
  // "2@120+10" has its '+' at 5, so "2@120" goes to parseLeave and "10" is left for the length.
  // Without a '+', substr gets npos and takes the whole text; the missing sign is then reported
  // below.
  d.when = parseLeave(text.substr(0, plus), clients, "--drop");
  std::size_t used = 0;
  try {
    if (plus == std::string::npos) throw std::invalid_argument(text);
    const std::string seconds = text.substr(plus + 1);
    d.seconds = std::stod(seconds, &used);
    // Unlike the start, which may be 0, the length must be above 0; the negation refuses NaN as
    // well.
    if (used != seconds.size() || !(d.seconds > 0.0)) throw std::invalid_argument(text);
  } catch (const std::logic_error&) {
    throw CLI::ValidationError("--drop", "expected CLIENT@SECONDS+SECONDS, such as 2@120+10, not \"" + text + "\"");
  }
  return d;
}

int runSim(const SimOptions& o, const Common& common) {
  content::Simulation::Options s;
  s.clients = o.clients;
  s.seed = o.seed;
  s.dataDir = defaultDataDir(common.dataDir) / "sim";
  s.printLog = o.log;
  s.matches = o.matches;
  s.levels = o.levels;
  s.privateRoom = o.privateRoom;
  s.faults = o.faults;
  // Entries are parsed in the order given, and the first bad one throws, before any folder is made
  // or key read.
  for (const std::string& l : o.leaves) s.leaves.push_back(parseLeave(l, o.clients, "--leave"));
  for (const std::string& r : o.rejoins) s.rejoins.push_back(parseLeave(r, o.clients, "--rejoin"));
  for (const std::string& d : o.drops) s.drops.push_back(parseDrop(d, o.clients));
  if (!o.record.empty()) {
    std::error_code error;
    // The error_code form reports failure without throwing, and missing parent folders are made
    // too. An existing folder is fine; the is_directory test refuses a path that is something
    // else.
    std::filesystem::create_directories(o.record, error);
    if (error || !std::filesystem::is_directory(o.record)) {
      std::fprintf(stderr, "sim: cannot make the recording folder %s\n", o.record.c_str());
      return 1;
    }
    s.recordDir = o.record;
  }
  // Left as constructed when no accounts server is named; --keys alone is not read.
  rooms::TicketKeys keys;
  if (!o.accounts.empty()) {
    // Signed-in clients earn match tickets only from a room server holding the accounts server's keys.
    const auto loaded =
        ticketKeys(o.keys.empty() ? defaultDataDir(common.dataDir) / "accounts-keys.json" : std::filesystem::path(o.keys));
    if (!loaded) {
      std::fprintf(stderr, "sim: %s\n", loaded.error().c_str());
      return 1;
    }
    keys = loaded.value();
    s.accountsUrl = o.accounts;
  }
  // The hosts get a folder of their own below the simulation's data folder.
  content::Simulation sim(s, wiring::inMemoryRooms(keys, {o.hosted, s.dataDir / "hosts", o.levels, o.log, o.accounts}));
  sim.run(o.seconds);
  for (int i = 0; i < sim.size(); ++i) std::printf("%s\n", sim.report(i).c_str());
  const content::Simulation::Agreement a = sim.agreement();
  // For one match the suffix is empty, so it reads "1 match", and for three "3 matches".
  std::printf("agreement %.3f: %d of %d clients finished the %s %d match%s\n", a.fraction(), a.agreeing, a.clients,
              o.hosted ? "host's" : "match owner's", o.matches, o.matches == 1 ? "" : "es");
  return 0;
}
}  // namespace

void addSim(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("sim", "Run game clients headless in one process on a virtual clock");
  addDataDir(*sub, common);
  // The callback shares ownership, since parsing fills these fields after this function returns.
  auto opts = std::make_shared<SimOptions>();
  sub->add_option("--clients", opts->clients, "Number of clients")->check(CLI::Range(1, 4));
  sub->add_option("--seconds", opts->seconds, "Simulated seconds")->check(CLI::PositiveNumber);
  sub->add_option("--seed", opts->seed, "Random seed");
  sub->add_flag("--log", opts->log, "Print every client's log");
  sub->add_option("--matches", opts->matches, "Matches to play in a row, back to the menu between them")
      ->check(CLI::PositiveNumber);
  addLevelsOption(*sub, opts->levels);
  sub->add_option("--leave", opts->leaves, "CLIENT@SECONDS: that client leaves the match then (repeatable)");
  sub->add_option("--rejoin", opts->rejoins,
                  "CLIENT@SECONDS: that client, gone, starts again on its data folder then and goes back to its seat");
  sub->add_option("--drop", opts->drops,
                  "CLIENT@SECONDS+DOWN: that client's line drops then for DOWN seconds; back on its menu, it "
                  "rejoins its seat (repeatable)");
  sub->add_flag("--private", opts->privateRoom,
                "Play with friends: the first client creates a private room, the others join by its code");
  sub->add_option("--record", opts->record, "Write each client's recording to this folder, clientN.rec");
  sub->add_option("--accounts", opts->accounts,
                  "Accounts server URL: client N signs in as PlayerN, and a match of four reports its winner");
  sub->add_option("--keys", opts->keys,
                  "With --accounts: that server's keys file (default: accounts-keys.json in the data folder)");
  sub->add_flag("--hosted", opts->hosted,
                "The room server hosts every match with a game of its own; else a player's game owns it");
  // The three link options write straight into the faults struct, which runSim copies whole into
  // the simulation's options.
  sub->add_option("--loss", opts->faults.loss, "Fraction of tick datagrams lost, each way")
      ->check(CLI::Range(0.0, 1.0));
  sub->add_option("--delay-ms", opts->faults.delayMs, "One-way delay of every packet, in milliseconds")
      ->check(CLI::Range(0.0, 10000.0));
  sub->add_option("--jitter-ms", opts->faults.jitterMs, "The delay varies by up to this much either way")
      ->check(CLI::Range(0.0, 10000.0));
  sub->callback([&common, opts] {
    // Checked here because the list is complete only after parsing, and before runSim does any
    // work with it.
    checkLevels(opts->levels);
    common.exitCode = runSim(*opts, common);
  });
}

}  // namespace party::cli
