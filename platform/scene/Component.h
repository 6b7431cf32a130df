#pragma once
#include <cstdint>

#include "platform/scene/Handle.h"
#include "platform/scene/Registry.h"

namespace party {

class App;
class Scene;
class SceneObject;
class Collider;
struct Contact;

// The hooks a frame calls on every live component; the scene keeps a live list for each.
enum class Hook : std::uint8_t { Frame, AfterFrame, PhysicsStep };

// The base of every behaviour. The engine calls the hooks a component overrides; a disabled
// component, or one on an inactive object, gets no calls, and none before its OnCreate.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void OnCreate() {}
  // Reached only by components that do not override them: the scene then stops calling them.
  virtual void OnFrame() { markIdle(Hook::Frame); }
  virtual void OnAfterFrame() { markIdle(Hook::AfterFrame); }
  virtual void OnPhysicsStep() { markIdle(Hook::PhysicsStep); }
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnRootMotion() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnRemove() {}
  // For platform components that own a service object: called when the component starts or
  // stops being active and enabled (after OnCreate, on (de)activation, on enable switches).
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  App& app() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an active object, created and not removed: the state in which hooks run.
  bool isLive() const;
  bool created() const { return created_; }

  Handle handle() const { return handle_; }
  const Registry& registry() const;

 private:
  friend class Scene;
  friend class SceneObject;
  friend class LiveList;
  static constexpr std::uint8_t bit(Hook h) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(h)); }
  void markIdle(Hook h) { idle_ |= bit(h); }

  SceneObject* object_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool created_ = false;
  bool removed_ = false;
  bool enableSent_ = false;  // OnEnable delivered without a matching OnDisable
  bool queued_ = false;      // waiting in the scene for its OnCreate
  std::uint64_t order_ = 0;  // attach order, the order hooks run in
  std::uint8_t idle_ = 0;    // hooks found not overridden
  std::uint8_t listed_ = 0;  // the scene's live lists this component is on
};

}  // namespace party
