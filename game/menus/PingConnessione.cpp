/*
 * Shows the network client's round-trip time as coloured text, read again after each frame.
 */
#include "game/menus/PingConnessione.h"

#include "game/match/NumberFormat.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

Color pingColour(std::int32_t ms) {
  if (ms <= 60) return colors::green;
  return ms <= 120 ? colors::yellow : colors::red;
}

void PingConnessione::OnCreate() {
  Testo = object().get<UIText>();
}

void PingConnessione::OnAfterFrame() {
  const NetClient* net = app().find<NetClient>();
  // Without a client or a text component, PingMs and the last shown text stay as they were.
  if (!net || !Testo) return;
  PingMs = net->roundTripMs();
  Testo->text = format0(PingMs) + " ms";
  Testo->color = pingColour(PingMs);
}

}  // namespace party
