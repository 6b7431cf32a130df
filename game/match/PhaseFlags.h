#pragma once

namespace party {

// The match controller's phase flags under the game's names: the seven from RicercaGiocatori to
// PartitaFinita name the phase in dispatch order, the rest say where the connection and the
// match end's ads stand. Only the controller changes them; others read them or adopt a whole set.
struct PhaseFlags {
  bool InConnessione = false;
  bool LogIn = false;
  bool RicercaGiocatori = false;
  bool CreaCercaStanza = false;
  bool InStanza = false;
  bool GiocatoriTrovati = false;
  bool PartitaIniziata = false;
  bool SelezioneLivello = false;
  bool IniziaRound = false;
  bool RoundInCorso = false;
  bool CalcoloPunti = false;
  bool PartitaFinita = false;
  bool AdsOroVista = false;
  bool AdsGemmeVista = false;
};

// The same flags with one of them set or cleared.
inline PhaseFlags withFlag(PhaseFlags flags, bool PhaseFlags::*flag, bool on) {
  flags.*flag = on;
  return flags;
}

}  // namespace party
