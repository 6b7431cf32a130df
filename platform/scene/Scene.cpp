/*
 * Owns the objects of a scene and runs the lives of their components. A component that could run
 * is queued, gets OnCreate in runPendingCreates, and from then on updateLiveState keeps its live
 * lists and its OnEnable and OnDisable calls in step with its state; runHook walks those lists.
 * Removal has two halves: handles die and OnDisable is sent at once, while OnRemove and the
 * freeing of memory wait for flush. A plain pointer to a removed object therefore lasts only until
 * the next flush.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace party {

// Hook values index live_ and the idle_ bits, so PhysicsStep must stay the last, at kHooks - 1.
static_assert(static_cast<std::size_t>(Hook::PhysicsStep) + 1 == Scene::kHooks, "a live list for each hook");

Scene::Scene(App* app, LogSink log) : app_(app), log_(std::move(log)) {}

Scene::~Scene() {
  for (const auto& o : storage_)
    if (o && !o->removed_) remove(*o);
  // Flushing here lets OnRemove run while the scene's members still exist.
  flush();
}

App& Scene::app() const {
  check(app_ != nullptr, "this scene has no App");
  return *app_;
}

void Scene::log(std::string_view line) const {
  if (log_) log_(line);
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& o = *owned;
  o.handle_ = registry_.objects.insert(&o);
  o.serial_ = nextSerial_++;
  // The registry's slot index is also the place in storage_, which is how flush finds the owner to
  // reset.
  if (storage_.size() <= o.handle_.index) storage_.resize(o.handle_.index + 1);
  storage_[o.handle_.index] = std::move(owned);
  ++liveObjects_;
  if (parent)
    o.setParent(parent, false);
  else
    o.refreshActive();
  return o;
}

void Scene::indexObject(SceneObject& o) {
  if (!o.activeInHierarchy_) return;
  byName_[o.name_].emplace(o.serial_, o.handle_);
  byTag_[o.tag_].emplace(o.serial_, o.handle_);
}

void Scene::unindexObject(SceneObject& o) {
  // Only active objects are indexed, so this has to run before the active flag, name or tag
  // changes; afterwards the entry would not be found.
  if (!o.activeInHierarchy_) return;
  for (auto* index : {&byName_, &byTag_}) {
    const std::string& key = index == &byName_ ? o.name_ : o.tag_;
    auto it = index->find(key);
    if (it == index->end()) continue;
    it->second.erase(o.serial_);
    // The find methods take begin() without a test, so no empty entry may remain.
    if (it->second.empty()) index->erase(it);
  }
}

SceneObject* Scene::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : registry_.objects.resolve(it->second.begin()->second);
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  return it == byTag_.end() ? nullptr : registry_.objects.resolve(it->second.begin()->second);
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  out.reserve(it->second.size());
  for (const auto& [serial, h] : it->second) out.push_back(registry_.objects.resolve(h));
  return out;
}

TemplateRef Scene::addTemplate(std::string name, Builder builder) {
  check(static_cast<bool>(builder), "a template needs a builder");
  const std::uint64_t serial = nextTemplateSerial_++;
  TemplateRef ref(*this, name, serial);
  templates_[std::move(name)] = Template{std::move(builder), serial};
  return ref;
}

bool Scene::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

TemplateRef Scene::templateRef(std::string_view name) {
  auto it = templates_.find(name);
  if (it == templates_.end()) return {};
  return TemplateRef(*this, it->first, it->second.serial);
}

void Scene::removeTemplate(std::string_view name) {
  if (auto it = templates_.find(name); it != templates_.end()) templates_.erase(it);
}

SceneObject* Scene::spawn(std::string_view templateName, const Vec3& position, const Quat& rotation,
                          SceneObject* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    log("cannot spawn unknown template \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  return spawnFrom(it->first, it->second.builder, position, rotation, parent);
}

SceneObject* Scene::spawnFrom(const std::string& name, const Builder& builder, const Vec3& position,
                              const Quat& rotation, SceneObject* parent) {
  SceneObject& root = create(name + "(Clone)", parent);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  builder(root);
  return &root;
}

void Scene::componentAttached(Component& c) {
  c.handle_ = registry_.components.insert(&c);
  c.order_ = nextOrder_++;
  updateLiveState(c);
}

// Queues OnCreate when a component could first run, and sends OnEnable/OnDisable on changes.
void Scene::updateLiveState(Component& c) {
  const bool couldRun = c.enabled_ && !c.removed_ && c.object_->activeInHierarchy_;
  // Until OnCreate has run there is only queueing, no OnEnable or OnDisable; queued_ keeps a
  // component switched off and on again from being queued twice.
  if (!c.created_) {
    if (couldRun && !c.queued_) {
      c.queued_ = true;
      pendingCreates_.push_back(c.handle_);
    }
    return;
  }
  syncLive(c);
  if (couldRun && !c.enableSent_) {
    // Set before the call, so that a nested change inside OnEnable finds it sent and can answer
    // with OnDisable.
    c.enableSent_ = true;
    c.OnEnable();
  } else if (!couldRun && c.enableSent_) {
    c.enableSent_ = false;
    c.OnDisable();
  }
}

void Scene::syncLive(Component& c) {
  const bool live = c.isLive();
  for (std::size_t k = 0; k < live_.size(); ++k) {
    const auto bit = static_cast<std::uint8_t>(1u << k);
    // The list at kHooks takes every live component, the others only those not found idle. A
    // component that overrides just OnFrame starts with listed_ at 0b1111 and ends at 0b1001 once
    // its other two hooks have been called.
    const bool want = live && (k == kHooks || !(c.idle_ & bit));
    if (want == static_cast<bool>(c.listed_ & bit)) continue;
    if (want)
      live_[k].insert(c);
    else
      live_[k].erase(c);
    c.listed_ ^= bit;
  }
}

void Scene::runPendingCreates() {
  while (!pendingCreates_.empty()) {
    // OnCreate may queue more components, so the batch is moved out first and the loop goes on
    // until no new ones come.
    const auto batch = std::move(pendingCreates_);
    pendingCreates_.clear();
    for (Handle h : batch) {
      Component* c = registry_.components.resolve(h);
      if (!c) continue;
      // Cleared before the checks: a component disabled since it was queued is skipped here and
      // can be queued again later.
      c->queued_ = false;
      if (c->created_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
      c->created_ = true;
      c->OnCreate();
      updateLiveState(*c);
    }
  }
}

void Scene::forEachLive(const std::function<void(Component&)>& fn) {
  live_[kHooks].forEach(nextOrder_, fn);
}

void Scene::runHook(Hook hook) {
  const auto k = static_cast<std::size_t>(hook);
  live_[k].forEach(nextOrder_, [&](Component& c) {
    check(c.isLive(), "a component on a live list is not live");
    if (hook == Hook::Frame)
      c.OnFrame();
    else if (hook == Hook::AfterFrame)
      c.OnAfterFrame();
    else
      c.OnPhysicsStep();
    // The base hook has just set the idle bit, so this component leaves the hook's list after a
    // single call; LiveList allows that during a walk.
    if (c.idle_ & Component::bit(hook)) syncLive(c);
  });
}

void Scene::markRemoved(SceneObject& o) {
  if (o.removed_) return;
  unindexObject(o);
  o.removed_ = true;
  o.activeInHierarchy_ = false;
  registry_.objects.kill(o.handle_);
  --liveObjects_;
  removedObjects_.push_back(&o);
  for (const auto& c : o.components_) {
    if (c->removed_) continue;
    c->removed_ = true;
    // The handle dies before OnDisable, so inside it a Ref to this component already tests false.
    registry_.components.kill(c->handle_);
    syncLive(*c);
    if (c->enableSent_) {
      c->enableSent_ = false;
      c->OnDisable();
    }
  }
  // A copy, since an OnDisable further down may change children_ during the walk.
  const auto kids = o.children_;
  for (const auto& child : kids)
    if (child) markRemoved(*child);
}

void Scene::remove(SceneObject& object) { markRemoved(object); }

void Scene::removeAfter(SceneObject& object, float delaySeconds) {
  if (object.removed_) return;
  const float due = time_ + std::max(0.0f, delaySeconds);
  // Keyed by slot index, with the earlier time winning: at time 10, delays of 5 and then 2 leave
  // 12. A different handle in the entry belongs to an earlier object of that slot and is replaced.
  auto [it, inserted] = scheduled_.try_emplace(object.handle_.index, object.handle_, due);
  if (!inserted) {
    if (it->second.first == object.handle_)
      it->second.second = std::min(it->second.second, due);
    else
      it->second = {object.handle_, due};
  }
}

void Scene::removeComponent(Component& c) {
  if (c.removed_) return;
  c.removed_ = true;
  registry_.components.kill(c.handle_);
  syncLive(c);
  if (c.enableSent_) {
    c.enableSent_ = false;
    c.OnDisable();
  }
  removedComponents_.push_back(&c);
}

void Scene::advanceTime(float seconds) { time_ += seconds; }

void Scene::flush() {
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    SceneObject* o = registry_.objects.resolve(it->second.first);
    if (!o) {
      it = scheduled_.erase(it);
    } else if (it->second.second <= time_) {
      it = scheduled_.erase(it);
      markRemoved(*o);
    } else {
      ++it;
    }
  }
  // OnRemove may remove more; keep going until nothing is left.
  while (!removedObjects_.empty() || !removedComponents_.empty()) {
    const auto objects = std::move(removedObjects_);
    const auto components = std::move(removedComponents_);
    removedObjects_.clear();
    removedComponents_.clear();
    // Single components go first: they leave components_ here, so the object pass below neither
    // calls OnRemove on them again nor releases them twice.
    for (Component* c : components) {
      if (c->created_) c->OnRemove();
      auto& list = c->object_->components_;
      const Handle h = c->handle_;
      list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
      registry_.components.release(h);
    }
    // Every OnRemove of these objects runs before the first of them is freed, so their memory is
    // still there for each other.
    for (SceneObject* o : objects)
      for (const auto& c : o->components_)
        if (c->created_) c->OnRemove();
    for (SceneObject* o : objects) {
      if (SceneObject* p = o->parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), o->ref()), siblings.end());
      }
      for (const auto& c : o->components_) registry_.components.release(c->handle_);
      // Copied because the reset destroys o; the slot is released last, so it cannot be reused
      // while storage_ still holds the old object.
      const Handle h = o->handle_;
      storage_[h.index].reset();
      registry_.objects.release(h);
    }
  }
}

}  // namespace party
