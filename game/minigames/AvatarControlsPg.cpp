#include "game/minigames/AvatarControlsPg.h"

#include "game/characters/Bot.h"
#include "game/characters/MovimentoPg.h"
#include "game/match/Multiplayer.h"
#include "platform/render/Camera.h"

namespace party {

namespace {

bool botSeat(const Multiplayer& m, int slot) {
  return slot >= 1 && slot <= 4 && m.seats().Bot[Slot(slot)];
}

class PgControls final : public AvatarControls {
 public:
  // Movement reads the joystick relative to the follow camera, which is the main one in play.
  void release(Multiplayer& m, int slot, SceneObject& avatar) override {
    if (botSeat(m, slot)) return;
    auto* move = avatar.get<MovimentoPg>();
    if (!move) return;
    if (SceneObject* carrier = avatar.parent())
      if (auto* camera = carrier->getInChildren<Camera>()) move->PosCam = camera;
    move->setEnabled(true);
  }

  void stop(Multiplayer& m, int slot, SceneObject& avatar) override {
    if (botSeat(m, slot)) {
      // A fallen bot is out until the round ends, so forgetting its round already does no harm.
      if (auto* bot = avatar.get<Bot>()) bot->resetForRound();
      return;
    }
    auto* move = avatar.get<MovimentoPg>();
    if (!move) return;
    move->VelMovimento = 1.2f;
    move->VelAnimazione = 1.2f;
    move->setEnabled(false);
  }
};

}  // namespace

std::unique_ptr<AvatarControls> makeAvatarControls() {
  return std::make_unique<PgControls>();
}

}  // namespace party
