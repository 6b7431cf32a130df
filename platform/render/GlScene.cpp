/*
 * Draws the 3D scene in passes: draw() fills a depth map from the sun when shadows are on, then
 * lets each camera draw its meshes and world texts into its own part of the target. The passes
 * share GL state, so each restores what the next relies on, above all depth writes, which glClear
 * needs to clear depth. Mesh draws go through meshes_, whose counter is collected once at the end
 * of draw().
 */
#include "platform/render/GlScene.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace party {

namespace {

// The world position is projected twice, once for the camera and once for the sun, so the fragment
// shader can look itself up in the shadow map.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vLightPos;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
})";

// lightSeen() maps the sun's clip space from -1..1 to 0..1 and compares depths there. Points past
// the far end count as lit. The bias grows as light grazes the surface: 0.0008 head on, 0.0024 at
// facing 0.5, 0.004 edge on. Soft shadows average nine comparisons spaced 1.5 texels apart, so
// three blocked ones leave two thirds of the light. Back faces flip their normal, so a plane is
// lit properly from either side.
constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vLightPos;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;  // 0 none, 1 hard, 2 soft
uniform float uTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float lightSeen(float facing) {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  float bias = mix(0.004, 0.0008, facing);
  if (uShadows == 1) return texture(uShadowMap, vec3(p.xy, p.z - bias));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uTexel * 1.5, p.z - bias));
  return sum / 9.0;
}
void main() {
  if (uLit == 0) { fragColor = uColor; return; }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float facing = max(dot(n, uToLight), 0.0);
  float seen = (uShadows > 0 && facing > 0.0) ? lightSeen(facing) : 1.0;
  fragColor = vec4(uColor.rgb * (uAmbient + uLightColor * facing * seen), uColor.a);
})";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); })";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {})";

constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv;
void main() { vUv = aUv; gl_Position = uViewProj * vec4(aPos, 1.0); })";

// Discarding nearly clear texels keeps the empty part of a glyph's quad from writing depth and
// hiding what is drawn later behind it.
constexpr const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec4 c = uColor * texture(uAtlas, vUv);
  if (c.a < 0.02) discard;
  fragColor = c;
})";

// Without a live light the scene still reads as 3D: a sun from above and behind the viewer.
struct Sun {
  // Unit vector from the scene to the sun, the opposite of the way light travels.
  Vec3 towardLight;
  Vec3 color;
  Vec3 ambient;
  bool shadows;
};

// A null light gives the built-in sun, which casts no shadows. For a real light, forward is the
// way its light travels, hence the minus sign.
Sun sunOf(const Light* light) {
  if (!light) return {glm::normalize(Vec3(0.3f, 1.0f, -0.5f)), Vec3(0.65f), Vec3(0.45f), false};
  return {-light->object().transform().forward(), Vec3(light->color) * light->intensity, Vec3(light->ambient),
          light->shadows};
}

}  // namespace

