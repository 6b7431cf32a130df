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
    input->consume(Key::Confirm);
    join();
  }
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
  if (shown && m.flags().PartitaIniziata) close();  // the match that follows ends the panel's part
  const std::string roomCode = m.friendsCode();
  const bool choosing =
      shown && roomCode.empty() && !m.flags().RicercaGiocatori && std::strcmp(m.phaseName(), "Menu") == 0;
  if (choosing) readKeyboard();
  if (choose) choose->setActive(choosing);
  if (room) room->setActive(!roomCode.empty());
  if (field) field->text = typed.empty() ? "type a code" : typed;
  if (notice) notice->text = m.friendsNotice;
  if (roomCode.empty()) return;
  if (code) code->text = roomCode;
  if (seats) seats->text = "Players in: " + std::to_string(m.seats().NumGiocatoriStanza) + " of 4";
  if (bots) bots->setActive(m.friendsWay == Multiplayer::Friends::Create && m.seats().NumGiocatoriStanza == 1);
  const bool visible = app().find<NetClient>() && app().find<NetClient>()->roomVisible();
  if (opener) opener->setActive(m.seats().NumGiocatoriStanza < 4 && !visible);
  if (opened)
    opened->text = visible && m.seats().NumGiocatoriStanza < 4 ? "Open to others: anyone playing may join" : "";
}

void FriendsPanel::open() {
  shown = true;
  if (match) match->friendsNotice.clear();
  if (screens) screens->setBool("Home", false);
}

void FriendsPanel::close() {
  shown = false;
  if (screens) screens->setBool("Home", true);
}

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

  SceneObject& choose = element(root, "Scegli", {0.5f, 0.5f}, {0, 0}, {900, 520});
  choose.add<UIImage>(Color{0.05f, 0.08f, 0.15f, 0.85f});
  text(choose, "Titolo", {0.5f, 0.0f}, {0, 50}, {800, 60}, "Play with friends", 48.0f);
  button(choose, "CreaStanza", {0.5f, 0.0f}, {0, 150}, "Create room", green,
         [&m] { m.playWithFriends(Multiplayer::Friends::Create); }, {320, 84});
  SceneObject& box = element(choose, "Codice", {0.5f, 0.0f}, {-90, 280}, {340, 84});
  box.add<UIImage>(Color{1, 1, 1, 0.15f});
  panel.field = &text(box, "Testo", {0.5f, 0.5f}, {0, 0}, {340, 84}, "", 44.0f);
  panel.joinButton = &button(choose, "Entra", {0.5f, 0.0f}, {190, 280}, "Join", blue, [&panel] { panel.join(); }, {180, 84});
  panel.notice = &text(choose, "Avviso", {0.5f, 0.0f}, {0, 370}, {860, 50}, "", 30.0f);
  panel.notice->color = Color{1.0f, 0.45f, 0.4f, 1};
  button(choose, "Chiudi", {0.5f, 1.0f}, {0, -60}, "Back", grey, [&panel] { panel.close(); }, {200, 70})
      .object()
      .add<CancelButton>();
  panel.choose = &choose;

  // Shown over the lobby's seats while the room fills.
  SceneObject& room = element(root, "Stanza", {0.5f, 0.0f}, {0, 330}, {900, 300});
  panel.code = &text(room, "Codice", {0.5f, 0.0f}, {-80, 50}, {500, 110}, "", 96.0f);
  button(room, "Copia", {0.5f, 0.0f}, {260, 50}, "Copy", grey, [&panel] { panel.copyCode(); }, {160, 70});
  panel.seats = &text(room, "Posti", {0.5f, 0.0f}, {0, 140}, {700, 50}, "", 34.0f);
  panel.opener =
      &button(room, "Apri", {0.5f, 0.0f}, {-180, 325}, "Open to others", blue, [&m] { m.openToOthers(); }, {320, 76})
           .object();
  panel.opened = &text(room, "Aperta", {0.5f, 0.0f}, {-180, 325}, {420, 76}, "", 26.0f);
  panel.bots =
      &button(room, "Bot", {0.5f, 0.0f}, {180, 325}, "Play with bots", green, [&m] { m.playWithBots(); }, {320, 76})
           .object();
  panel.room = &room;
  choose.setActive(false);
  room.setActive(false);
  return [&panel] { panel.open(); };
}

}  // namespace party::content
