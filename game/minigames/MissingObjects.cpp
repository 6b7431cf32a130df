/*
 * Puts a lost crown or bomb back into play. Each replace function returns at once while its
 * reference is set; otherwise the owner spawns a shared object, and each client looks for the copy
 * by name, then binds and places it.
 */
#include "game/minigames/MissingObjects.h"

#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Corona.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {

constexpr Vec3 kCrownSpot{12.5f, 1.0f, 12.5f};
constexpr Vec3 kOnHead{0.0f, 2.2f, 0.0f};
constexpr float kFuse = 15.0f;

}  // namespace

void bindCrown(Multiplayer& m, Level0Parts& lv) {
  lv.Corona = m.scene().find("Corona(Clone)");
  if (!lv.Corona) return;
  lv.CoronaScript = lv.Corona->get<Corona>();
  lv.CoronaScript->AssegnaPg();
  lv.Corona->setParent(m.interface().Livelli[0].get(), true);
  lv.Corona->transform().localPosition = kCrownSpot;
}

void replaceMissingCrown(Multiplayer& m, Level0Parts& lv) {
  if (lv.Corona) return;
  if (m.matchOwner()) m.spawnShared("Corona", m.object().transform().position(), eulerDegrees(0.0f, -180.0f, 0.0f));
  // Elsewhere the copy may not have arrived yet: the next step looks again.
  bindCrown(m, lv);
}

void replaceMissingBomb(Multiplayer& m, Level4Parts& lv, MatchState& state) {
  if (lv.Bomba) return;
  if (m.matchOwner()) m.spawnShared("Bomba", m.object().transform().position(), m.object().transform().rotation());
  // Set on each call that finds no bomb bound, so the fuse stays at 15 until a copy is found and
  // runs down only from there.
  state.TempoLivello = kFuse;
  lv.Bomba = m.scene().find("Bomba(Clone)");
  lv.BombaScript = lv.Bomba ? lv.Bomba->get<Bomba>() : nullptr;
  if (!lv.BombaScript) return;
  m.AssegnazioneNuovaBomba();
  const int k = state.Livello4.PgBomba;
  // PgBomba counts from 0 and avatarOf from 1: a value of 2 means avatar 3 and flag 2 in BombaPg.
  // Values outside 0 to 3 name no holder.
  if (k < 0 || k > 3 || !m.avatarOf(k + 1)) return;
  lv.Bomba->setParent(m.avatarOf(k + 1).get(), true);
  lv.Bomba->transform().localPosition = kOnHead;
  if (m.matchOwner()) lv.BombaScript->BombaPg[static_cast<std::size_t>(k)] = true;
}

}  // namespace party
