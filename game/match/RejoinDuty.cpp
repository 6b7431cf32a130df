#include <chrono>

#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/RejoinDuty.h"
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
constexpr std::int64_t kRejoinRetrySeconds = 2;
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

void RejoinDuty::loadKeptSeat() {
  std::int64_t saved = 0;
  const auto seat = store(m_.app()).load(unixNow(), kKeptSeatSeconds, &saved);
  keptRoom_ = seat ? seat->room : std::string();
  keptTicket_ = seat ? seat->ticket : std::string();
  keptName_ = seat ? seat->nickname : std::string();
  keptSlot_ = seat ? seat->seat : 0;
  keptSaved_ = saved;
}

// The file says when this game was last alive in its match: the server's wait starts about then.
void RejoinDuty::refreshKeptSeat() {
  if (!keptRoom_.empty() && unixNow() - keptSaved_ >= kKeptSeatRefreshSeconds) saveKeptSeat();
}

void RejoinDuty::saveKeptSeat() {
  keptSaved_ = unixNow();
  if (!store(m_.app()).save(KeptSeat{keptRoom_, keptTicket_, keptSlot_, keptName_}, keptSaved_))
    m_.app().log().info("the seat could not be kept in the data folder");
}

void RejoinDuty::forgetKeptSeat() {
  keptRoom_.clear();
  keptTicket_.clear();
  keptName_.clear();
  keptSlot_ = 0;
  standIns_ = {};
  rejoined_ = false;
  store(m_.app()).clear();
}

bool RejoinDuty::rejoinPending() const {
  return canRejoin() || return_ != Return::None || retryAt_ != 0;
}

// The line dropped in a match: back to the menu, the seat still ours to ask for.
void RejoinDuty::lineDroppedInMatch() {
  const KeptSeat seat{keptRoom_, keptTicket_, keptSlot_, keptName_};
  m_.leaveMatch();
  keptRoom_ = seat.room, keptTicket_ = seat.ticket, keptSlot_ = seat.seat, keptName_ = seat.nickname;
  saveKeptSeat();
}

bool RejoinDuty::canRejoin() const {
  return !keptRoom_.empty() && return_ == Return::None && retryAt_ == 0 &&
         unixNow() - keptSaved_ <= kKeptSeatSeconds;
}

void RejoinDuty::rejoinMatch() {
  if (!canRejoin()) return;
  NetClient& n = *m_.net();
  if (!n.isConnected()) {
    (void)n.connect();  // onConnectedToMaster asks again
    return;
  }
  if (n.rejoinRoom(KeptSeat{keptRoom_, keptTicket_, keptSlot_, keptName_}) == NetStatus::Sent) return_ = Return::Asked;
}

void RejoinDuty::tellOnMenu(const std::string& text) {
  if (const Ref<SceneObject>& notice = m_.GraficaMenu.ErroreConnessione) {
    notice->setActive(true);
    if (auto* t = notice->getInChildren<UIText>()) t->text = text;
  }
}

void RejoinDuty::onRejoinFailed(int code, const std::string& message) {
  return_ = Return::None;
  // A game started again at once after a crash is back before the server has seen its old line
  // go: the seat is still ours, and is free once it has.
  if (code == static_cast<int>(wire::ErrorCode::SeatedElsewhere) && !keptRoom_.empty()) {
    m_.app().log().info("the seat is still held by the game that lost its line: asking again");
    retryAt_ = unixNow() + kRejoinRetrySeconds;
    tellOnMenu("Your last game still holds your seat: going back to it in a moment");
    return;
  }
  m_.app().log().info("no way back to the match: {}", message);
  forgetKeptSeat();
  tellOnMenu("Could not rejoin the match: " + message);
}

// Found by the signed-in identity: this device keeps no seat of its own (another device, or the
// file lost). The identity takes it back, so there is no ticket.
void RejoinDuty::onSeatWaiting(const std::string& room, int seat) {
  if (!keptRoom_.empty() || return_ != Return::None) return;
  keptRoom_ = room;
  keptTicket_.clear();
  keptName_.clear();
  keptSlot_ = seat;
  saveKeptSeat();
}

