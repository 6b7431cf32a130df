#include "game/match/AttenuazioneMusica.h"
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/render/Camera.h"

namespace party {

// Out of the room, the others see this player leave as after a lost connection; here the room's
// objects are gone with it, and what the match had switched on goes off before the menu is back.
void Multiplayer::leaveMatch() {
  if (net()->inRoom()) (void)net()->leaveRoom();
  PartitaIniziata = SelezioneLivello = IniziaRound = RoundInCorso = CalcoloPunti = PartitaFinita = false;
  SceneObject& rig = *GraficaMenu.CameraUI;
  rig.setActive(true);
  rig.get<Camera>()->setEnabled(true);
  if (auto* rigAnimation = rig.get<AnimationController>())
    for (const char* b : {"GiocatoriTrovati", "SelezioneLivello", "StartLivello", "RoundTerminato", "PartitaFinita"})
      rigAnimation->setBool(b, false);
  levelCamerasOff();
  hideRoundInterface();
  if (LevelRules* level = rules()) level->results(*this);  // what the round left on the field goes
  Audio.GestioneMusica->get<AttenuazioneMusica>()->AttenuazioneVolume();
  match::setActive(GraficaMenu.LuceMenu, true);
  RicaricaGioco();
}

}  // namespace party
