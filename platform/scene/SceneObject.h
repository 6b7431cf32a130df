/*
 * Declares a node of the scene tree, with its placement and the components it owns. Only the scene
 * can construct one, and it owns the result, so links between parent and child are Refs that turn
 * null on removal. Removed children and components stay in their lists until the scene's flush,
 * which is why the searches here test each entry.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace party {

class Scene;

class SceneObject {
 public:
  // Copying is barred because the registry and the transform both refer to this object by its
  // address.
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  // Layers are not indexed, so unlike a name or tag this needs no call to the scene.
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_.get(); }
  // May hold Refs to removed children until the next flush; test each before use.
  const std::vector<Ref<SceneObject>>& children() const { return children_; }
  // keepWorld: the world placement stays and the local one is recomputed; else the local stays.
  void setParent(SceneObject* parent, bool keepWorld = true);
  // A direct child by name, or a path of names separated by '/'; inactive children included.
  SceneObject* findChild(std::string_view path) const;

  template <class T, class... Args>
  T& add(Args&&... args) {
    // The component has no object yet while its constructor runs, so object(), scene() and app()
    // must wait for the hooks. It is returned before its OnCreate, which waits for
    // runPendingCreates.
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    attach(std::move(owned));
    return component;
  }
  template <class T>
  T* get() const {
    // The dynamic cast lets T be a base class; the first match in order of attachment wins.
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones included.
  template <class T>
  T* getInChildren() const {
    if (T* t = get<T>()) return t;
    for (const auto& child : children_)
      if (child)
        if (T* t = child->getInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return scene_; }
  Handle handle() const { return handle_; }
  const Registry& registry() const;
  Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

 private:
  friend class Scene;
  SceneObject(Scene& scene, std::string name);
  void attach(std::unique_ptr<Component> component);
  void refreshActive();

  Scene& scene_;
  Handle handle_;
  // Set from a rising counter in Scene::create and never reused, unlike the slot index; it orders
  // lookups by age.
  std::uint64_t serial_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Starts false so that the first refreshActive sees a change and indexes the object.
  bool activeInHierarchy_ = false;
  bool removed_ = false;
  Transform transform_{*this};
  Ref<SceneObject> parent_;
  std::vector<Ref<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace party
