#pragma once

namespace party {

// The match controller's phase flags under the game's names: the seven from RicercaGiocatori to
// PartitaFinita name the phase in dispatch order, the rest say where the connection and the
// match end's ads stand; with them, the clock of the phase under way. Only the controller changes
// them; others read them or adopt a whole set.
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
  float TempoAttuale = 0.0f;  // seconds into the search, the seating, the draw or the results
};

// The same flags with one of them set or cleared.
inline PhaseFlags withFlag(PhaseFlags flags, bool PhaseFlags::*flag, bool on) {
  flags.*flag = on;
  return flags;
}

}  // namespace party
