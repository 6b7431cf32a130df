#include "game/match/StreamChecks.h"

#include <cmath>
#include <numeric>

#include <glm/common.hpp>

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/net/NetworkView.h"

namespace party {

namespace {

// Room round the podium: the seats' step, and the height avatars are spawned at above them.
constexpr Vec3 kSeatsBelow{20.0f, 10.0f, 20.0f};
constexpr Vec3 kSeatsAbove{20.0f, 60.0f, 20.0f};
// An avatar the game itself puts on its seat or its spawn point stands this close to it.
constexpr float kPlacedReach = 1.5f;
constexpr float kUnitTolerance = 1e-2f;

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const Quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

float across(const Vec3& v) {
  return std::hypot(v.x, v.z);
}

// "Pg1".."Pg4" is an avatar's slot; anything else streams no avatar.
int avatarSlot(const SceneObject& copy) {
  const std::string& tag = copy.tag();
  return tag.size() == 3 && tag.compare(0, 2, "Pg") == 0 && tag[2] >= '1' && tag[2] <= '4' ? tag[2] - '0' : 0;
}

// The first object of that name under root, switched on or not: a level's points are found before
// the level is shown.
const SceneObject* descendant(const SceneObject& root, const std::string& name) {
  for (const Ref<SceneObject>& child : root.children()) {
    if (!child) continue;
    if (child->name() == name) return child.get();
    if (const SceneObject* found = descendant(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void StreamChecks::OnCreate() {
  match_ = object().get<Multiplayer>();
}

bool StreamChecks::takesBody(std::uint32_t sender, const SceneObject& copy, const Body& body, Track& track) {
  const int slot = avatarSlot(copy);
  const char* why = fault(slot, body, track);
  track.heard = app().time().now;
  if (why) {
    refuse(sender, why);
    return false;
  }
  track.position = body.position;
  track.at = track.heard;
  return true;
}

const char* StreamChecks::fault(int slot, const Body& body, const Track& track) const {
  if (!finite(body.position) || !finite(body.rotation) || !finite(body.velocity)) return "a value that is not a number";
  if (std::abs(glm::length(body.rotation) - 1.0f) > kUnitTolerance) return "a rotation that is not one";
  if (slot == 0) return glm::length(body.velocity) > kObjectSpeed ? "a speed no body reaches" : nullptr;
  if (across(body.velocity) > kGroundSpeed || std::abs(body.velocity.y) > kFallSpeed)
    return "a speed no avatar reaches";
  if (!onGround(body.position)) return "a position off the match's ground";
  if (!track.position) return nullptr;
  // From the last position taken: as far as the fastest avatar gets while nothing came, and the
  // regain pace while ticks came refused.
  const double now = app().time().now;
  const auto silent = static_cast<float>(now - track.heard), refused = static_cast<float>(track.heard - track.at);
  const Vec3 moved = body.position - *track.position;
  const float reach = kJumpSlack + kRegainSpeed * refused;
  const bool reachable =
      across(moved) <= reach + kGroundSpeed * silent && std::abs(moved.y) <= reach + kFallSpeed * silent;
  return reachable || placedByTheGame(slot, body.position) ? nullptr : "a jump faster than an avatar moves";
}

// On the podium round the seats, or in the level of the round.
bool StreamChecks::onGround(const Vec3& at) const {
  if (!match_) return true;
  LevelArea seats{Vec3(1e9f), Vec3(-1e9f)};
  for (int s = 1; s <= 4; ++s)
    if (const Ref<SceneObject>& seat = match_->interface().Pos[Slot(s)]) {
      seats.min = glm::min(seats.min, seat->transform().position());
      seats.max = glm::max(seats.max, seat->transform().position());
    }
  if (seats.grown(kSeatsBelow, kSeatsAbove).holds(at)) return true;
  const std::optional<LevelArea>& level = areaOfLevel(match_->state().LivelloSel);
  return level && level->holds(at);
}

// Its seat, or its spawn point in the level of the round: the game moves avatars there at once,
// each client when its own phase changes.
bool StreamChecks::placedByTheGame(int slot, const Vec3& at) const {
  if (!match_) return false;
  const auto near = [&](const SceneObject* place) {
    return place && glm::length(at - place->transform().position()) <= kPlacedReach;
  };
  if (near(match_->interface().Pos[Slot(slot)].get())) return true;
  const std::size_t level = static_cast<std::size_t>(match_->state().LivelloSel);
  return level < match_->interface().Livelli.size() && match_->interface().Livelli[level] &&
         near(descendant(*match_->interface().Livelli[level], "Spawn" + std::to_string(slot)));
}

const std::optional<LevelArea>& StreamChecks::areaOfLevel(int level) const {
  auto it = areas_.find(level);
  if (it != areas_.end()) return it->second;
  std::optional<LevelArea> area;
  const LevelRules* rules = match_->rules();
  if (rules && level < static_cast<int>(match_->interface().Livelli.size()) &&
      match_->interface().Livelli[static_cast<std::size_t>(level)])
    area = rules->area(*match_->interface().Livelli[static_cast<std::size_t>(level)]);
  return areas_.emplace(level, area).first->second;
}

bool StreamChecks::takesPunch(const SceneObject& punch) {
  const NetworkView* view = punch.get<NetworkView>();
  // One spawned here alone, not through the room, is this client's own.
  if (!view || view->isMine() || view->ownerNumber() == 0 || !match_) return true;
  const Vec3 at = punch.transform().position();
  bool fromItsAvatar = false;
  for (int slot = 1; slot <= 4; ++slot)
    if (const Ref<SceneObject>& avatar = match_->avatarOf(slot))
      if (const NetworkView* own = avatar->get<NetworkView>(); own && own->ownerNumber() == view->ownerNumber())
        fromItsAvatar = fromItsAvatar || glm::length(at - avatar->transform().position()) <= kPunchReach;
  const char* why = !finite(at) || !finite(punch.transform().rotation()) ? "a punch that is not a number"
                    : std::abs(glm::length(punch.transform().rotation()) - 1.0f) > kUnitTolerance
                        ? "a punch whose rotation is not one"
                    : !fromItsAvatar ? "a punch far from its thrower"
                                     : nullptr;
  if (why) refuse(view->ownerNumber(), why);
  return !why;
}

void StreamChecks::refuse(std::uint32_t sender, std::string_view what, int count) {
  if (count <= 0) return;
  int& n = refused_[sender];
  if (n == 0) app().log().info("stream: ignored {} from player {}; more from it are counted, not logged", what, sender);
  n += count;
}

int StreamChecks::refused() const {
  return std::accumulate(refused_.begin(), refused_.end(), 0, [](int sum, const auto& e) { return sum + e.second; });
}

int StreamChecks::refusedFrom(std::uint32_t sender) const {
  auto it = refused_.find(sender);
  return it == refused_.end() ? 0 : it->second;
}

}  // namespace party
