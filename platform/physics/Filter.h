#pragma once
// Broadphase groups, private to the physics module. Static colliders never meet each other,
// and a kinematic body meets static things only through triggers, so a body held in place
// reports no contacts with the floor it is held over.
namespace party::bullet {

constexpr int kDynamic = 1 << 0;  // bit 0 is also what rays carry by default
constexpr int kKinematic = 1 << 1;
constexpr int kStatic = 1 << 2;
constexpr int kMovingTrigger = 1 << 3;
constexpr int kStaticTrigger = 1 << 4;
constexpr int kEverything = kDynamic | kKinematic | kStatic | kMovingTrigger | kStaticTrigger;

struct Filter {
  int group;
  int mask;
};

inline Filter bodyFilter(bool kinematic) {
  return kinematic ? Filter{kKinematic, kDynamic | kMovingTrigger | kStaticTrigger} : Filter{kDynamic, kEverything};
}

// A lone collider: static when it moves with no body, else a trigger carried by one.
inline Filter loneFilter(bool trigger, bool carried) {
  if (!trigger) return {kStatic, kDynamic | kMovingTrigger};
  if (carried) return {kMovingTrigger, kEverything};
  return {kStaticTrigger, kDynamic | kKinematic | kMovingTrigger};
}

}  // namespace party::bullet
