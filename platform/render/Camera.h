#pragma once
#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace party {

// Looks along its object's forward axis (+z) with y up. Moving the object's local position
// moves the view (the shake does this).
class Camera : public Component {
 public:
  enum class Clear { Background, DepthOnly };

  // Bit n set: objects on layer n are drawn. -1 draws everything; -1025 all but layer 10.
  std::int32_t cullingMask = -1;
  float fieldOfView = 60.0f;  // vertical, degrees, at the reference aspect or wider
  float referenceAspect = 16.0f / 9.0f;
  static constexpr float kMaxFieldOfView = 120.0f;
  float nearClip = 0.1f;
  float farClip = 1000.0f;
  // Cameras draw in increasing depth; the main camera is the live one marked main with the
  // greatest depth.
  float depth = 0.0f;
  bool main = false;
  Clear clear = Clear::Background;
  Color background{0.45f, 0.7f, 0.95f, 1.0f};
  glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen, from the top left

  bool draws(int layer) const;
  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace party
