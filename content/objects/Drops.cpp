/*
 * Turns a list of names into spawnable drop templates, and adds two templates for short floating
 * texts. Each look function makes its materials once, at registration, and returns a closure that
 * builds the parts on a given root. The drop template wraps that closure with the tag, body,
 * collider and lifetime that all eight items share, so items differ only in name and appearance.
 */
#include "content/objects/Drops.h"

#include <functional>
#include <string>

#include "content/art/SkinFigure.h"
#include "game/minigames/DistruzioneOggetto.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

using Look = std::function<void(SceneObject&)>;
using P = PrimitiveMesh;

// One sphere serves every item, whatever its shape: changing a look does not change how it is
// touched.
constexpr float kDropRadius = 0.4f;
constexpr float kDropMass = 0.3f;

// Leaves makeMaterial's third argument at its default; the dynamite's spark and the gem's stone
// call makeMaterial directly to pass false.
MaterialPtr flat(const char* name, Color c) {
  return makeMaterial(name, c);
}

Look skull() {
  const auto bone = flat("Osso", {0.95f, 0.93f, 0.85f, 1}), hole = flat("Orbita", {0.08f, 0.08f, 0.1f, 1});
  // Captures by value, here and in the other looks: the locals are gone when a drop spawns, and
  // copied material pointers let all spawns share one material.
  return [=](SceneObject& o) {
    part(o, "Cranio", P::Sphere, bone, {0, 0.05f, 0}, Vec3(0.7f));
    part(o, "Mascella", P::Box, bone, {0, -0.3f, 0.05f}, {0.4f, 0.18f, 0.35f});
    // The eye's centre lies about 0.335 from the cranium's, just inside its 0.35 radius, so
    // roughly half of each eye shows.
    part(o, "Occhio1", P::Sphere, hole, {0.14f, 0.1f, 0.3f}, Vec3(0.18f));
    part(o, "Occhio2", P::Sphere, hole, {-0.14f, 0.1f, 0.3f}, Vec3(0.18f));
  };
}

Look dynamite() {
  const auto stick = flat("Candelotto", {0.85f, 0.12f, 0.1f, 1}), fuse = flat("Miccia", {0.15f, 0.12f, 0.1f, 1});
  const auto spark = makeMaterial("Scintilla", {1.0f, 0.85f, 0.2f, 1}, false);
  return [=](SceneObject& o) {
    // Sticks 0.2 wide at x = -0.2, 0 and 0.2 touch side by side without overlapping.
    for (int i = -1; i <= 1; ++i)
      part(o, "Candelotto", P::Cylinder, stick, {0.2f * static_cast<float>(i), 0, 0}, {0.2f, 0.3f, 0.2f});
    part(o, "Miccia", P::Cylinder, fuse, {0, 0.4f, 0}, {0.04f, 0.1f, 0.04f});
    part(o, "Scintilla", P::Sphere, spark, {0, 0.52f, 0}, Vec3(0.12f));
  };
}

Look sweet() {
  const auto sugar = flat("Caramella", {1.0f, 0.45f, 0.75f, 1}), paper = flat("Carta", {1.0f, 0.9f, 0.95f, 1});
  return [=](SceneObject& o) {
    part(o, "Centro", P::Sphere, sugar, {0, 0, 0}, {0.5f, 0.4f, 0.4f});
    // Turned 45 degrees about x, the square wrapper shows its corners up and down, and its inner
    // face meets the sweet's end at x = 0.25.
    part(o, "Incarto1", P::Box, paper, {0.35f, 0, 0}, {0.2f, 0.35f, 0.35f}, {45, 0, 0});
    part(o, "Incarto2", P::Box, paper, {-0.35f, 0, 0}, {0.2f, 0.35f, 0.35f}, {45, 0, 0});
  };
}

Look coin() {
  const auto gold = flat("Oro", {1.0f, 0.78f, 0.15f, 1}), mark = flat("Conio", {0.85f, 0.6f, 0.1f, 1});
  return [=](SceneObject& o) {
    part(o, "Moneta", P::Cylinder, gold, {0, 0, 0}, {0.7f, 0.05f, 0.7f}, {90, 0, 0});
    // The coin is 0.05 thick either side of its middle, so a mark from z = 0.05 to 0.07 rests on
    // the front face.
    part(o, "Conio", P::Box, mark, {0, 0, 0.06f}, {0.12f, 0.35f, 0.02f});
  };
}

Look clock() {
  const auto face = flat("Quadrante", {0.97f, 0.97f, 1.0f, 1}), rim = flat("Cassa", {0.2f, 0.45f, 0.95f, 1});
  const auto hand = flat("Lancetta", {0.1f, 0.1f, 0.12f, 1});
  return [=](SceneObject& o) {
    part(o, "Cassa", P::Cylinder, rim, {0, 0, 0}, {0.75f, 0.07f, 0.75f}, {90, 0, 0});
    // Layers step forward so none hides the next: the case ends at z = 0.07, the dial at 0.08, and
    // the hands start at 0.09.
    part(o, "Quadrante", P::Cylinder, face, {0, 0, 0.06f}, {0.6f, 0.02f, 0.6f}, {90, 0, 0});
    part(o, "Ore", P::Box, hand, {0, 0.08f, 0.1f}, {0.05f, 0.18f, 0.02f});
    part(o, "Minuti", P::Box, hand, {0.1f, 0, 0.1f}, {0.22f, 0.04f, 0.02f});
    part(o, "Campana", P::Sphere, rim, {0, 0.42f, 0}, Vec3(0.15f));
  };
}

