#pragma once
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/GlMeshes.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTarget.h"
#include "platform/render/Quality.h"
#include "platform/render/TextGeometry.h"

namespace party {

class Camera;
class Font;
class Renderer;

// The 3D part of a frame: the sun's shadow map, then each camera's view of the lit shapes
// and world texts, into whatever framebuffer is bound.
class GlScene {
 public:
  GlScene();
  ~GlScene();
  GlScene(const GlScene&) = delete;
  GlScene& operator=(const GlScene&) = delete;

  // target: the bound framebuffer's size in pixels.
  void draw(const Renderer& renderer, Font& font, unsigned fontTexture, const QualitySettings& q, GLuint framebuffer,
            glm::ivec2 target);
  // Mesh draw calls of the last draw(), shadow pass included.
  int drawCalls() const { return drawCalls_; }

 private:
  glm::mat4 shadowPass(const Renderer& renderer, const Camera* focus, int size);
  void cameraPass(const Renderer& renderer, const Camera& camera, Font& font, unsigned fontTexture, glm::ivec2 target,
                  bool shadows, bool soft, int shadowSize, const glm::mat4& lightViewProj);
  void drawTexts(const Renderer& renderer, const Camera& camera, Font& font, unsigned fontTexture,
                 const glm::mat4& viewProj);

  GlMeshes meshes_;
  GlProgram lit_;
  GlProgram depth_;
  GlProgram text_;
  GlTarget shadowMap_{GlTarget::Kind::ShadowDepth};
  GLuint textVao_ = 0, textVbo_ = 0;
  std::vector<TextVertex> textVertices_;
  int drawCalls_ = 0;
};

}  // namespace party
