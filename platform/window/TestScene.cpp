/*
 * Builds a small scene that exercises rendering, interface and input together. world() places the
 * camera, a light and primitive shapes; buildTestScene() then adds a canvas with a panel, a
 * button, a slider and an on-screen stick. The stick writes the axes Horizontal1 and Vertical1 and
 * AxisWalker reads them to move the capsule, so the two are joined by those names alone and must
 * be renamed together. The returned pointers refer to objects created in the given scene.
 */
#include "platform/window/TestScene.h"

#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "platform/ui/VirtualJoystick.h"

namespace party {

namespace {

// Walks its object over the floor with the joystick's axes, so every input shows in the world.
struct AxisWalker : Component {
  void OnFrame() override {
    const VirtualAxes& axes = app().get<Input>().axes();
    // Scaling by the frame time makes the speed independent of the frame rate: a full push moves 4
    // units a second, or about 0.067 in a frame of 1/60 s.
    const float step = 4.0f * app().time().deltaTime();
    // The stick's vertical axis goes to z, so pushing up moves the object along the floor and its
    // height stays as it was.
    object().transform().localPosition += Vec3(axes.value("Horizontal1"), 0.0f, axes.value("Vertical1")) * step;
  }
};

void world(Scene& scene) {
  SceneObject& cam = scene.create("Main Camera");
  cam.transform().localPosition = Vec3(3, 6, -10);
  cam.transform().localRotation = eulerDegrees(22, 0, 0);
  cam.add<Camera>().main = true;

  SceneObject& sun = scene.create("Sun");
  sun.transform().localRotation = eulerDegrees(50, -30, 0);
  sun.add<Light>();

  const auto shape = [&scene](const char* name, PrimitiveMesh mesh, Vec3 at, Vec3 scale, const MaterialPtr& m) {
    SceneObject& o = scene.create(name);
    o.transform().localPosition = at;
    o.transform().localScale = scale;
    o.add<MeshRenderer>(mesh, m);
  };
  // Kept in a variable because the plane and the cylinder share it.
  const MaterialPtr floor = makeMaterial("Floor", {0.55f, 0.75f, 0.45f, 1});
  shape("Floor", PrimitiveMesh::Plane, {0, 0, 0}, {30, 1, 30}, floor);
  // The box and the sphere sit at y 0.75, half their scale of 1.5, above a floor at y 0.
  shape("Box", PrimitiveMesh::Box, {-4.5f, 0.75f, 2}, {1.5f, 1.5f, 1.5f}, makeMaterial("Red", {0.9f, 0.25f, 0.2f, 1}));
  shape("Sphere", PrimitiveMesh::Sphere, {-1.5f, 0.75f, 2}, {1.5f, 1.5f, 1.5f},
        makeMaterial("Blue", {0.2f, 0.4f, 0.95f, 1}));
  shape("Capsule", PrimitiveMesh::Capsule, {1.5f, 1.0f, 2}, {1, 1, 1}, makeMaterial("Yellow", {1, 0.85f, 0.1f, 1}));
  // shape() returns nothing, so the capsule is looked up by the name given just above; the two
  // strings must match, as the result is used without a test.
  scene.find("Capsule")->add<AxisWalker>();
  shape("Hexagon", PrimitiveMesh::HexPrism, {4.5f, 0.25f, 2}, {2, 0.5f, 2},
        makeMaterial("Purple", {0.6f, 0.3f, 0.85f, 1}));
  shape("Cylinder", PrimitiveMesh::Cylinder, {0, 1.0f, 6}, {1, 1, 1}, floor);

  SceneObject& label = scene.create("Label");
  label.transform().localPosition = Vec3(0, 3.2f, 2);
  label.add<TextMesh>("Party", colors::white).characterSize = 1.2f;
}

// Creates a child whose two anchors coincide, so size is its full size and offset runs from the
// anchor point to its centre, the default pivot.
SceneObject& element(Scene& scene, const char* name, SceneObject& parent, glm::vec2 anchor, glm::vec2 offset,
                     glm::vec2 size) {
  SceneObject& o = scene.create(name, &parent);
  o.add<UIRect>(anchor, offset, size);
  return o;
}

}  // namespace

TestScene buildTestScene(Scene& scene) {
  world(scene);
  scene.create("EventSystem").add<EventSystem>();
  SceneObject& canvas = scene.create("Canvas");
  canvas.add<Canvas>();
  auto& panels = canvas.add<AnimationController>();
  // The Panel below receives this controller together with the same name, "Test", so both strings
  // have to agree.
  panels.setBool("Test", true);

  TestScene t;
  // On a canvas of 1280 by 720 units the anchor is (1280, 360) and the centre (1010, 360), so the
  // panel covers x 790 to 1230 and y 160 to 560.
  t.panel = &element(scene, "TestPanel", canvas, {1.0f, 0.5f}, {-270, 0}, {440, 400});
  t.panel->add<UIImage>(Color{0.08f, 0.1f, 0.16f, 0.85f}).cornerRadius = 18;
  t.panel->add<Panel>(&panels, "Test", glm::vec2(0, 60));

  t.title = &element(scene, "Title", *t.panel, {0.5f, 0.0f}, {0, 60}, {400, 60});
  t.title->add<UIText>("Party", 48.0f);

  t.button = &element(scene, "Button", *t.panel, {0.5f, 0.5f}, {0, -10}, {300, 90});
  t.button->add<UIImage>(Color{1.0f, 0.55f, 0.1f, 1}).cornerRadius = 14;
  Button& quit = t.button->add<Button>();
  // Created directly and not through element(), because stretch() adds the UIRect itself. UIText
  // is no raycast target, so a press on the words falls through to the button's image.
  SceneObject& caption = scene.create("Text", t.button);
  UIRect::stretch(caption);
  caption.add<UIText>("Quit", 40.0f, colors::black);

  SceneObject& slider = element(scene, "Slider", *t.panel, {0.5f, 1.0f}, {0, -70}, {340, 36});
  // Runs from 0 to 10 in whole steps and starts at 5.
  slider.add<Slider>(0.0f, 10.0f, 5.0f, true);

  // Anchored at the bottom-left corner. As y runs down, -150 lifts the centre, which leaves 50
  // units between the 200 wide base and both edges.
  SceneObject& stick = element(scene, "Joystick", canvas, {0.0f, 1.0f}, {150, -150}, {200, 200});
  stick.add<UIImage>(Color{1, 1, 1, 0.25f}, UIImage::Shape::Circle);
  stick.add<VirtualJoystick>("Horizontal1", "Vertical1");

  // The scene is captured by reference, so it has to outlive this callback, and it needs an App by
  // the time the button is clicked.
  quit.onClick = [&scene] { scene.app().device().quit(); };
  return t;
}

}  // namespace party
