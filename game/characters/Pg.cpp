/*
 * Turns what an avatar touches into calls on the match controller, which is looked up once at
 * creation. Solid contacts lead to hexagon, drop or fall; triggers lead to paint, to fall, or
 * straight to a report of an explosion or an arrival. The slot read from the avatar's tag decides
 * whose score or fall flag is meant, and slot 0 reports nothing. Camera, joystick, price text and
 * the sounds of tiles and drops are kept for the local player's avatar, while the fall sound plays
 * for whichever avatar fell.
 */
#include "game/characters/Pg.h"

#include <cmath>
#include <string_view>
#include <unordered_map>

#include "game/characters/NomePg.h"
#include "game/characters/PgBreakable.h"
#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIImage.h"

namespace party {

namespace {

// Signed points by the item's whole object name, "(Clone)" included, so "Gemma" alone would not be
// found.
const std::unordered_map<std::string_view, int>& dropPrices() {
  static const std::unordered_map<std::string_view, int> kPrices{
      {"Teschio(Clone)", -15}, {"Dinamite(Clone)", -5},   {"Caramella(Clone)", 2}, {"Moneta(Clone)", 4},
      {"Orologio(Clone)", 8},  {"SaccaSoldi(Clone)", 12}, {"Trofeo(Clone)", 15},   {"Gemma(Clone)", 20}};
  return kPrices;
}

// Camera masks as the local avatar reaches each lower floor: layers 10, then 9, then 8 hidden.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kFloorMasks{
    {{"Esa2", -1025}, {"Esa3", -1537}, {"Esa4", -1793}}};

bool isHexagonTag(std::string_view tag) {
  return tag == "Esa1" || tag == "Esa2" || tag == "Esa3" || tag == "Esa4";
}

Ref<AudioSource> soundNamed(Scene& scene, std::string_view name) {
  SceneObject* o = scene.find(name);
  return o ? o->get<AudioSource>() : nullptr;
}

// Sounds are optional: soundNamed gives an empty ref when the scene lacks the object, and the call
// then does nothing.
void play(const Ref<AudioSource>& sound) {
  if (sound) sound->play();
}

}  // namespace

// The manager is looked up before the rest because the nickname at the end comes from it.
void Pg::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
  SuonoColorazioneCasella = soundNamed(scene(), "SuonoColoraCasella");
  SuonoPositivo = soundNamed(scene(), "SuonoDropPositivo");
  SuonoNegativo = soundNamed(scene(), "SuonoDropNegativo");
  SuonoCaduta = soundNamed(scene(), "SuonoCaduta");
  if (NetClient* net = app().find<NetClient>(); net && ManagerScript) net->setNickname(ManagerScript->playerName());
}

int Pg::slot() const {
  const std::string& tag = object().tag();
  // The length is tested first, so tag[2] exists when it is read. "Pg3" gives '3' - '0' = 3, while
  // "Pg5" and "Pg12" give 0.
  if (tag.size() != 3 || tag.compare(0, 2, "Pg") != 0 || tag[2] < '1' || tag[2] > '4') return 0;
  return tag[2] - '0';
}

bool Pg::isLocal() const {
  // The test against 0 keeps an avatar without a slot from counting as local while NumGiocatore is
  // 0.
  return ManagerScript && slot() != 0 && slot() == ManagerScript->seats().NumGiocatore;
}

const MaterialPtr& Pg::colour(int s) const {
  check(s >= 1 && s <= 4, "slot out of 1..4");
  // The array holds pointers to the members, so the reference returned stays valid after the array
  // is gone.
  const std::array<const MaterialPtr*, 4> cols{&MinigiocoCol.Col1, &MinigiocoCol.Col2, &MinigiocoCol.Col3,
                                               &MinigiocoCol.Col4};
  return *cols[static_cast<std::size_t>(s - 1)];
}

// The slot's name text, once the draw countdown falls below 8 s.
void Pg::OnAfterFrame() {
  if (NomiAssegnati || !ManagerScript || ManagerScript->state().TempoSelLivello >= 8.0f) return;
  const int s = slot();
  // Slot 0 is ruled out before it is used as an index, and a bot's label is left alone.
  if (s != 0 && !ManagerScript->seats().Bot[Slot(s)])
    if (const auto& text = ManagerScript->interface().NomiPgT[static_cast<std::size_t>(s - 1)])
      if (auto* nome = text->object().get<NomePg>()) nome->VisNome();
  // Set even when no label was written, so the lookup runs once; NomePg itself follows later
  // nickname changes.
  NomiAssegnati = true;
}

