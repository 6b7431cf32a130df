/*
 * Rewrites the caption each frame from the skin in front, so a purchase or a new selection shows
 * by itself. Gallery indexes run one above shop indexes: front 3 is shop skin 2.
 */
#include "content/screens/SkinState.h"

#include <string>

#include "content/screens/UiBuild.h"
#include "game/progress/Rarity.h"
#include "game/progress/SkinCatalog.h"
#include "platform/ui/UIText.h"

namespace party::content {

namespace {
constexpr Color kEquipped{0.06f, 0.4f, 0.2f, 0.95f};
}

void SkinState::OnFrame() {
  auto* t = object().get<UIText>();
  if (!t || !match) return;
  const Multiplayer& m = *match;
  const int front = m.interface().Skin.NumSkin;
  const int shopSkin = front - 1;
  // An index outside the list counts as not locked, so front 0 (shop skin -1) stays blank unless
  // selected.
  const bool locked = shopSkin >= 0 && shopSkin < static_cast<int>(m.interface().Shop.SkinSbloccate.size()) &&
                      !m.interface().Shop.SkinSbloccate[static_cast<std::size_t>(shopSkin)];
  if (front == m.interface().Skin.SkinSel) {
    t->text = "Equipped";
    t->plate = kEquipped;
  } else if (locked) {
    t->text = "Locked: in " + std::string(tierName(tierOfShopSkin(shopSkin))) + " chests";
    t->plate = kTextPlate;
  } else {
    t->text.clear();
  }
}

}  // namespace party::content
