#include "server/metrics/Registry.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Check.h"

namespace party::metrics {

namespace {
std::string escaped(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// The inside of {...}, empty for no labels; extra is appended (a histogram's le).
std::string rendered(const Labels& labels, const std::string& extra = {}) {
  std::string out;
  for (const auto& [key, value] : labels)
    out += fmt::format("{}{}=\"{}\"", out.empty() ? "" : ",", key, escaped(value));
  if (!extra.empty()) out += (out.empty() ? "" : ",") + extra;
  return out;
}

std::string braced(const std::string& inside) {
  return inside.empty() ? std::string() : "{" + inside + "}";
}

std::string number(double v) {
  return fmt::format("{}", v);
}

const char* typeName(int type) {
  static const char* kNames[] = {"counter", "gauge", "histogram"};
  return kNames[type];
}
}  // namespace

Histogram::Histogram(std::vector<double> bounds)
    : bounds_(std::move(bounds)), counts_(std::make_unique<std::atomic<std::uint64_t>[]>(bounds_.size() + 1)) {
  check(std::is_sorted(bounds_.begin(), bounds_.end()), "histogram bounds must rise");
}

void Histogram::observe(double v) {
  const auto bucket = std::lower_bound(bounds_.begin(), bounds_.end(), v) - bounds_.begin();
  counts_[static_cast<std::size_t>(bucket)].fetch_add(1, std::memory_order_relaxed);
  sum_.fetch_add(v, std::memory_order_relaxed);
}

std::vector<std::uint64_t> Histogram::counts() const {
  std::vector<std::uint64_t> out(bounds_.size() + 1);
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = counts_[k].load(std::memory_order_relaxed);
  return out;
}

std::vector<double> latencyBuckets() {
  return {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
}

Registry::Family& Registry::family(const std::string& name, Type type, const std::string& help) {
  auto [it, made] = families_.try_emplace(name, Family{type, help, {}, {}, {}});
  check(it->second.type == type, "a metric name is used with two types");
  return it->second;
}

Counter& Registry::counter(const std::string& name, const std::string& help, const Labels& labels) {
  std::lock_guard lock(mutex_);
  auto& slot = family(name, Type::Counter, help).counters[rendered(labels)];
  if (!slot) slot = std::make_unique<Counter>();
  return *slot;
}

Gauge& Registry::gauge(const std::string& name, const std::string& help, const Labels& labels) {
  std::lock_guard lock(mutex_);
  auto& slot = family(name, Type::Gauge, help).gauges[rendered(labels)];
  if (!slot) slot = std::make_unique<Gauge>();
  return *slot;
}

Histogram& Registry::histogram(const std::string& name, const std::string& help, const std::vector<double>& bounds,
                               const Labels& labels) {
  std::lock_guard lock(mutex_);
  auto& slot = family(name, Type::Histogram, help).histograms[rendered(labels)];
  if (!slot) slot = std::make_unique<Histogram>(bounds);
  return *slot;
}

void Registry::onRead(std::function<void()> refresh) {
  std::lock_guard lock(mutex_);
  refreshers_.push_back(std::move(refresh));
}

std::string Registry::text() const {
  std::vector<std::function<void()>> refreshers;
  {
    std::lock_guard lock(mutex_);
    refreshers = refreshers_;
  }
  for (const auto& refresh : refreshers) refresh();
  std::lock_guard lock(mutex_);
  std::string out;
  for (const auto& [name, f] : families_) {
    out += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, f.help, name, typeName(static_cast<int>(f.type)));
    for (const auto& [labels, c] : f.counters)
      out += fmt::format("{}{} {}\n", name, braced(labels), number(c->value()));
    for (const auto& [labels, g] : f.gauges) out += fmt::format("{}{} {}\n", name, braced(labels), number(g->value()));
    for (const auto& [labels, h] : f.histograms) {
      const auto counts = h->counts();
      std::uint64_t total = 0;
      for (std::size_t k = 0; k < counts.size(); ++k) {
        total += counts[k];
        const std::string le = k < h->bounds().size() ? number(h->bounds()[k]) : "+Inf";
        const std::string inside = labels + (labels.empty() ? "" : ",") + "le=\"" + le + "\"";
        out += fmt::format("{}_bucket{{{}}} {}\n", name, inside, total);
      }
      out += fmt::format("{}_sum{} {}\n{}_count{} {}\n", name, braced(labels), number(h->sum()), name, braced(labels),
                         total);
    }
  }
  return out;
}

}  // namespace party::metrics
