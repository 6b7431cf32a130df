/*
 * Runs the games of hosted rooms: launch queues a request, and step turns the queue into clients,
 * advances each by one frame, gathers finished matches and drops the hosts that are done. The
 * queue, under its mutex, and the atomic counters are what threads share; the hosts and the
 * finished list belong to the thread that steps.
 */
#include "apps/wiring/HostPool.h"

#include <time.h>

#include <chrono>

#include "content/client/ClientSetup.h"
#include "platform/app/Clock.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"

namespace party::wiring {

namespace {

// Counts the calling thread's CPU time alone, so time asleep is left out; two readings compare
// only when taken on the same thread.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

HostPool::HostPool(HostPoolOptions options) : options_(std::move(options)) {}

HostPool::~HostPool() {
  hosts_.clear();  // they leave before whatever runs their server goes
}

void HostPool::launch(const rooms::HostCall& call) {
  const std::lock_guard lock(mutex_);
  waiting_.push_back(call);
  // Counted while still queued, so requests arriving between two steps already show in load().
  ++load_;
}

void HostPool::step() {
  std::vector<rooms::HostCall> calls;
  {
    const std::lock_guard lock(mutex_);
    // Taken out in one swap, so launch never waits while clients are being built.
    calls.swap(waiting_);
  }
  for (const rooms::HostCall& call : calls) {
    content::ClientSetup setup;
    setup.name = options_.name + std::to_string(++made_);
    // made_ was raised for the name just above: with the default options the first host is host1,
    // seeded 1 * 104729 + 1 = 104730.
    setup.seed = options_.seed * 104729 + made_;
    setup.frameSeconds = kHostFrameSeconds;
    setup.nickname = "Host";
    setup.levels = options_.levels;
    setup.alwaysReachable = true;
    setup.host = {call.address, call.ticket};
    content::ClientPlace place;
    place.dataDir = options_.dataDir;
    place.printLog = options_.printLog;
    // The stepping loop keeps the frame rate for all its hosts at once.
    if (options_.realClock) place.clock = std::make_shared<RealClock>(false);
    if (options_.transport) place.transport = options_.transport();
    Host& made = hosts_.emplace_back();
    made.client = content::buildClient(setup, std::move(place));
  }
  const double began = threadCpuSeconds();
  const auto wallBegan = std::chrono::steady_clock::now();
  for (Host& host : hosts_) host.client.app->frame();
  frameCpuSeconds_ += threadCpuSeconds() - began;
  lastFramesSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegan).count();
  // Must come before the erase, or a match finished in a host's last frame would be lost.
  for (Host& host : hosts_) collect(host);
  // A host whose report is on its way stays for the answer.
  load_ -= std::erase_if(hosts_, [](const Host& h) { return h.client.match->hostEnded() && (!h.answered || *h.answered); });
  running_ = hosts_.size();
}

void HostPool::collect(Host& host) {
  const auto* record = host.client.match->object().get<content::MatchRecord>();
  // collected marks how far this host's record has been copied, so each result is taken once,
  // however many frames pass.
  for (; record && host.collected < record->finished().size(); ++host.collected)
    finished_.push_back(record->finished()[host.collected]);
  const std::string& result = host.client.app->get<NetClient>().matchTicket();
  if (!result.empty() && !host.answered) report(host, result);
}

void HostPool::report(Host& host, const std::string& result) {
  // Being set at all marks the report as begun, which keeps collect from sending it twice. Without
  // an accounts URL it starts true, so the host can go as soon as its match ends; otherwise a
  // reply of whatever status sets it. It is shared with the callback, since the Host may move
  // within its vector meanwhile.
  host.answered = std::make_shared<bool>(options_.accountsUrl.empty());
  if (*host.answered) return;
  App& app = *host.client.app;
  host.accounts = httpTo(options_.accountsUrl)(app, std::chrono::seconds(10));
  host.accounts->send({"POST", "/v1/matches/result", {{"result", result}}, ""}, [&app, answered = host.answered](
                                                                                    const HttpReply& reply) {
    *answered = true;
    app.log().info("host: the accounts server took the match's result: {} {}", reply.status, reply.body.dump());
  });
}

}  // namespace party::wiring
