/*
 * Describes the skins and builds what they wear. One table, indexed by gallery index, holds each
 * skin's name, accessory and accent; shop indices leave out the default skin, so shop skin s is
 * gallery entry s + 1. The name list, the odds lines and the accessory builder read that table
 * through skinLook, which checks the index. The odds lines join it with kRarityTiers, so the
 * table's order must follow the tiers' skin ranges.
 */
#include "game/progress/SkinCatalog.h"

#include <algorithm>

#include <array>

#include "game/progress/Rarity.h"
#include "game/progress/SaveFormat.h"
#include "platform/base/Check.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

constexpr Color kBlack{0.08f, 0.08f, 0.1f, 1};
constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.15f, 1};
constexpr Color kRed{0.85f, 0.12f, 0.12f, 1};
constexpr Color kBlue{0.15f, 0.35f, 0.9f, 1};
constexpr Color kGreen{0.15f, 0.65f, 0.25f, 1};
constexpr Color kBrown{0.45f, 0.28f, 0.12f, 1};
constexpr Color kPurple{0.5f, 0.2f, 0.75f, 1};
constexpr Color kSilver{0.75f, 0.78f, 0.82f, 1};

// No two skins share an accessory and an accent, so each is told apart at a glance.
constexpr std::array<SkinLook, kGallerySkins> kLooks{{
    {"Man", Accessory::None, kWhite},
    // Tier 0
    {"Sailor", Accessory::Cap, kWhite},
    {"Farmer", Accessory::Cap, kGreen},
    {"Chef", Accessory::TopHat, kWhite},
    {"Painter", Accessory::Headband, kRed},
    {"Mechanic", Accessory::Cap, kBlue},
    {"Gardener", Accessory::Headband, kGreen},
    {"Baker", Accessory::Headband, kWhite},
    {"Lifeguard", Accessory::Visor, kRed},
    {"Postman", Accessory::Backpack, kBlue},
    {"Camper", Accessory::Backpack, kGreen},
    {"Skater", Accessory::Cap, kRed},
    // Tier 1
    {"Pirate", Accessory::Headband, kBlack},
    {"Ninja", Accessory::Visor, kBlack},
    {"Cowboy", Accessory::TopHat, kBrown},
    {"Astronaut", Accessory::Antenna, kSilver},
    {"Knight", Accessory::Crest, kRed},
    {"Viking", Accessory::Horns, kWhite},
    {"Detective", Accessory::TopHat, kBlack},
    {"Firefighter", Accessory::Backpack, kRed},
    // Tier 2
    {"Wizard", Accessory::Cape, kPurple},
    {"Robot", Accessory::Antenna, kRed},
    {"Samurai", Accessory::Crest, kBlack},
    {"Bunny", Accessory::Ears, kWhite},
    {"Alien", Accessory::Antenna, kGreen},
    // Tier 3
    {"Golden King", Accessory::Crown, kGold},
    {"Angel", Accessory::Halo, kGold},
    {"Dragon", Accessory::Horns, kGold},
}};

// Same order as kRarityTiers: shopOddsLines reads both with one index, so a new tier needs an
// entry in each, and tierName's upper limit of 3 has to move with them.
const char* const kTierNames[] = {"Common", "Rare", "Epic", "Legendary"};

// Creates one child of parent with a mesh and a material. Position and rotation are local, so the
// piece follows the avatar; tilt is in degrees about x, y and z.
SceneObject& part(SceneObject& parent, PrimitiveMesh mesh, const MaterialPtr& look, Vec3 at, Vec3 scale,
                  Vec3 tilt = Vec3(0)) {
  SceneObject& o = parent.scene().create("Accessorio", &parent);
  o.transform().localPosition = at;
  o.transform().localScale = scale;
  o.transform().localRotation = eulerDegrees(tilt.x, tilt.y, tilt.z);
  o.add<MeshRenderer>(mesh, look);
  return o;
}

// Positions relative to the head's centre, in head sizes.
void pair(SceneObject& a, PrimitiveMesh mesh, const MaterialPtr& look, Vec3 at, Vec3 scale, float tiltZ) {
  // The second piece mirrors the first across x = 0, with the tilt negated so both lean
  // symmetrically: ears at x 0.11 and -0.11 get -10 and 10 degrees.
  part(a, mesh, look, at, scale, {0, 0, tiltZ});
  part(a, mesh, look, {-at.x, at.y, at.z}, scale, {0, 0, -tiltZ});
}

}  // namespace

const SkinLook& skinLook(int galleryIndex) {
  check(galleryIndex >= 0 && galleryIndex < kGallerySkins, "a gallery index lies outside 0..27");
  return kLooks[static_cast<std::size_t>(galleryIndex)];
}

std::vector<std::string> shopSkinNames() {
  std::vector<std::string> names;
  // Starts at 1 to skip the default skin, so names[0] is gallery entry 1, Sailor, and the list has
  // 27 names.
  for (int i = 1; i < kGallerySkins; ++i) names.emplace_back(skinLook(i).name);
  return names;
}

const char* tierName(int tier) {
  // A tier outside the table takes the nearest name: -1 gives Common, 7 gives Legendary.
  return kTierNames[static_cast<std::size_t>(std::clamp(tier, 0, 3))];
}

