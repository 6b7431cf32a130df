#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"

namespace party {

namespace {
// After the key is first seen, a press inside this window closes the game; at its end it disarms.
constexpr float kBackWindowOpen = 2.0f;
constexpr float kBackWindowClose = 8.0f;
}  // namespace

void Multiplayer::leaveGame() {
  if (net()->inRoom()) (void)net()->leaveRoom();
  if (net()->inLobby()) (void)net()->leaveLobby();
  app().device().quit();
}

// Sent to the background between the seated wait and the round results, the player leaves.
void Multiplayer::OnPause(bool paused) {
  if (paused && (PartitaIniziata || SelezioneLivello || IniziaRound || RoundInCorso || CalcoloPunti)) leaveGame();
}

void Multiplayer::OnAfterFrame() {
  backKey();
  cameraShake();
}

void Multiplayer::backKey() {
  const Input* input = app().find<Input>();
  const bool held = input && input->backKeyHeld();
  if (held)
    IndietroAndroid = true;
  else if (!IndietroAndroid)
    return;
  TempoIndietroAndroid += app().time().deltaTime();
  if (TempoIndietroAndroid > kBackWindowOpen && TempoIndietroAndroid < kBackWindowClose && held) leaveGame();
  if (TempoIndietroAndroid >= kBackWindowClose) {
    TempoIndietroAndroid = 0.0f;
    IndietroAndroid = false;
  }
}

}  // namespace party
