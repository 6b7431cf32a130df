#include <chrono>

#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/net/KeptSeatStore.h"
#include "platform/net/NetClient.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

namespace party {

namespace {

// The room server keeps a seat 60 s; a seat saved longer ago than that is not asked for.
constexpr std::int64_t kKeptSeatSeconds = 60;
constexpr std::int64_t kKeptSeatRefreshSeconds = 10;
constexpr const char* kStandInMark = " (bot)";

std::int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

KeptSeatStore store(App& app) {
  return KeptSeatStore(app.device().dataDir() / "seat.json");
}

bool isBot(const SceneObject& avatar) {
  const SceneObject* carrier = avatar.parent();
  return carrier && carrier->name().starts_with("Bot");
}

}  // namespace

void Multiplayer::loadKeptSeat() {
  std::int64_t saved = 0;
  const auto seat = store(app()).load(unixNow(), kKeptSeatSeconds, &saved);
  keptRoom_ = seat ? seat->room : std::string();
  keptTicket_ = seat ? seat->ticket : std::string();
  keptName_ = seat ? seat->nickname : std::string();
  keptSlot_ = seat ? seat->seat : 0;
  keptSaved_ = saved;
}

// The file says when this game was last alive in its match: the server's wait starts about then.
void Multiplayer::refreshKeptSeat() {
  if (!keptRoom_.empty() && unixNow() - keptSaved_ >= kKeptSeatRefreshSeconds) saveKeptSeat();
}

void Multiplayer::saveKeptSeat() {
  keptSaved_ = unixNow();
  if (!store(app()).save(KeptSeat{keptRoom_, keptTicket_, keptSlot_, keptName_}, keptSaved_))
    app().log().info("the seat could not be kept in the data folder");
}

void Multiplayer::forgetKeptSeat() {
  keptRoom_.clear();
  keptTicket_.clear();
  keptName_.clear();
  keptSlot_ = 0;
  standIns_ = {};
  rejoined_ = false;
  store(app()).clear();
}

bool Multiplayer::rejoinPending() const {
  return canRejoin() || return_ != Return::None;
}

// The line dropped in a match: back to the menu, the seat still ours to ask for.
void Multiplayer::lineDroppedInMatch() {
  const KeptSeat seat{keptRoom_, keptTicket_, keptSlot_, keptName_};
  leaveMatch();
  keptRoom_ = seat.room, keptTicket_ = seat.ticket, keptSlot_ = seat.seat, keptName_ = seat.nickname;
  saveKeptSeat();
}

bool Multiplayer::canRejoin() const {
  return !keptRoom_.empty() && return_ == Return::None && unixNow() - keptSaved_ <= kKeptSeatSeconds;
}

void Multiplayer::rejoinMatch() {
  if (!canRejoin()) return;
  NetClient& n = *net();
  if (!n.isConnected()) {
    (void)n.connect();  // onConnectedToMaster asks again
    return;
  }
  if (n.rejoinRoom(KeptSeat{keptRoom_, keptTicket_, keptSlot_, keptName_}) == NetStatus::Sent) return_ = Return::Asked;
}

void Multiplayer::tellOnMenu(const std::string& text) {
  if (const Ref<SceneObject>& notice = GraficaMenu.ErroreConnessione) {
    notice->setActive(true);
    if (auto* t = notice->getInChildren<UIText>()) t->text = text;
  }
}

void Multiplayer::onRejoinFailed(int, const std::string& message) {
  app().log().info("no way back to the match: {}", message);
  return_ = Return::None;
  forgetKeptSeat();
  tellOnMenu("Could not rejoin the match: " + message);
}

// Found by the signed-in identity: this device keeps no seat of its own (another device, or the
// file lost). The identity takes it back, so there is no ticket.
void Multiplayer::onSeatWaiting(const std::string& room, int seat) {
  if (!keptRoom_.empty() || return_ != Return::None) return;
  keptRoom_ = room;
  keptTicket_.clear();
  keptName_.clear();
  keptSlot_ = seat;
  saveKeptSeat();
}

bool Multiplayer::seatedElsewhere(int code) {
  if (code != static_cast<int>(wire::ErrorCode::SeatedElsewhere)) return false;
  FermaRicercaGiocatori();
  tellOnMenu(canRejoin() ? "Your match is still on: press \"Rejoin match\" to go back to your seat"
                         : "You are playing a match on another device: finish it there first");
  return true;
}

void Multiplayer::onSeatKept() {
  const KeptSeat& seat = net()->keptSeat();
  // Given again on coming back: the name stays the one the others knew.
  if (seat.room != keptRoom_ || keptName_.empty()) keptName_ = seat.nickname;
  keptRoom_ = seat.room;
  keptTicket_ = seat.ticket;
  keptSlot_ = seat.seat;
  saveKeptSeat();
}

// Sent before the player's objects go: its avatar still says where the bot takes over.
void Multiplayer::onSeatHeld(int playerNumber) {
  for (int slot = 1; slot <= 4; ++slot) {
    if (seatOf(slot) != playerNumber || slot == NumGiocatore) continue;
    StandIn& s = standIns_[Slot(slot).index()];
    s = StandIn{};
    s.held = true;
    const NetPlayer* p = net()->player(static_cast<std::uint32_t>(playerNumber));
    s.name = p ? p->nickname : std::string();
    if (const Ref<SceneObject>& avatar = avatarOf(slot)) {
      s.at = avatar->transform().position();
      s.facing = avatar->transform().rotation();
    }
    Bot[Slot(slot)] = true;
    if (const Ref<UIText>& label = NomiPgT[Slot(slot).index()]) label->text = s.name + kStandInMark;
  }
}

void Multiplayer::onSeatLost(int playerNumber) {
  for (int slot = 1; slot <= 4; ++slot)
    if (seatOf(slot) == playerNumber && seatHeld(slot)) standInGone(slot);
}

// The seat's own player again: the bot stays until the player's avatar is here.
void Multiplayer::onPlayerEntered(const NetPlayer& player) {
  for (int slot = 1; slot <= 4; ++slot) {
    StandIn& s = standIns_[Slot(slot).index()];
    if (seatOf(slot) != static_cast<int>(player.number) || !s.held) continue;
    s.held = false;
    s.returning = true;
    Bot[Slot(slot)] = false;
    if (const Ref<UIText>& label = NomiPgT[Slot(slot).index()]) label->text = player.nickname;
  }
}

// The wait ran out: the bot goes and the seat is a leaver's, as after any lost player.
void Multiplayer::standInGone(int slot) {
  StandIn& s = standIns_[Slot(slot).index()];
  if (matchOwner())
    if (SceneObject* bot = seatAvatar(slot, true); bot && bot->parent()) scene().remove(*bot->parent());
  Bot[Slot(slot)] = false;
  if (const Ref<UIText>& label = NomiPgT[Slot(slot).index()]) label->text = s.name;
  Pga[Slot(slot)].reset();
  Pgb[Slot(slot)].reset();
  s = StandIn{};
}

SceneObject* Multiplayer::seatAvatar(int slot, bool bot) const {
  for (SceneObject* avatar : scene().findAllWithTag(match::slotName("Pg", slot)))
    if (isBot(*avatar) == bot) return avatar;
  return nullptr;
}

// Every frame: the owner brings the bots of held seats (a new owner too, for the old one's seat),
// every client follows them, and a returning player's avatar takes over from its bot.
void Multiplayer::followStandIns() {
  if (return_ == Return::Joined && ownerPhase_ >= 0) resumeMatch(static_cast<Phase>(ownerPhase_));
  if (return_ == Return::Placing) returnToSeat();
  if (phase() == Phase::Menu || phase() == Phase::Search || !net()->inRoom()) return;
  refreshKeptSeat();
  // Back under the name the others knew, whatever a fresh start's sign-in drew meanwhile.
  if (rejoined_ && !keptName_.empty() && (NomePg != keptName_ || net()->nickname() != keptName_)) {
    NomePg = keptName_;
    net()->setNickname(keptName_);
  }
  for (int slot = 1; slot <= 4; ++slot) {
    StandIn& s = standIns_[Slot(slot).index()];
    if (s.held) standInFor(slot);
    if (!s.returning) continue;
    SceneObject* player = seatAvatar(slot, false);
    if (!player) continue;
    // Untagged at once, so that the seat's name label and lookups find the player, not the bot,
    // while the owner's removal is on its way.
    if (SceneObject* bot = seatAvatar(slot, true)) {
      bot->setTag("");
      if (matchOwner() && bot->parent()) scene().remove(*bot->parent());
    }
    Pga[Slot(slot)] = player;
    Pgb[Slot(slot)] = player->parent();
    s = StandIn{};
  }
}

void Multiplayer::standInFor(int slot) {
  StandIn& s = standIns_[Slot(slot).index()];
  SceneObject* bot = seatAvatar(slot, true);
  // Once the match's end has cleared the other seats, no bot comes.
  bool othersSeated = false;
  for (int other = 1; other <= 4; ++other) othersSeated = othersSeated || (other != slot && avatarOf(other));
  if (!bot && matchOwner() && othersSeated) {
    net()->spawn(match::slotName("Bot", slot), s.at, s.facing);
    bot = seatAvatar(slot, true);
  }
  if (!bot) return;
  Pga[Slot(slot)] = bot;
  Pgb[Slot(slot)] = bot->parent();
  labelStandIn(slot, *bot);
  if (!s.settled && matchOwner()) settleStandIn(slot, *bot);
  s.settled = true;
}

// Where the phase keeps the seat's avatar: held on its seat or spawn point, or free in play.
void Multiplayer::settleStandIn(int slot, SceneObject& avatar) {
  auto* body = avatar.get<RigidBody>();
  switch (phase()) {
    case Phase::Countdown:
      moveToSpawn(slot);
      if (body) body->setKinematic(true);
      break;
    case Phase::Play:
      if (body) body->setKinematic(isOut(slot));
      if (isOut(slot)) parkOnSeat(slot);
      break;
    case Phase::Results:
    case Phase::MatchEnd:
      if (body) body->setKinematic(true);
      parkOnSeat(slot);
      break;
    default:
      parkOnSeat(slot);
  }
}

// "NAME (bot)" over its head, after the slot's shape, as on the score boxes.
void Multiplayer::labelStandIn(int slot, SceneObject& avatar) {
  const std::string& name = standIns_[Slot(slot).index()].name;
  SceneObject* label = nullptr;
  for (const Ref<SceneObject>& child : avatar.children())
    if (child && child->name() == "Nome") label = child.get();
  auto* text = label ? label->get<TextMesh>() : nullptr;
  if (!text) return;
  const std::size_t space = text->text.find(' ');
  const std::string shape = space == std::string::npos ? std::string() : text->text.substr(0, space + 1);
  text->text = shape + name + kStandInMark;
}

// In the room again under its own number: the match as it stands comes with the owner's next tick.
void Multiplayer::joinedKeptSeat() {
  return_ = Return::Joined;
  rejoined_ = true;
  ownerPhase_ = -1;
  Pg = {};
  Pg[Slot(keptSlot_)] = static_cast<int>(net()->localPlayer().number);
  NumGiocatore = keptSlot_;
  net()->setAutomaticallySyncScene(true);
  if (SceneObject* events = scene().find("EventSystem(Clone)")) scene().remove(*events);
}

// The other seats from their avatars: a player's belongs to its owner, a bot's seat is a bot's.
void Multiplayer::findSeats() {
  for (int slot = 1; slot <= 4; ++slot) {
    if (slot == keptSlot_) continue;
    SceneObject* player = seatAvatar(slot, false);
    SceneObject* bot = seatAvatar(slot, true);
    const NetworkView* view = player ? player->get<NetworkView>() : nullptr;
    Pg[Slot(slot)] = view ? static_cast<int>(view->ownerNumber()) : 0;
    Bot[Slot(slot)] = !player && bot;
    if (Bot[Slot(slot)]) NomiPgT[Slot(slot).index()]->text = match::slotName("Bot", slot);
  }
  lookUpAvatars();
}

// The phase's entry steps, as they ran on every other client, then the player's own avatar.
void Multiplayer::resumeMatch(Phase at) {
  findSeats();
  auto* rig = GraficaMenu.CameraUI->get<AnimationController>();
  rig->setBool("GiocatoriTrovati", true);
  match::setActive(GraficaMenu.FxMenu, false);
  return_ = Return::Placing;
  switch (at) {
    case Phase::Menu:
    case Phase::Search:
    case Phase::Seated:
      PartitaIniziata = true;
      break;
    case Phase::Draw:
      rig->setBool("SelezioneLivello", true);
      SelezioneLivello = true;
      drawTimer_ = state_.TempoSelLivello;
      TempoAttuale = 0.0f;
      break;
    case Phase::Countdown:
    case Phase::Play: {
      const MatchState owners = state_;
      startCountdown();
      state_ = owners;  // the countdown's own start value is the owner's to give
      if (at == Phase::Play) startPlay();
      state_ = owners;
      break;
    }
    case Phase::Results:
    case Phase::MatchEnd:
      RoundFinito();
      if (at == Phase::MatchEnd) {
        CalcoloPunti = false;
        PartitaFinita = true;
        rig->setBool("PartitaFinita", true);
      }
      break;
  }
}

// Once the bot is gone from every copy but the owner's, the avatar takes its place and goes on.
void Multiplayer::returnToSeat() {
  const int slot = keptSlot_;
  SceneObject* bot = seatAvatar(slot, true);
  const Ref<SceneObject>& seat = seatObject(slot);
  const Vec3 at = bot ? bot->transform().position() : seat ? seat->transform().position() : Vec3(0.0f);
  const Quat facing = bot ? bot->transform().rotation() : object().transform().rotation();
  SceneObject* carrier = net()->spawn("Pg" + std::to_string(slot) + std::to_string(Skin.SkinSel), at, facing);
  return_ = Return::None;
  if (!carrier) return;
  SceneObject* avatar = nullptr;
  for (SceneObject* a : scene().findAllWithTag(match::slotName("Pg", slot)))
    if (a->parent() == carrier) avatar = a;
  if (!avatar) return;
  Pga[Slot(slot)] = avatar;
  Pgb[Slot(slot)] = carrier;
  standIns_[Slot(slot).index()].returning = true;  // the bot here goes too
  avatar->transform().setPosition(at);
  avatar->transform().setRotation(facing);
  auto* body = avatar->get<RigidBody>();
  switch (phase()) {
    case Phase::Seated:
    case Phase::Draw:
      parkOnSeat(slot);
      break;
    case Phase::Countdown:
      moveToSpawn(slot);
      if (body) body->setKinematic(true);
      if (auto* camera = carrier->getInChildren<Camera>()) camera->setEnabled(true);
      break;
    case Phase::Play:
      if (auto* camera = carrier->getInChildren<Camera>()) camera->setEnabled(true);
      if (isOut(slot)) break;
      if (body) body->setKinematic(false);
      avatarControls->release(*this, slot, *avatar);
      break;
    default:
      if (body) body->setKinematic(true);
      parkOnSeat(slot);
  }
}

}  // namespace party
