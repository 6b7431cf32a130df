/*
 * Plays the chest opening after a purchase. time_ counts up from 0 through the shake and then the
 * burst, and is -1 when no show runs. Starting hides the skin and its labels and notes the chest's
 * resting place and the rays' full size, which both phases work from. The burst grows the rays and
 * brings the hidden parts back.
 */
#include "content/screens/ChestReveal.h"

#include <cmath>
#include <string>

#include "content/cues/EventCues.h"
#include "game/progress/Rarity.h"
#include "game/progress/SkinCatalog.h"
#include "platform/app/App.h"

namespace party::content {

namespace {
constexpr float kShakeReach = 0.08f;  // units, at the end of the shake
constexpr float kShakeRate = 45.0f;   // radians per second
}  // namespace

void ChestReveal::start() {
  if (!match) return;
  const auto tier = static_cast<std::size_t>(tierOfShopSkin(match->interface().Shop.SkinSbloccata));
  // A negative tier turns into a huge number in the cast, so this one test covers both ends.
  // Without a chest for the tier no show starts and nothing is hidden.
  if (tier >= match->interface().Shop.FxForziere.size() || !match->interface().Shop.FxForziere[tier]) return;
  SceneObject& chest = *match->interface().Shop.FxForziere[tier];
  chestAt_ = chest.transform().localPosition;
  rays_.clear();
  for (const auto& child : chest.children())
    if (child && child->name() == "Raggio") {
      rays_.emplace_back(child.get(), child->transform().localScale);
      child->setActive(false);
    }
  if (tierText) {
    tierText->text = std::string(tierName(static_cast<int>(tier))) + " skin!";
    tierText->color = kRarityTiers[tier].nameColor;
  }
  time_ = 0.0f;
  burst_ = false;
  reveal(false);
}

void ChestReveal::OnFrame() {
  if (!revealing() || !match) return;
  const auto tier = static_cast<std::size_t>(tierOfShopSkin(match->interface().Shop.SkinSbloccata));
  SceneObject* chest =
      tier < match->interface().Shop.FxForziere.size() ? match->interface().Shop.FxForziere[tier].get() : nullptr;
  if (!chest || !chest->activeSelf()) {  // dismissed before the end: the shop is ready again
    if (chest) chest->transform().localPosition = chestAt_;
    time_ = -1.0f;
    return;
  }
  time_ += app().time().deltaTime();
  if (time_ < kShakeSeconds) return shake(*chest);
  // Removes the last shake's offset, which would otherwise remain.
  chest->transform().localPosition = chestAt_;
  // Runs from 0 to 1 over the burst: at 1.375 s it is (1.375 - 1.2) / 0.35 = 0.5.
  const float progress = std::min(1.0f, (time_ - kShakeSeconds) / kBurstSeconds);
  if (!burst_) {
    burst_ = true;
    if (EventCues* cues = eventCues(scene())) cues->heard(Cue::ChestReveal);
  }
  burst(*chest, progress);
  if (progress >= 1.0f) time_ = -1.0f;
}

// Harder and harder, as if something wanted out.
void ChestReveal::shake(SceneObject& chest) {
  // The reach grows with time: halfway, at 0.6 s, the chest swings up to 0.04 units either side.
  const float build = time_ / kShakeSeconds;
  chest.transform().localPosition = chestAt_ + Vec3(std::sin(time_ * kShakeRate) * kShakeReach * build, 0, 0);
}

void ChestReveal::burst(SceneObject&, float progress) {
  for (auto& [ray, full] : rays_)
    if (ray) {
      ray->setActive(true);
      // Only the height grows; width and depth keep their full size.
      ray->transform().localScale = Vec3(full.x, full.y * progress, full.z);
    }
  if (progress > 0.0f) reveal(true);
}

// Parts that are absent or out of range are skipped. Hiding turns both already-owned notices off,
// while showing turns on only those whose flag is set.
void ChestReveal::reveal(bool shown) {
  Multiplayer& m = *match;
  const auto drawn = static_cast<std::size_t>(m.interface().Shop.SkinSbloccata);
  if (drawn < m.interface().Shop.Skin.size() && m.interface().Shop.Skin[drawn])
    m.interface().Shop.Skin[drawn]->setActive(shown);
  if (m.interface().Shop.NomeSkinSbloccata) m.interface().Shop.NomeSkinSbloccata->setEnabled(shown);
  if (tierText) tierText->setEnabled(shown);
  // An already-owned notice would give the surprise away.
  if (m.interface().Shop.AvvisoOro)
    m.interface().Shop.AvvisoOro->setActive(shown && m.interface().Shop.SkinOroGiaPresa);
  if (m.interface().Shop.AvvisoGemme)
    m.interface().Shop.AvvisoGemme->setActive(shown && m.interface().Shop.SkinGemmeGiaPresa);
}

}  // namespace party::content