bool RejoinDuty::seatedElsewhere(int code) {
  if (code != static_cast<int>(wire::ErrorCode::SeatedElsewhere)) return false;
  m_.FermaRicercaGiocatori();
  tellOnMenu(canRejoin() ? "Your match is still on: press \"Rejoin match\" to go back to your seat"
                         : "You are playing a match on another device: finish it there first");
  return true;
}

void RejoinDuty::onSeatKept() {
  const KeptSeat& seat = m_.net()->keptSeat();
  // Given again on coming back: the name stays the one the others knew.
  if (seat.room != keptRoom_ || keptName_.empty()) keptName_ = seat.nickname;
  keptRoom_ = seat.room;
  keptTicket_ = seat.ticket;
  keptSlot_ = seat.seat;
  saveKeptSeat();
}

// Sent before the player's objects go: its avatar still says where the bot takes over.
void RejoinDuty::onSeatHeld(int playerNumber) {
  for (int slot = 1; slot <= 4; ++slot) {
    if (m_.seatOf(slot) != playerNumber || slot == m_.NumGiocatore) continue;
    StandIn& s = standIns_[Slot(slot).index()];
    s = StandIn{};
    s.held = true;
    const NetPlayer* p = m_.net()->player(static_cast<std::uint32_t>(playerNumber));
    s.name = p ? p->nickname : std::string();
    if (const Ref<SceneObject>& avatar = m_.avatarOf(slot)) {
      s.at = avatar->transform().position();
      s.facing = avatar->transform().rotation();
    }
    m_.Bot[Slot(slot)] = true;
    if (const Ref<UIText>& label = m_.NomiPgT[Slot(slot).index()]) label->text = s.name + kStandInMark;
  }
}

void RejoinDuty::onSeatLost(int playerNumber) {
  for (int slot = 1; slot <= 4; ++slot)
    if (m_.seatOf(slot) == playerNumber && seatHeld(slot)) standInGone(slot);
}

// The seat's own player again: the bot stays until the player's avatar is here.
void RejoinDuty::onPlayerEntered(const NetPlayer& player) {
  for (int slot = 1; slot <= 4; ++slot) {
    StandIn& s = standIns_[Slot(slot).index()];
    if (m_.seatOf(slot) != static_cast<int>(player.number) || !s.held) continue;
    s.held = false;
    s.returning = true;
    m_.Bot[Slot(slot)] = false;
    if (const Ref<UIText>& label = m_.NomiPgT[Slot(slot).index()]) label->text = player.nickname;
  }
}

// The wait ran out: the bot goes and the seat is a leaver's, as after any lost player.
void RejoinDuty::standInGone(int slot) {
  StandIn& s = standIns_[Slot(slot).index()];
  if (m_.matchOwner())
    if (SceneObject* bot = seatAvatar(slot, true); bot && bot->parent()) m_.scene().remove(*bot->parent());
  m_.Bot[Slot(slot)] = false;
  if (const Ref<UIText>& label = m_.NomiPgT[Slot(slot).index()]) label->text = s.name;
  m_.Pga[Slot(slot)].reset();
  m_.Pgb[Slot(slot)].reset();
  s = StandIn{};
}

SceneObject* RejoinDuty::seatAvatar(int slot, bool bot) const {
  for (SceneObject* avatar : m_.scene().findAllWithTag(match::slotName("Pg", slot)))
    if (isBot(*avatar) == bot) return avatar;
  return nullptr;
}