void Pg::OnContactBegin(const Contact& contact) {
  SceneObject* other = contact.object.get();
  if (!other || !ManagerScript) return;
  if (isHexagonTag(contact.tag))
    hexagon(*other);
  else if (contact.tag == "Drop")
    drop(*other);
  else if (contact.tag == "CollisoreCaduta")
    fall(*other);
}

void Pg::OnTriggerEnter(Collider& other) {
  if (!ManagerScript) return;
  SceneObject& o = other.object();
  const std::string& tag = o.tag();
  if (tag == "Cubo") {
    paint(o);
  } else if (tag == "CollisoreCaduta") {
    // A fall volume may be built solid or as a trigger; either way the avatar fell.
    fall(o);
  } else if (tag == "Esplosione") {
    // An explosion puts the slot out without the fall sound, the level's fall hooks or the
    // joystick change that fall() brings.
    if (const int s = slot()) ManagerScript->slotFalls(s);
  } else if (tag == "Arrivo") {
    if (const int s = slot()) ManagerScript->slotArrives(s);
  }
}

void Pg::hexagon(SceneObject& tile) {
  auto* breakable = tile.get<PgBreakable>();
  if (!breakable) return;
  // Must come before breakingSound(), which it sets. It runs for bots and remote avatars too; what
  // follows is for the local one.
  breakable->Distruzione();
  if (!isLocal()) return;
  if (AudioSource* sound = breakable->breakingSound()) sound->play();
  Renderer* renderer = app().find<Renderer>();
  Camera* camera = renderer ? renderer->mainCamera() : nullptr;
  if (!camera) return;
  // "Esa1" has no entry, so the top floor leaves the mask as it is. "Esa3" sets -1537, every bit
  // but 10 and 9 (1024 + 512).
  for (const auto& [tag, mask] : kFloorMasks)
    if (tile.tag() == tag) camera->cullingMask = mask;
}

void Pg::drop(SceneObject& item) {
  if (auto it = dropPrices().find(item.name()); it != dropPrices().end()) PrezzoOggetto = it->second;
  if (const int s = slot()) ManagerScript->slotTakesDrop(s, PrezzoOggetto);
  if (isLocal() && PrezzoOggetto != 0) showPrice();
  // Removed last, since its name is read above, and removed even when the avatar has no slot.
  scene().remove(item);
}

void Pg::showPrice() {
  const bool gain = PrezzoOggetto >= 1;
  const auto& text =
      gain ? ManagerScript->levelParts().Livello3.NumeroPositivo : ManagerScript->levelParts().Livello3.NumeroNegativo;
  TestoDrop = text.spawn(object().transform().position(), eulerDegrees(45, 0, 0));
  // A negative number brings its own sign, so the plus is added for gains alone: 20 shows as
  // "+20", -5 as "-5".
  if (TestoDrop)
    if (auto* mesh = TestoDrop->getInChildren<TextMesh>())
      mesh->text = (gain ? "+" : "") + std::to_string(PrezzoOggetto);
  play(gain ? SuonoPositivo : SuonoNegativo);
}

// Works in three widening conditions: sound and fallSeen for whichever avatar fell, fellOff for
// one with a slot, and the view and joystick for the local one. The level hooks are skipped when
// no rules are set.
void Pg::fall(const SceneObject& volume) {
  play(SuonoCaduta);
  LevelRules* level = ManagerScript->rules();
  if (level) level->fallSeen(*ManagerScript, volume.transform().position());
  if (slot() == 0) return;
  ManagerScript->fellOff(slot());
  if (!isLocal()) return;
  if (level) level->localFall(*ManagerScript);
  if (SceneObject* stick = scene().find("Joystick"))
    if (auto* image = stick->get<UIImage>()) image->setEnabled(false);
}

// A tile takes the slot's colour; the match owner moves the points from its previous colour.
void Pg::paint(SceneObject& tile) {
  const int n = slot();
  MeshRenderer* look = tile.getInChildren<MeshRenderer>();
  // A tile that already has the slot's colour stops here, so crossing it again scores nothing.
  if (n == 0 || !look || look->material == colour(n)) return;
  ManagerScript->slotScores(n, 1);
  // If slot 1 takes a tile from slot 2, slot 1 gains a point and slot 2 loses one; a neutral tile
  // matches no slot and costs nobody. An unset colour is skipped so that it cannot match a tile
  // without a material.
  for (int m = 1; m <= 4; ++m)
    if (m != n && colour(m) && look->material == colour(m)) ManagerScript->slotScores(m, -1);
  Fx[static_cast<std::size_t>(n - 1)].spawn(tile.transform().position() + Vec3(0, 0.1f, 0),
                                            tile.transform().rotation());
  if (isLocal()) play(SuonoColorazioneCasella);
  // Changed last, because the loop above finds the previous owner by the old material.
  look->material = colour(n);
}

}  // namespace party
