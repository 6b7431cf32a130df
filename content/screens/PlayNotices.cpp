#include "content/screens/PlayNotices.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/screens/ScreenWidgets.h"
#include "content/screens/UiBuild.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Holder.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

constexpr Color kBombRed{1.0f, 0.3f, 0.25f, 1};
constexpr Color kOutWhite{1.0f, 1.0f, 1.0f, 1};

}  // namespace

std::string PlayNotices::placeWords(int place) {
  static constexpr std::array<const char*, 4> kWords{"1st place", "2nd place", "3rd place", "4th place"};
  return kWords[static_cast<std::size_t>(std::clamp(place, 1, 4) - 1)];
}

bool PlayNotices::holdsBomb() const {
  const Multiplayer& m = *match;
  return m.levelParts().Livello4.BombaScript && m.seats().NumGiocatore != 0 &&
         holderSlot(m.levelParts().Livello4.BombaScript->BombaPg) == m.seats().NumGiocatore;
}

void PlayNotices::OnFrame() {
  if (!match || !line) return;
  const Multiplayer& m = *match;
  const int own = m.seats().NumGiocatore;
  const bool playing = m.flags().RoundInCorso && own >= 1 && own <= 4 && m.roundPutsPlayersOut();
  if (!m.flags().RoundInCorso) place_ = 0;
  const bool in = playing && !m.isOut(own);
  // Those still standing when one goes out are ahead of them.
  if (playing && wasIn_ && !in) place_ = m.playersStanding() + 1;
  wasIn_ = in;
  // An empty line hides it and the shadow that copies it.
  line->text = "";
  if (holdsBomb() && in) {
    line->text = "You have the bomb!";
    line->color = kBombRed;
  } else if (place_ > 0) {
    line->text = place_ == 1 ? "Last one standing! 1st place" : "You're out: " + placeWords(place_);
    line->color = kOutWhite;
  }
}

void buildPlayNotices(Multiplayer& match, SceneObject& canvas) {
  SceneObject& box = canvas.scene().create("AvvisiGioco", &canvas);
  UIRect::stretch(box);
  box.add<FitBox>(kScreenDesign);
  // Under the middle, where the camera holds the avatar: over it, the line hid the bomb on the
  // player's own head.
  UIText& line = shadowedText(box, "Avviso", {0.5f, 0.5f}, {0, 205}, {820, 70}, 44.0f, kOutWhite);
  auto& notices = box.add<PlayNotices>();
  notices.match = &match;
  notices.line = &line;
}

}  // namespace party::content