// Every frame: the owner brings the bots of held seats (a new owner too, for the old one's seat),
// every client follows them, and a returning player's avatar takes over from its bot.
void RejoinDuty::follow() {
  if (retryAt_ != 0 && unixNow() >= retryAt_) {
    retryAt_ = 0;
    if (m_.phase() == Multiplayer::Phase::Menu) rejoinMatch();
  }
  if (return_ == Return::Joined && ownerPhase_ >= 0) resumeMatch(ownerPhase_);
  if (return_ == Return::Placing) returnToSeat();
  if (m_.phase() == Multiplayer::Phase::Menu || m_.phase() == Multiplayer::Phase::Search || !m_.net()->inRoom()) return;
  refreshKeptSeat();
  // Back under the name the others knew, whatever a fresh start's sign-in drew meanwhile.
  if (rejoined_ && !keptName_.empty() && (m_.NomePg != keptName_ || m_.net()->nickname() != keptName_)) {
    m_.NomePg = keptName_;
    m_.net()->setNickname(keptName_);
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
      if (m_.matchOwner() && bot->parent()) m_.scene().remove(*bot->parent());
    }
    m_.Pga[Slot(slot)] = player;
    m_.Pgb[Slot(slot)] = player->parent();
    s = StandIn{};
  }
}

void RejoinDuty::standInFor(int slot) {
  StandIn& s = standIns_[Slot(slot).index()];
  SceneObject* bot = seatAvatar(slot, true);
  // Once the match's end has cleared the other seats, no bot comes.
  bool othersSeated = false;
  for (int other = 1; other <= 4; ++other) othersSeated = othersSeated || (other != slot && m_.avatarOf(other));
  if (!bot && m_.matchOwner() && othersSeated) {
    m_.net()->spawn(match::slotName("Bot", slot), s.at, s.facing);
    bot = seatAvatar(slot, true);
  }
  if (!bot) return;
  m_.Pga[Slot(slot)] = bot;
  m_.Pgb[Slot(slot)] = bot->parent();
  labelStandIn(slot, *bot);
  if (!s.settled && m_.matchOwner()) settleStandIn(slot, *bot);
  s.settled = true;
}

// Where the phase keeps the seat's avatar: held on its seat or spawn point, or free in play.
void RejoinDuty::settleStandIn(int slot, SceneObject& avatar) {
  auto* body = avatar.get<RigidBody>();
  switch (m_.phase()) {
    case Multiplayer::Phase::Countdown:
      m_.moveToSpawn(slot);
      if (body) body->setKinematic(true);
      break;
    case Multiplayer::Phase::Play:
      if (body) body->setKinematic(m_.isOut(slot));
      if (m_.isOut(slot)) m_.parkOnSeat(slot);
      break;
    case Multiplayer::Phase::Results:
    case Multiplayer::Phase::MatchEnd:
      if (body) body->setKinematic(true);
      m_.parkOnSeat(slot);
      break;
    default:
      m_.parkOnSeat(slot);
  }
}

