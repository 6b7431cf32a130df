#include "content/screens/LobbyFigure.h"

#include <array>

#include "content/art/SkinFigure.h"
#include "platform/scene/Scene.h"

namespace party::content {

void LobbyFigure::OnFrame() {
  if (!match) return;
  const Multiplayer& m = *match;
  const int own = m.seats().NumGiocatore;
  const SceneObject* seat = own >= 1 && own <= 4 ? m.interface().Pos[Slot(own)].get() : nullptr;
  const bool waiting = m.flags().RicercaGiocatori && m.flags().InStanza && !m.flags().GiocatoriTrovati && seat;
  // Built for each wait and gone after it: a match leaves nothing behind in the scene.
  if (!waiting) {
    if (figure_) scene().remove(*figure_);
    figure_ = {};
    return;
  }
  if (!figure_ || skin_ != m.interface().Skin.SkinSel) {
    if (figure_) scene().remove(*figure_);
    figure_ = &displayFigure(object(), "FiguraAttesa", m.interface().Skin.SkinSel, Vec3(0), 0.0f);
    skin_ = m.interface().Skin.SkinSel;
  }
  // As the avatar will stand there: the seat's place, turned by the seat's own turn.
  object().transform().setPosition(seat->transform().position());
  object().transform().setRotation(seat->transform().localRotation);
}

}  // namespace party::content
