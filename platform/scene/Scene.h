#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/LiveList.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"

namespace party {

class App;

// Owns every scene object. Lookups by name and tag see active objects only and cost O(1):
// the indexes are kept current on rename, retag, (de)activation and removal.
class Scene {
 public:
  using LogSink = std::function<void(std::string_view)>;
  // Builds a template's content under the given root, which is already named and placed.
  using Builder = std::function<void(SceneObject& root)>;

  explicit Scene(App* app = nullptr, LogSink log = {});
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  SceneObject& create(std::string name, SceneObject* parent = nullptr);

  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;

  // Registers (or replaces) a template; the handle lets a field spawn copies of it.
  TemplateRef addTemplate(std::string name, Builder builder);
  bool hasTemplate(std::string_view name) const;
  // The handle of a registered template; an empty one for an unknown name.
  TemplateRef templateRef(std::string_view name);
  // Handles to it test false from now on; spawns by its name are refused.
  void removeTemplate(std::string_view name);
  // A copy named name + "(Clone)" at a world placement, or null (and a log line) for an
  // unknown template.
  SceneObject* spawn(std::string_view templateName, const Vec3& position = Vec3(0),
                     const Quat& rotation = Quat(1, 0, 0, 0), SceneObject* parent = nullptr);

  // Gone at once for every Ref and every lookup; OnRemove and memory at the next flush.
  void remove(SceneObject& object);
  // Removed once the delay has passed; the earliest scheduled time wins.
  void removeAfter(SceneObject& object, float delaySeconds);
  void removeComponent(Component& component);

  // Engine side, driven by the App's frame.
  void runPendingCreates();
  // Calls fn on every component live at its turn, in attach order; components attached during
  // the walk wait for the next one.
  void forEachLive(const std::function<void(Component&)>& fn);
  // The same walk calling one hook, over only the components that override it.
  void runHook(Hook hook);
  void advanceTime(float seconds);
  float time() const { return time_; }
  // Removes what is due, then runs OnRemove and frees what was removed.
  void flush();

  static constexpr std::size_t kHooks = 3;

  App& app() const;
  bool hasApp() const { return app_ != nullptr; }
  const Registry& registry() const { return registry_; }
  std::size_t objectCount() const { return liveObjects_; }
  void log(std::string_view line) const;

 private:
  friend class SceneObject;
  friend class Component;
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_map<std::string, std::map<std::uint64_t, Handle>, StringHash, std::equal_to<>>;

  void indexObject(SceneObject& o);
  void unindexObject(SceneObject& o);
  void componentAttached(Component& c);
  void updateLiveState(Component& c);
  // Puts the component on, or takes it off, each live list as its state now says.
  void syncLive(Component& c);
  void markRemoved(SceneObject& o);
  friend class TemplateRef;
  SceneObject* spawnFrom(const std::string& name, const Builder& builder, const Vec3& position, const Quat& rotation,
                         SceneObject* parent);

  App* app_;
  LogSink log_;
  Registry registry_;
  std::vector<std::unique_ptr<SceneObject>> storage_;  // by slot index
  std::array<LiveList, kHooks + 1> live_;  // one per hook, then every live component
  std::uint64_t nextOrder_ = 1;
  std::vector<Handle> pendingCreates_;
  std::vector<SceneObject*> removedObjects_;
  std::vector<Component*> removedComponents_;
  std::unordered_map<std::uint32_t, std::pair<Handle, float>> scheduled_;  // slot -> (object, time)
  struct Template {
    Builder builder;
    std::uint64_t serial = 0;
  };
  std::unordered_map<std::string, Template, StringHash, std::equal_to<>> templates_;
  std::uint64_t nextTemplateSerial_ = 1;
  Index byName_;
  Index byTag_;
  std::uint64_t nextSerial_ = 1;
  std::size_t liveObjects_ = 0;
  float time_ = 0.0f;
};

}  // namespace party