// "NAME (bot)" over its head, after the slot's shape, as on the score boxes.
void RejoinDuty::labelStandIn(int slot, SceneObject& avatar) {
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

bool RejoinDuty::joinedIfAsked() {
  if (return_ != Return::Asked) return false;
  joinedKeptSeat();
  return true;
}

// In the room again under its own number: the match as it stands comes with the owner's next tick.
void RejoinDuty::joinedKeptSeat() {
  return_ = Return::Joined;
  rejoined_ = true;
  ownerPhase_ = -1;
  m_.Pg = {};
  m_.Pg[Slot(keptSlot_)] = static_cast<int>(m_.net()->localPlayer().number);
  m_.NumGiocatore = keptSlot_;
  m_.net()->setAutomaticallySyncScene(true);
  if (SceneObject* events = m_.scene().find("EventSystem(Clone)")) m_.scene().remove(*events);
}

// The other seats from their avatars: a player's belongs to its owner, a bot's seat is a bot's.
void RejoinDuty::findSeats() {
  for (int slot = 1; slot <= 4; ++slot) {
    if (slot == keptSlot_) continue;
    SceneObject* player = seatAvatar(slot, false);
    SceneObject* bot = seatAvatar(slot, true);
    const NetworkView* view = player ? player->get<NetworkView>() : nullptr;
    m_.Pg[Slot(slot)] = view ? static_cast<int>(view->ownerNumber()) : 0;
    m_.Bot[Slot(slot)] = !player && bot;
    if (m_.Bot[Slot(slot)]) m_.NomiPgT[Slot(slot).index()]->text = match::slotName("Bot", slot);
  }
  m_.lookUpAvatars();
}

// The phase's entry steps, as they ran on every other client, then the player's own avatar.
void RejoinDuty::resumeMatch(int phase) {
  const auto at = static_cast<Multiplayer::Phase>(phase);
  findSeats();
  auto* rig = m_.GraficaMenu.CameraUI->get<AnimationController>();
  rig->setBool("GiocatoriTrovati", true);
  match::setActive(m_.GraficaMenu.FxMenu, false);
  return_ = Return::Placing;
  switch (at) {
    case Multiplayer::Phase::Menu:
    case Multiplayer::Phase::Search:
    case Multiplayer::Phase::Seated:
      m_.PartitaIniziata = true;
      break;
    case Multiplayer::Phase::Draw:
      rig->setBool("SelezioneLivello", true);
      m_.SelezioneLivello = true;
      m_.drawTimer_ = m_.state_.TempoSelLivello;
      m_.TempoAttuale = 0.0f;
      break;
    case Multiplayer::Phase::Countdown:
    case Multiplayer::Phase::Play: {
      const MatchState owners = m_.state_;
      m_.startCountdown();
      m_.state_ = owners;  // the countdown's own start value is the owner's to give
      if (at == Multiplayer::Phase::Play) m_.startPlay();
      m_.state_ = owners;
      break;
    }
    case Multiplayer::Phase::Results:
    case Multiplayer::Phase::MatchEnd:
      m_.RoundFinito();
      if (at == Multiplayer::Phase::MatchEnd) {
        m_.CalcoloPunti = false;
        m_.PartitaFinita = true;
        rig->setBool("PartitaFinita", true);
      }
      break;
  }
}

// Once the bot is gone from every copy but the owner's, the avatar takes its place and goes on.
void RejoinDuty::returnToSeat() {
  const int slot = keptSlot_;
  SceneObject* bot = seatAvatar(slot, true);
  const Ref<SceneObject>& seat = m_.seatObject(slot);
  const Vec3 at = bot ? bot->transform().position() : seat ? seat->transform().position() : Vec3(0.0f);
  const Quat facing = bot ? bot->transform().rotation() : m_.object().transform().rotation();
  SceneObject* carrier = m_.net()->spawn("Pg" + std::to_string(slot) + std::to_string(m_.Skin.SkinSel), at, facing);
  return_ = Return::None;
  if (!carrier) return;
  SceneObject* avatar = nullptr;
  for (SceneObject* a : m_.scene().findAllWithTag(match::slotName("Pg", slot)))
    if (a->parent() == carrier) avatar = a;
  if (!avatar) return;
  m_.Pga[Slot(slot)] = avatar;
  m_.Pgb[Slot(slot)] = carrier;
  standIns_[Slot(slot).index()].returning = true;  // the bot here goes too
  avatar->transform().setPosition(at);
  avatar->transform().setRotation(facing);
  auto* body = avatar->get<RigidBody>();
  switch (m_.phase()) {
    case Multiplayer::Phase::Seated:
    case Multiplayer::Phase::Draw:
      m_.parkOnSeat(slot);
      break;
    case Multiplayer::Phase::Countdown:
      m_.moveToSpawn(slot);
      if (body) body->setKinematic(true);
      if (auto* camera = carrier->getInChildren<Camera>()) camera->setEnabled(true);
      break;
    case Multiplayer::Phase::Play:
      if (auto* camera = carrier->getInChildren<Camera>()) camera->setEnabled(true);
      if (m_.isOut(slot)) break;
      if (body) body->setKinematic(false);
      m_.avatarControls->release(m_, slot, *avatar);
      break;
    default:
      if (body) body->setKinematic(true);
      m_.parkOnSeat(slot);
  }
}

}  // namespace party
