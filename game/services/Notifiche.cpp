/*
 * Ties the app's pause and resume to the network connection and the local reminders. Pausing
 * disconnects and may schedule a reminder; creation and resuming cancel the pending ones. Each
 * platform service is optional, and its step is skipped when it is absent.
 */
#include "game/services/Notifiche.h"

#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/notify/Notifier.h"
#include "platform/notify/UtcClock.h"

namespace party {
namespace {

// The desktop theme's names: the game's own, and the message icon.
constexpr const char* kIconaApp = "applications-games";
constexpr const char* kIconaMessaggio = "mail-message-new";

}  // namespace

void Notifiche::OnCreate() { cancelReminders(); }

void Notifiche::OnPause(bool paused) {
  if (!paused) return cancelReminders();
  leaveRoomService();
  remind();
}

void Notifiche::cancelReminders() {
  if (Notifier* n = app().find<Notifier>()) n->cancelAll();
}

void Notifiche::leaveRoomService() {
  NetClient* net = app().find<NetClient>();
  if (!net) return;
  // Goes from the inside out, room, then lobby, then connection, because the leave requests need
  // the connection still open. Their results are ignored, as the disconnect follows in any case.
  if (net->inRoom()) (void)net->leaveRoom();
  if (net->inLobby()) (void)net->leaveLobby();
  net->disconnect();
}

void Notifiche::remind() {
  Notifier* n = app().find<Notifier>();
  const UtcClock* utc = app().find<UtcClock>();
  if (!n || !utc || utc->hour() != OrarioNotifica) return;
  n->schedule(kRitardo, Notification{TitoloNotOrario, ContenutoNotOrario, kIconaApp, kIconaMessaggio, colors::blue});
}

}  // namespace party
