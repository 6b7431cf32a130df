/*
 * Runs the friends panel by polling: once a frame it reads the match and the network client, and
 * derives from them which of its two parts shows, the code entry or the room. Buttons and keys
 * only send requests to the match, whose outcome comes back through that same polling. The panel
 * itself keeps just whether it was opened and the letters typed. Its component sits on the root
 * object, which stays active while the two parts are switched, so it can bring either back.
 */
#include "content/screens/FriendsPanel.h"

#include <cctype>
#include <cstring>

#include "content/screens/UiBuild.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/net/RoomCode.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiService.h"
#include "platform/window/WindowService.h"

namespace party::content {

// Enter joins the room of the code typed: the keys go to the join button as soon as one is typed.
void FriendsPanel::readKeyboard() {
  Input* input = app().find<Input>();
  if (!input) return;
  if (!input->typed().empty() && joinButton)
    if (UiService* ui = app().find<UiService>()) ui->setFocus(*joinButton);
  // Space is Confirm too, and may be typed inside a code.
  if (!typed.empty() && input->keyPressed(Key::Confirm) && input->typed().find(' ') == std::string::npos) {
    // Consumed so that the same press does not also reach the Join button, which typing has
    // focused, and join a second time.
    input->consume(Key::Confirm);
    join();
  }
  // Runs after the Confirm check, so a join sends the code as it stood before this frame's
  // letters. Letters are raised to capitals, other characters dropped and those past the code's
  // length ignored: "a1b" gives "AB". The casts matter because the character functions are
  // undefined for negative values.
  for (char c : input->typed()) {
    if (c == '\b') {
      if (!typed.empty()) typed.pop_back();
    } else if (std::isalpha(static_cast<unsigned char>(c)) && typed.size() < kRoomCodeLength) {
      typed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
}

void FriendsPanel::OnFrame() {
  if (!match) return;
  Multiplayer& m = *match;
  // Comes before the choice below, so the code entry is already hidden in the frame the match
  // starts. close() clears shown, so this runs once per opening.
  if (shown && m.flags().PartitaIniziata) close();  // the match that follows ends the panel's part
  const std::string roomCode = m.friendsCode();
  // The entry part needs all four: opened, no room yet, no search running, and the menu phase. The
  // phase name is a C string, so == would compare addresses.
  const bool choosing =
      shown && roomCode.empty() && !m.flags().RicercaGiocatori && std::strcmp(m.phaseName(), "Menu") == 0;
  if (choosing) readKeyboard();
  if (choose) choose->setActive(choosing);
  if (room) room->setActive(!roomCode.empty());
  if (field) field->text = typed.empty() ? "type a code" : typed;
  if (notice) notice->text = m.friendsFailure();
  // The room part is hidden by now, so its texts may keep their old values.
  if (roomCode.empty()) return;
  if (code) code->text = roomCode;
  if (seats) seats->text = "Players in: " + std::to_string(m.seats().NumGiocatoriStanza) + " of 4";
  const NetClient* net = app().find<NetClient>();
  // Without a network client both flags are false, which hides both buttons and blanks the line.
  const bool visible = net && net->roomVisible();
  // Closed, the room is starting with bots: nothing more to ask.
  const bool waiting = net && net->roomOpen() && m.seats().NumGiocatoriStanza < 4;
  if (bots) bots->setActive(waiting);
  if (opener) opener->setActive(waiting && !visible);
  // This line and the opener button share one place, and their conditions exclude each other. With
  // 3 seats taken in an open room, the button shows until the room is visible, then the line; at 4
  // neither does.
  if (opened) opened->text = visible && waiting ? "Open to others: anyone playing may join" : "";
}

// The letters typed earlier are kept, so a reopened panel still shows them.
void FriendsPanel::open() {
  shown = true;
  if (match) match->friendsFailureSeen();
  if (screens) screens->setBool("Home", false);
}

// Only puts the menu back: it does not leave a room or stop a search.
void FriendsPanel::close() {
  shown = false;
  if (screens) screens->setBool("Home", true);
}

// Reached from both the Join button and Enter. A refusal is not returned here; OnFrame shows it
// from friendsFailure().
void FriendsPanel::join() {
  if (match) match->playWithFriends(Multiplayer::Friends::Join, typed);
}

// Headless there is no window and so no clipboard: nothing happens.
void FriendsPanel::copyCode() {
  if (!match) return;
  if (auto* window = app().find<WindowService>()) window->setClipboard(match->friendsCode());
}

std::function<void()> buildFriendsPanel(Multiplayer& m, SceneObject& canvas, AnimationController& screens) {
  Scene& s = m.scene();
  SceneObject& root = s.create("Amici", &canvas);
  root.add<FitBox>(kScreenDesign);
  auto& panel = root.add<FriendsPanel>();
  panel.match = &m;
  panel.screens = &screens;
  const Color blue{0.2f, 0.45f, 0.8f, 1}, green{0.15f, 0.65f, 0.3f, 1}, grey{0.3f, 0.35f, 0.5f, 1};

  SceneObject& choose = element(root, "Scegli", {0.5f, 0.5f}, {0, 0}, {820, 460});
  // Opaque: at the larger interface scales it spreads over the balances.
  choose.add<UIImage>(Color{0.05f, 0.08f, 0.15f, 1.0f});
  text(choose, "Titolo", {0.5f, 0.0f}, {0, 44}, {760, 56}, "Play with friends", 44.0f);
  button(choose, "CreaStanza", {0.5f, 0.0f}, {0, 125}, "Create room", green,
         [&m] { m.playWithFriends(Multiplayer::Friends::Create); }, {320, 72});
  SceneObject& box = element(choose, "Codice", {0.5f, 0.0f}, {-90, 225}, {340, 72});
  box.add<UIImage>(Color{1, 1, 1, 0.15f});
  panel.field = &text(box, "Testo", {0.5f, 0.5f}, {0, 0}, {340, 72}, "", 44.0f);
  // Kept so that readKeyboard can move the focus here once a letter is typed.
  panel.joinButton =
      &button(choose, "Entra", {0.5f, 0.0f}, {190, 225}, "Join", blue, [&panel] { panel.join(); }, {180, 72});
  panel.notice = &text(choose, "Avviso", {0.5f, 0.0f}, {0, 305}, {780, 44}, "", 26.0f);
  panel.notice->color = Color{1.0f, 0.45f, 0.4f, 1};
  button(choose, "Chiudi", {0.5f, 1.0f}, {0, -50}, "Back", grey, [&panel] { panel.close(); }, {200, 60})
      .object()
      .add<CancelButton>();
  panel.choose = &choose;

  // Shown over the lobby's seats while the room fills.
  // Below the lobby's seats and above its Stop.
  SceneObject& room = element(root, "Stanza", {0.5f, 0.0f}, {0, 340}, {820, 200});
  panel.code = &onPlate(text(room, "Codice", {0.5f, 0.0f}, {-80, 36}, {480, 72}, "", 64.0f));
  button(room, "Copia", {0.5f, 0.0f}, {250, 36}, "Copy", grey, [&panel] { panel.copyCode(); }, {150, 56});
  panel.seats = &onPlate(text(room, "Posti", {0.5f, 0.0f}, {0, 92}, {700, 36}, "", 28.0f));
  panel.opener =
      &button(room, "Apri", {0.5f, 0.0f}, {-180, 140}, "Open to others", blue, [&m] { m.openToOthers(); }, {320, 50})
           .object();
  panel.opened = &text(room, "Aperta", {0.5f, 0.0f}, {-180, 140}, {420, 50}, "", 24.0f);
  panel.bots =
      &button(room, "Bot", {0.5f, 0.0f}, {180, 140}, "Play with bots", green, [&m] { m.playWithBots(); }, {320, 50})
           .object();
  panel.room = &room;
  choose.setActive(false);
  room.setActive(false);
  // Holds the panel by reference, as the button actions do, so it must not be called after the
  // scene object is gone.
  return [&panel] { panel.open(); };
}

}  // namespace party::content
