#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Transform.h"

namespace party {

class Scene;
class SceneObject;

// A field's hold on a registered template, for local copies. It tests false once the template
// is removed (or replaced under the same name), and a spawn through it is then refused.
class TemplateRef {
 public:
  TemplateRef() = default;

  explicit operator bool() const;
  const std::string& name() const { return name_; }
  // A local copy named name + "(Clone)" at a world placement; null when the handle is empty,
  // and null with a log line when the template is gone.
  SceneObject* spawn(const Vec3& position = Vec3(0), const Quat& rotation = Quat(1, 0, 0, 0),
                     SceneObject* parent = nullptr) const;

  friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
    return a.scene_ == b.scene_ && a.serial_ == b.serial_;
  }

 private:
  friend class Scene;
  TemplateRef(Scene& scene, std::string name, std::uint64_t serial)
      : scene_(&scene), name_(std::move(name)), serial_(serial) {}

  Scene* scene_ = nullptr;
  std::string name_;
  std::uint64_t serial_ = 0;
};

}  // namespace party
