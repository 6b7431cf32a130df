// The room server's share of a signed-in match: the four players' identity tokens checked as they
// enter, and the match ticket minted when their room closes.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/base/Check.h"
#include "server/rooms/MatchTickets.h"
#include "server/tickets/SignedToken.h"

namespace party {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;

void net_ticket_us(benchmark::State& state) {
  const rooms::TicketKeys keys{"bench-identity-key-0123456789abcdef", "bench-match-key-0123456789abcdef"};
  std::vector<std::string> tokens;
  for (const char* user : {"Ada", "Bob", "Cyd", "Dee"})
    tokens.push_back(tickets::signToken({{"kind", "identity"}, {"user", user}, {"exp", kNow + 300}}, keys.identity));
  for (auto _ : state) {
    std::vector<std::string> users;
    for (const std::string& token : tokens) users.push_back(rooms::verifiedUser(token, keys, kNow).value_or(""));
    const auto ticket = rooms::matchTicketFor("Room7", users, keys, kNow);
    check(ticket.has_value(), "four verified players earn a match ticket");
    benchmark::DoNotOptimize(ticket);
  }
  state.SetLabel("one room of four: four identity tokens verified, one match ticket minted");
}
BENCHMARK(net_ticket_us)->Name("net.ticket_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
