#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/AnimationController.h"
#include "platform/app/App.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/RigidBody.h"

namespace party {
namespace {

// Paths are planned again this often, so an agent pushed off its line finds its way back.
constexpr float kReplanSeconds = 0.25f;
// A moving destination is followed once it has moved this far.
constexpr float kDestinationSlack = 0.1f;
constexpr float kCornerReach = 0.15f;
// Stops this far inside the stopping distance, so that a stopped agent is within it for sure.
constexpr float kStopInside = 0.1f;
// Held back to under this share of the speed it wants for this long, an agent is blocked (most
// often by another one coming the other way) and steers off to its right for a moment.
constexpr float kBlockedShare = 0.3f;
constexpr float kBlockedSeconds = 0.3f;
constexpr float kSidestepSeconds = 0.6f;
constexpr float kSidestepDegrees = 70.0f;

float flatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void NavAgent::OnCreate() {
  body_ = Ref<RigidBody>(object().get<RigidBody>());
  check(static_cast<bool>(body_), "a NavAgent moves the RigidBody of its own object");
}

void NavAgent::OnEnable() {
  replan_ = true;
  app().get<Navigation>().add(*this);
}

void NavAgent::OnDisable() {
  path_ = {};
  steering_ = false;
  app().get<Navigation>().remove(*this);
}

void NavAgent::setDestination(const Vec3& world) {
  if (hasDestination_ && glm::length(world - destination_) < kDestinationSlack) return;
  destination_ = world;
  hasDestination_ = true;
  replan_ = true;
}

float NavAgent::remainingDistance() const {
  if (!hasPath() || !body_) return std::numeric_limits<float>::infinity();
  const auto& c = path_.corners;
  float d = flatDistance(body_->position(), c[corner_]);
  for (std::size_t i = corner_ + 1; i < c.size(); ++i) d += glm::length(c[i] - c[i - 1]);
  return d;
}

void NavAgent::plan(Navigation& navigation, const Vec3& from) {
  replan_ = false;
  sincePlan_ = 0.0f;
  const NavMesh* mesh = navigation.surfaceAt(from);
  path_ = mesh ? mesh->findPath(from, destination_) : NavPath{};
  // The first corner is where the agent stands.
  corner_ = path_.corners.size() > 1 ? 1 : 0;
}

void NavAgent::update(float dt, Navigation& navigation) {
  RigidBody* body = body_.get();
  if (!hasDestination_ || !body || !body->isLive()) return;
  const Vec3 at = body->position();
  sincePlan_ += dt;
  if (replan_ || sincePlan_ >= kReplanSeconds) plan(navigation, at);
  if (!hasPath()) return;  // off the surface (falling, say): physics alone moves it
  while (corner_ + 1 < path_.corners.size() && flatDistance(at, path_.corners[corner_]) < kCornerReach) ++corner_;

  const float left = remainingDistance();
  const float stopAt = std::max(0.0f, stoppingDistance - kStopInside);
  glm::vec2 wanted(0.0f);
  Vec3 heading(0.0f);
  if (left > stopAt) {
    const Vec3 to = path_.corners[corner_] - at;
    const glm::vec2 flat(to.x, to.z);
    if (glm::length(flat) > 1e-4f) {
      // Brake in time to stop at the stopping distance rather than overrun it.
      const float brake = std::sqrt(2.0f * acceleration * (left - stopAt));
      wanted = glm::normalize(flat) * std::min(speed, brake);
      heading = {flat.x, 0.0f, flat.y};
    }
  }
  wanted = unblock(wanted, at, dt);
  const Vec3 v = body->velocity();
  velocity_ = glm::vec2(v.x, v.z);
  const glm::vec2 change = wanted - velocity_;
  const float most = acceleration * dt;
  velocity_ += glm::length(change) > most ? glm::normalize(change) * most : change;
  steering_ = true;
  if (const auto* animation = object().get<AnimationController>(); !animation || !animation->isLive()) drive(*body);
  if (updateRotation && heading != Vec3(0.0f)) turnTowards(heading, dt);
}

glm::vec2 NavAgent::unblock(glm::vec2 wanted, const Vec3& at, float dt) {
  const float moved = dt > 0.0f ? flatDistance(at, lastAt_) / dt : 0.0f;
  lastAt_ = at;
  const float want = glm::length(wanted);
  blocked_ = want > 0.0f && moved < kBlockedShare * want ? blocked_ + dt : 0.0f;
  if (blocked_ >= kBlockedSeconds) {
    blocked_ = 0.0f;
    sidestep_ = kSidestepSeconds;
  }
  if (sidestep_ <= 0.0f) return wanted;
  sidestep_ -= dt;
  // To the right of the way ahead; seen from above with +z ahead, right is +x.
  const float a = glm::radians(kSidestepDegrees);
  return {wanted.x * std::cos(a) + wanted.y * std::sin(a), -wanted.x * std::sin(a) + wanted.y * std::cos(a)};
}

void NavAgent::OnRootMotion() {
  if (RigidBody* body = body_.get(); body && steering_) drive(*body);
}

void NavAgent::drive(RigidBody& body) {
  steering_ = false;
  body.setVelocity({velocity_.x, body.velocity().y, velocity_.y});
}

void NavAgent::turnTowards(const Vec3& direction, float dt) {
  RigidBody& body = *body_;
  const Vec3 forward = body.rotation() * Vec3(0, 0, 1);
  const float current = std::atan2(forward.x, forward.z);
  const float target = std::atan2(direction.x, direction.z);
  const float pi = glm::pi<float>();
  const float diff = std::remainder(target - current, 2.0f * pi);
  const float step = glm::radians(angularSpeed) * dt;
  const float yaw = current + std::clamp(diff, -step, step);
  if (yaw != current) body.setRotation(glm::angleAxis(yaw, Vec3(0, 1, 0)));
}

}  // namespace party
