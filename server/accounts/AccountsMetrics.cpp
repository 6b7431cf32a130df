/*
 * Records request counts, request times and waits for a database connection in a metrics registry.
 * With a null registry nothing is recorded. The pool metrics are made in the constructor and
 * fetched again by name in poolWaits, so the names in both must match.
 */
#include "server/accounts/AccountsMetrics.h"

namespace party::accounts {

AccountsMetrics::AccountsMetrics(metrics::Registry* registry) : registry_(registry) {
  if (!registry_) return;
  // Present from the start, so a dashboard sees zero rather than nothing.
  registry_->histogram("party_accounts_db_pool_wait_seconds", "Time a request waited for a database connection.",
                       metrics::latencyBuckets());
  registry_->counter("party_accounts_db_pool_waits_total", "Requests that found every database connection in use.");
}

void AccountsMetrics::request(std::string_view method, std::string_view route, int status, double seconds) {
  if (!registry_) return;
  // Clients can send any method name; folding the rest into "other" keeps the label to four
  // values.
  const bool known = method == "GET" || method == "HEAD" || method == "POST";
  const metrics::Labels labels{{"method", known ? std::string(method) : "other"}, {"route", std::string(route)}};
  // Only the counter is split by status; the histogram keeps the shorter label set.
  metrics::Labels counted = labels;
  counted.emplace_back("status", std::to_string(status));
  registry_->counter("party_accounts_requests_total", "HTTP requests answered, by route and status.", counted).add();
  registry_
      ->histogram("party_accounts_request_duration_seconds", "Time from a whole request to its answer.",
                  metrics::latencyBuckets(), labels)
      .observe(seconds);
}

PoolWaits AccountsMetrics::poolWaits() {
  if (!registry_) return {};
  auto& waited = registry_->histogram("party_accounts_db_pool_wait_seconds", "", metrics::latencyBuckets());
  auto& busy = registry_->counter("party_accounts_db_pool_waits_total", "");
  // Holds references into the registry, which must outlive it. Waits of zero are timed too but not
  // counted as busy.
  return [&waited, &busy](double seconds) {
    waited.observe(seconds);
    if (seconds > 0) busy.add();
  };
}

}  // namespace party::accounts