// The attribute layout is stored in textVao_ together with textVbo_, so drawTexts() only has to
// refill the buffer.
GlScene::GlScene()
    : lit_(kLitVertex, kLitFragment), depth_(kDepthVertex, kDepthFragment), text_(kTextVertex, kTextFragment) {
  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textVbo_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<void*>(offsetof(TextVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<void*>(offsetof(TextVertex, uv)));
  glBindVertexArray(0);
}

GlScene::~GlScene() {
  glDeleteBuffers(1, &textVbo_);
  glDeleteVertexArrays(1, &textVao_);
}

void GlScene::draw(const Renderer& renderer, Font& font, unsigned fontTexture, const QualitySettings& q,
                   GLuint framebuffer, glm::ivec2 target) {
  const Sun sun = sunOf(renderer.light());
  // Both the light and the quality level have to allow shadows; a map size of 0 turns them off.
  const bool shadows = sun.shadows && q.shadowMapSize > 0;
  glm::mat4 lightViewProj(1.0f);
  if (shadows) lightViewProj = shadowPass(renderer, renderer.mainCamera(), q.shadowMapSize);
  // shadowPass() leaves its own framebuffer bound, so the caller's has to be bound again before
  // the cameras draw.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  for (const Camera* camera : renderer.cameras())
    cameraPass(renderer, *camera, font, fontTexture, target, shadows, q.softShadows, q.shadowMapSize, lightViewProj);
  // Taking the count also resets it, so the next frame starts from zero. Texts are not included,
  // as they call glDrawArrays directly.
  drawCalls_ = meshes_.takeDrawCount();
}

// The shadow map covers a box around where the main camera looks, seen from the sun.
glm::mat4 GlScene::shadowPass(const Renderer& renderer, const Camera* focus, int size) {
  const Sun sun = sunOf(renderer.light());
  // The box is centred 20 units ahead of the camera, where most of its view lies, or on the origin
  // without a camera.
  const Vec3 centre =
      focus ? focus->object().transform().position() + focus->object().transform().forward() * 20.0f : Vec3(0);
  // lookAt() breaks down when up is parallel to the view direction, so a nearly vertical sun uses
  // z instead.
  const Vec3 up = std::abs(sun.towardLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(centre + sun.towardLight * 80.0f, centre, up);
  // Covers 80 x 80 units. The eye sits 80 units from the centre, so the depth range 1 to 200
  // reaches 79 units toward the sun and 120 beyond the centre. At a map size of 2000, one texel
  // spans 0.04 units.
  const glm::mat4 viewProj = glm::ortho(-40.0f, 40.0f, -40.0f, 40.0f, 1.0f, 200.0f) * view;

  shadowMap_.bind({size, size});
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin shapes and planes cast shadows from both sides
  // Pushes the stored depths slightly away from the sun, so lit surfaces do not shadow themselves.
  // It is switched off before returning, or the camera passes would be offset too.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.use();
  depth_.set("uViewProj", viewProj);
  // Culls against the sun's box rather than a camera's view, so a mesh outside the picture can
  // still cast a shadow into it.
  const Frustum lit(viewProj);
  for (const auto& m : renderer.meshes())
    if (m && m->isLive() && m->castShadows && m->material && lit.mayShow(*m)) {
      depth_.set("uModel", m->object().transform().localToWorld());
      meshes_.draw(m->mesh);
    }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return viewProj;
}

void GlScene::cameraPass(const Renderer& renderer, const Camera& camera, Font& font, unsigned fontTexture,
                         glm::ivec2 target, bool shadows, bool soft, int shadowSize, const glm::mat4& lightViewProj) {
  const glm::vec4 v = camera.viewport;
  const GLint x = static_cast<GLint>(v.x * static_cast<float>(target.x));
  const GLint w = std::max(1, static_cast<GLint>(v.z * static_cast<float>(target.x)));
  const GLint h = std::max(1, static_cast<GLint>(v.w * static_cast<float>(target.y)));
  // In a target 1080 high, a viewport with y 0 and height 0.5 gets h = 540 and y = 1080 - 0 - 540
  // = 540, the upper half.
  const GLint y = target.y - static_cast<GLint>(v.y * static_cast<float>(target.y)) - h;  // GL counts from the bottom
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, which keeps this clear from wiping other
  // cameras' rectangles.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (camera.clear == Camera::Clear::Background) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the colours already there, so this camera draws over earlier ones, while fresh depth
    // stops their shapes from hiding its own.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  const glm::mat4 viewProj = camera.projection(static_cast<float>(w) / static_cast<float>(h)) * camera.view();
  const Sun sun = sunOf(renderer.light());
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the left-handed view mirrors the outward winding
  lit_.use();
  lit_.set("uViewProj", viewProj);
  lit_.set("uLightViewProj", lightViewProj);
  lit_.set("uToLight", sun.towardLight);
  lit_.set("uLightColor", sun.color);
  lit_.set("uAmbient", sun.ambient);
  lit_.set("uShadows", shadows ? (soft ? 2 : 1) : 0);
  lit_.set("uTexel", shadowSize > 0 ? 1.0f / static_cast<float>(shadowSize) : 0.0f);
  lit_.set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE1);
  // With shadows off, uShadows is 0 and the shader never samples this unit, so no texture is
  // needed.
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.depthTexture() : 0);
  glActiveTexture(GL_TEXTURE0);

  std::vector<MeshRenderer*> see = renderer.visible(camera);
  const Frustum frustum(viewProj);
  std::erase_if(see, [&frustum](const MeshRenderer* m) { return !frustum.mayShow(*m); });
  // Opaque first; see-through ones after, farthest first, blended over them.
  const Vec3 eye = camera.object().transform().position();
  std::stable_partition(see.begin(), see.end(), [](const MeshRenderer* m) { return m->material->color.a >= 1.0f; });
  const auto firstClear =
      std::find_if(see.begin(), see.end(), [](const MeshRenderer* m) { return m->material->color.a < 1.0f; });
  // Sorted by the distance of object origins, not of triangles: see-through objects at 10 and 4
  // units draw in that order.
  std::sort(firstClear, see.end(), [&eye](const MeshRenderer* a, const MeshRenderer* b) {
    return glm::length(a->object().transform().position() - eye) >
           glm::length(b->object().transform().position() - eye);
  });
  for (auto it = see.begin(); it != see.end(); ++it) {
    const MeshRenderer* m = *it;
    // Reached once, at the first see-through mesh; without one, firstClear is the end and blending
    // stays off. Depth is still tested, so opaque shapes hide these, but not written, so they do
    // not cut each other out.
    if (it == firstClear) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    const glm::mat4 model = m->object().transform().localToWorld();
    lit_.set("uModel", model);
    // Keeps normals perpendicular under uneven scale. With scale (2, 1, 1), the normal (1, 1, 0)
    // becomes (0.5, 1, 0), which the fragment shader then normalises.
    lit_.set("uNormalMatrix", glm::inverseTranspose(glm::mat3(model)));
    lit_.set("uColor", m->material->color);
    lit_.set("uLit", m->material->lit ? 1 : 0);
    // A plane has a single face and would vanish from below with culling on. Culling is set for
    // each mesh because the previous one may have changed it.
    if (m->mesh == PrimitiveMesh::Plane)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    meshes_.draw(m->mesh);
  }
  // Needed even when nothing was blended last time: later depth clears and the texts below depend
  // on depth writes being on.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawTexts(renderer, camera, font, fontTexture, viewProj);
}

void GlScene::drawTexts(const Renderer& renderer, const Camera& camera, Font& font, unsigned fontTexture,
                        const glm::mat4& viewProj) {
  const auto texts = renderer.visibleTexts(camera);
  if (texts.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Text quads are flat, so they stay visible from behind. The depth test is still on from
  // cameraPass(), so shapes in front hide them.
  glDisable(GL_CULL_FACE);
  text_.use();
  text_.set("uViewProj", viewProj);
  text_.set("uAtlas", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  for (const TextMesh* t : texts) {
    // Clearing keeps the capacity, so later texts and frames can reuse the memory.
    textVertices_.clear();
    appendTextGeometry(textVertices_, *t, font);
    text_.set("uColor", t->color);
    // Each text replaces the buffer's contents before its own draw; GL lets draws already issued
    // finish with the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(textVertices_.size() * sizeof(TextVertex)),
                 textVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(textVertices_.size()));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace party
