#pragma once
#include "platform/scene/Handle.h"
#include "platform/scene/Registry.h"

namespace party {

class App;
class Scene;
class SceneObject;
class Collider;
struct Contact;

// The base of every behaviour. The engine calls the hooks a component overrides; a disabled
// component, or one on an inactive object, gets no calls, and none before its OnCreate.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void OnCreate() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnPhysicsStep() {}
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
  SceneObject* object_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool created_ = false;
  bool removed_ = false;
  bool enableSent_ = false;  // OnEnable delivered without a matching OnDisable
  bool queued_ = false;      // waiting in the scene for its OnCreate
};

}  // namespace party
