#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

NetClient& Multiplayer::net() const { return app().get<NetClient>(); }

void Multiplayer::OnCreate() {
  Carica();
  net().addListener(*this);
  net().connect();
  VistaRete = object().get<NetworkView>();
  InConnessione = true;
  app().device().setScreenAwake(true);
  if (Shop.SoldiTotT) Shop.SoldiTotT->text = format0(Shop.SoldiTotali);
  if (Shop.GemmeTotT) Shop.GemmeTotT->text = format0(Shop.GemmeTotali);
  // AdsScript is taken once the ads component exists on this object.
}

void Multiplayer::OnRemove() {
  net().removeListener(*this);
}

// One branch per frame: the first phase whose flag is set. A branch that changes the phase
// takes effect from the next frame.
void Multiplayer::OnFrame() {
  if (RicercaGiocatori) {
    searchBranch();
  } else if (PartitaIniziata || SelezioneLivello || IniziaRound || RoundInCorso || CalcoloPunti || PartitaFinita) {
    // The round phases run here once the levels exist.
  }
}

const char* Multiplayer::phaseName() const {
  if (RicercaGiocatori) return "Search";
  if (PartitaIniziata) return "Seated";
  if (SelezioneLivello) return "Draw";
  if (IniziaRound) return "Countdown";
  if (RoundInCorso) return "Play";
  if (CalcoloPunti) return "Results";
  if (PartitaFinita) return "MatchEnd";
  return "Menu";
}

Ref<SceneObject> Multiplayer::*Multiplayer::avatarMember(int slot) {
  check(slot >= 1 && slot <= 4, "slot out of 1..4");
  static constexpr std::array<Ref<SceneObject> Multiplayer::*, 4> kAvatars{&Multiplayer::Pg1a, &Multiplayer::Pg2a,
                                                                          &Multiplayer::Pg3a, &Multiplayer::Pg4a};
  return kAvatars[static_cast<std::size_t>(slot - 1)];
}

Ref<SceneObject>& Multiplayer::avatarField(int slot) { return this->*avatarMember(slot); }

const Ref<SceneObject>& Multiplayer::avatarOf(int slot) const { return this->*avatarMember(slot); }

int Multiplayer::seatOf(int slot) const {
  check(slot >= 1 && slot <= 4, "slot out of 1..4");
  const std::array<int, 4> seats{Pg1, Pg2, Pg3, Pg4};
  return seats[static_cast<std::size_t>(slot - 1)];
}

const Ref<SceneObject>& Multiplayer::seatObject(int slot) const {
  check(slot >= 1 && slot <= 4, "slot out of 1..4");
  const std::array<const Ref<SceneObject>*, 4> seats{&Pos1, &Pos2, &Pos3, &Pos4};
  return *seats[static_cast<std::size_t>(slot - 1)];
}

}  // namespace party
