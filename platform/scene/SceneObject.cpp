/*
 * Keeps the object tree and the scene's indexes in step. A change of name, tag or activity takes
 * the object out of the indexes, alters it and puts it back, since entries are found by their old
 * values. Activity flows from parent to child through refreshActive, which setParent also calls.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace party {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

const Registry& SceneObject::registry() const { return scene_.registry(); }

void SceneObject::setName(std::string name) {
  scene_.unindexObject(*this);
  name_ = std::move(name);
  scene_.indexObject(*this);
}

void SceneObject::setTag(std::string tag) {
  scene_.unindexObject(*this);
  tag_ = std::move(tag);
  scene_.indexObject(*this);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void SceneObject::refreshActive() {
  const SceneObject* p = parent();
  const bool now = activeSelf_ && !removed_ && (!p || p->activeInHierarchy_);
  // An unchanged result ends the walk, as nothing below can differ. Activating a child of an
  // inactive parent stops here, without hooks.
  if (now == activeInHierarchy_) return;
  scene_.unindexObject(*this);
  activeInHierarchy_ = now;
  scene_.indexObject(*this);
  for (const auto& c : components_) scene_.updateLiveState(*c);
  const auto kids = children_;  // hooks may re-parent
  for (const auto& child : kids)
    if (child) child->refreshActive();
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  check(parent != this, "an object cannot be its own parent");
  for (const SceneObject* p = parent; p; p = p->parent())
    check(p != this, "re-parenting under a descendant would make a cycle");
  // World values are derived through the parent chain, so they must be read before the link
  // changes.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  if (SceneObject* old = this->parent()) {
    auto& siblings = old->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), Ref<SceneObject>(this)), siblings.end());
  }
  parent_ = Ref<SceneObject>(parent);
  if (parent) parent->children_.push_back(Ref<SceneObject>(this));
  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    const Vec3 parentScale = parent ? parent->transform().lossyScale() : Vec3(1);
    // Scale divides per axis: a world scale of 6 under a parent scale of 2 becomes a local 3.
    // Parent scales must be nonzero.
    transform_.localScale = worldScale / parentScale;
  }
  refreshActive();
}

SceneObject* SceneObject::findChild(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (!child || child->name_ != head) continue;
    if (slash == std::string_view::npos) return child.get();
    // For "a/b", each child named "a" is searched for "b" in turn, so a first "a" without it does
    // not end the search.
    if (SceneObject* found = child->findChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  check(!removed_, "adding a component to a removed object");
  component->object_ = this;
  components_.push_back(std::move(component));
  scene_.componentAttached(*components_.back());
}

}  // namespace party