std::vector<OddsLine> shopOddsLines() {
  std::vector<OddsLine> lines;
  for (std::size_t t = 0; t < kRarityTiers.size(); ++t) {
    const RarityTier& tier = kRarityTiers[t];
    std::string line = std::string(kTierNames[t]) + " " + std::to_string(tier.percent()) + " %:";
    // The + 1 turns a shop index into a gallery index: tier 1 holds shop skins 11 to 18, which are
    // gallery entries 12 (Pirate) to 19 (Firefighter).
    for (int s = tier.firstShopSkin; s <= tier.lastShopSkin; ++s)
      line += (s == tier.firstShopSkin ? " " : ", ") + std::string(skinLook(s + 1).name);
    lines.push_back({static_cast<int>(t), line});
  }
  // Chances of 79, 10, 5 and 6 come out as tiers 0, 1, 3, 2; equal chances would keep tier order
  // because the sort is stable.
  std::stable_sort(lines.begin(), lines.end(), [](const OddsLine& a, const OddsLine& b) {
    return kRarityTiers[static_cast<std::size_t>(a.tier)].percent() >
           kRarityTiers[static_cast<std::size_t>(b.tier)].percent();
  });
  return lines;
}

void addSkinAccessory(SceneObject& avatar, int galleryIndex) {
  const SkinLook& look = skinLook(galleryIndex);
  if (look.accessory == Accessory::None) return;
  const MaterialPtr m = makeMaterial(std::string(look.name), look.accent);
  // Head pieces are placed from the head's centre h in multiples of s, so they follow a change to
  // either constant. With 1.35 and 0.5 the cap's dome is centred at 1.35 + 0.25 * 0.5 = 1.475.
  const float h = kHeadHeight;
  const float s = kHeadSize;
  switch (look.accessory) {
    case Accessory::Cap:
      part(avatar, PrimitiveMesh::Sphere, m, {0, h + 0.25f * s, 0}, {1.02f * s, 0.55f * s, 1.02f * s});
      part(avatar, PrimitiveMesh::Box, m, {0, h + 0.3f * s, 0.55f * s}, {0.7f * s, 0.06f * s, 0.4f * s});
      break;
    case Accessory::TopHat:
      part(avatar, PrimitiveMesh::Cylinder, m, {0, h + 0.45f * s, 0}, {1.2f * s, 0.03f * s, 1.2f * s});
      part(avatar, PrimitiveMesh::Cylinder, m, {0, h + 0.75f * s, 0}, {0.7f * s, 0.3f * s, 0.7f * s});
      break;
    case Accessory::Headband:
      part(avatar, PrimitiveMesh::Cylinder, m, {0, h + 0.2f * s, 0}, {1.04f * s, 0.07f * s, 1.04f * s});
      break;
    case Accessory::Ears:
      pair(avatar, PrimitiveMesh::Capsule, m, {0.22f * s, h + 0.8f * s, 0}, {0.18f * s, 0.35f * s, 0.1f * s}, -10);
      break;
    case Accessory::Horns:
      pair(avatar, PrimitiveMesh::Capsule, m, {0.5f * s, h + 0.45f * s, 0}, {0.12f * s, 0.25f * s, 0.12f * s}, -40);
      break;
    case Accessory::Antenna:
      part(avatar, PrimitiveMesh::Cylinder, m, {0, h + 0.75f * s, 0}, {0.05f * s, 0.25f * s, 0.05f * s});
      part(avatar, PrimitiveMesh::Sphere, m, {0, h + 1.05f * s, 0}, Vec3(0.2f * s));
      break;
    case Accessory::Crest:
      part(avatar, PrimitiveMesh::Box, m, {0, h + 0.55f * s, -0.05f * s}, {0.12f * s, 0.35f * s, 0.9f * s});
      break;
    case Accessory::Visor:
      part(avatar, PrimitiveMesh::Box, m, {0, h + 0.05f * s, 0.45f * s}, {0.9f * s, 0.2f * s, 0.15f * s});
      break;
    case Accessory::Halo:
      part(avatar, PrimitiveMesh::Cylinder, m, {0, h + 0.9f * s, 0}, {0.9f * s, 0.02f * s, 0.9f * s});
      break;
    case Accessory::Crown:
      part(avatar, PrimitiveMesh::Cylinder, m, {0, h + 0.5f * s, 0}, {0.75f * s, 0.12f * s, 0.75f * s});
      for (int k = 0; k < 5; ++k) {
        // Five points 72 degrees apart on a circle of radius 0.3 * s, which is 0.15 here; the
        // first, at 0 degrees, is at the front.
        const Vec3 round = eulerDegrees(0, 72.0f * static_cast<float>(k), 0) * Vec3(0, 0, 0.3f * s);
        part(avatar, PrimitiveMesh::Box, m, {round.x, h + 0.72f * s, round.z}, Vec3(0.12f * s));
      }
      break;
    case Accessory::Backpack:
      // Worn on the body, so these are plain avatar units that do not follow the head constants;
      // negative z is the back. The cape below does the same.
      part(avatar, PrimitiveMesh::Box, m, {0, 0.8f, -0.3f}, {0.4f, 0.45f, 0.2f});
      break;
    case Accessory::Cape:
      part(avatar, PrimitiveMesh::Box, m, {0, 0.75f, -0.3f}, {0.6f, 0.9f, 0.04f}, {-8, 0, 0});
      break;
    // Not reached, as None returned above; it keeps the switch listing every accessory.
    case Accessory::None:
      break;
  }
}

}  // namespace party