Look moneyBag() {
  const auto cloth = flat("Sacco", {0.3f, 0.6f, 0.25f, 1}), tie = flat("Laccio", {0.95f, 0.8f, 0.2f, 1});
  return [=](SceneObject& o) {
    part(o, "Sacco", P::Sphere, cloth, {0, -0.05f, 0}, {0.7f, 0.6f, 0.7f});
    part(o, "Collo", P::Cylinder, cloth, {0, 0.3f, 0}, {0.25f, 0.08f, 0.25f});
    part(o, "Laccio", P::Cylinder, tie, {0, 0.25f, 0}, {0.3f, 0.03f, 0.3f});
    // The bag's front reaches z = 0.35 and the bar 0.355, so it just stands out of the cloth.
    part(o, "Simbolo", P::Box, tie, {0, -0.05f, 0.34f}, {0.08f, 0.3f, 0.03f});
  };
}

Look trophy() {
  const auto gold = flat("Coppa", {1.0f, 0.82f, 0.25f, 1}), base = flat("Piedistallo", {0.35f, 0.22f, 0.12f, 1});
  return [=](SceneObject& o) {
    part(o, "Coppa", P::Cylinder, gold, {0, 0.2f, 0}, {0.45f, 0.18f, 0.45f});
    part(o, "Stelo", P::Cylinder, gold, {0, -0.08f, 0}, {0.1f, 0.12f, 0.1f});
    part(o, "Base", P::Box, base, {0, -0.3f, 0}, {0.4f, 0.12f, 0.4f});
    part(o, "Manico1", P::Sphere, gold, {0.28f, 0.22f, 0}, {0.1f, 0.25f, 0.1f});
    part(o, "Manico2", P::Sphere, gold, {-0.28f, 0.22f, 0}, {0.1f, 0.25f, 0.1f});
  };
}

Look gem() {
  const auto stone = makeMaterial("Gemma", {0.2f, 0.95f, 1.0f, 1}, false);
  const auto facet = flat("Faccetta", {0.1f, 0.6f, 0.9f, 1});
  return [=](SceneObject& o) {
    // Three prisms narrow downwards, 0.7, 0.45 and 0.2 wide, to suggest a cut stone.
    part(o, "Corona", P::HexPrism, stone, {0, 0.12f, 0}, {0.7f, 0.2f, 0.7f});
    part(o, "Padiglione", P::HexPrism, facet, {0, -0.1f, 0}, {0.45f, 0.25f, 0.45f});
    part(o, "Punta", P::HexPrism, facet, {0, -0.28f, 0}, {0.2f, 0.12f, 0.2f});
  };
}

void addDrop(Scene& scene, std::string_view name, Look look) {
  // The template owns its look and a string copy of the name, so neither depends on the caller's
  // arguments.
  scene.addTemplate(std::string(name), [look = std::move(look)](SceneObject& root) {
    root.setTag("Drop");
    root.add<RigidBody>(kDropMass).setDrag(0.5f, 0.5f);
    root.add<SphereCollider>(kDropRadius);
    root.add<DistruzioneOggetto>().TempoDistruzione = kDropLifeSeconds;
    look(root);
  });
}

void addPriceText(Scene& scene, std::string_view name, Color colour) {
  scene.addTemplate(std::string(name), [colour](SceneObject& root) {
    SceneObject& text = root.scene().create("Testo", &root);
    // Above the taker's head, facing back towards its camera.
    text.transform().localPosition = {0, 2.6f, 0};
    // Starts empty because the amount is known only at spawn; whoever spawns the template has to
    // fill in the text.
    auto& mesh = text.add<TextMesh>("", colour);
    mesh.characterSize = 0.8f;
    root.add<DistruzioneOggetto>().TempoDistruzione = kPriceTextSeconds;
  });
}

}  // namespace

void addDropTemplates(Scene& scene) {
  // Paired with kDropTemplates by index, so the order must match: skull with "Teschio" first, gem
  // with "Gemma" last. A ninth name without a ninth look would read past this array.
  const std::array<Look, 8> looks{skull(), dynamite(), sweet(), coin(), clock(), moneyBag(), trophy(), gem()};
  for (std::size_t i = 0; i < kDropTemplates.size(); ++i) addDrop(scene, kDropTemplates[i], looks[i]);
  addPriceText(scene, kNumeroPositivo, {0.3f, 1.0f, 0.35f, 1});
  addPriceText(scene, kNumeroNegativo, {1.0f, 0.25f, 0.2f, 1});
}

}  // namespace party::content
