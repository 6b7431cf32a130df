/*
 * Puts the scene back to its menu state in place: network, match values, texts, levels, input axes
 * and ad controls. Of the phase flags only PartitaFinita is cleared here, so a caller in the
 * middle of a match must drop the others first, as leaveMatch does.
 */
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/services/Accesso.h"
#include "game/services/Pubblicita.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"

namespace party {

namespace {
constexpr float kSeatedSeconds = 7.0f;
constexpr float kRoundSeconds = 45.0f;
}  // namespace

// From the results screen back to the main menu, ready for the next match without reloading
// the scene.
void Multiplayer::RicaricaGioco() {
  if (NetClient* n = net()) {
    if (n->inRoom()) (void)n->leaveRoom();
    if (n->inLobby()) (void)n->leaveLobby();
  }
  resetMatchValues();
  rejoin_.forgetKeptSeat();
  match::setActive(GraficaMenu.FxMenu, true);
  for (const Ref<UIText>& name : NomiPgT) {
    name->text.clear();
    name->color = colors::white;
  }
  Shop.SoldiTotT->text = format0(Shop.SoldiTotali);
  Shop.GemmeTotT->text = format0(Shop.GemmeTotali);
  GraficaMenu.TempoRicercaGiocatori->text = "Waiting for other players... (0)";
  for (const auto* indicator :
       {&GraficaMenu.Pg1Loggato, &GraficaMenu.Pg2Trovato, &GraficaMenu.Pg3Trovato, &GraficaMenu.Pg4Trovato}) {
    (*indicator)->setBool("Sloggato", false);
    (*indicator)->setEnabled(false);
  }
  restoreLevels();
  // Input is looked up with find because it may be absent; then there are no axes to drop.
  if (Input* input = app().find<Input>())
    for (int slot = 1; slot <= 4; ++slot) {
      input->axes().unregisterAxis(match::slotName("Horizontal", slot));
      input->axes().unregisterAxis(match::slotName("Vertical", slot));
    }
  match::setActive(AdsScript->AdvStop, false);
  match::setActive(AdsScript->AdvErrore, false);
  match::setActive(AdsScript->AdvVista, false);
  match::setActive(AdsScript->GemmePiu10, false);
  if (AdsScript->TastoAdsOro) AdsScript->TastoAdsOro->interactable = true;
  if (AdsScript->TastoAdsGemme) AdsScript->TastoAdsGemme->interactable = true;
  AdsScript->Oro = AdsScript->Gemme = false;
  Carica();
  AdsScript->CaricaAds();
  if (auto* access = object().get<Accesso>()) access->SingIn();
}

// Values go back to what a first match expects, and the levels' own clearMatch comes after the
// shared state, so it sees the values already reset.
void Multiplayer::resetMatchValues() {
  AdsGemmeVista = PartitaFinita = AdsOroVista = false;
  drawIcons_.LivelloSelRandom = state_.LivelloSel = 0;
  Pg = {};
  NumGiocatoriStanza = NumGiocatore = 0;
  Discon = {};
  TempoAttuale = 0.0f;
  // Not zero: the seated phase counts this timer down, so it has to start at its full length.
  state_.TempoSelLivello = kSeatedSeconds;
  state_.TempoLivello = kRoundSeconds;
  clearFallFlags();
  Bot = {};
  // Zero would not do as the empty mark, since 0 is a real level. RoundFinito and leaveResults
  // read any -1 as a round still to play, and roundLevelCame counts the others as drawn.
  state_.LvRound1 = state_.LvRound2 = state_.LvRound3 = -1;
  state_.PuntTotali = {};
  state_.PuntRound = {};
  state_.PuntTotaliAnim = {};
  Round.SoldiPartita = 0;
  // These are only the figures the count-ups show; the balances in Shop are left alone.
  Round.SoldiTotAnim = Round.GemmeTotAnim = 0.0f;
  state_.PuntAttualiRound = {};
  for (const auto& level : levelRules) level->clearMatch(*this);
  VibraCam.Vibra = false;
}

// Each level's rules put back what a match used up; then every level and mark is off.
void Multiplayer::restoreLevels() {
  // Comes before the two loops below, so a mark or level that a reset switches on still ends up
  // off. All levels are reset, not just the three played.
  for (const auto& level : levelRules) level->reset(*this);
  for (const Ref<SceneObject>& mark : GraficaMenu.LvFatti) match::setActive(mark, false);
  for (const Ref<SceneObject>& level : Livelli) match::setActive(level, false);
}

}  // namespace party
