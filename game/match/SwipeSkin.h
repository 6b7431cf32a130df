#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace party {

class Multiplayer;

// Browses the skin gallery by swiping: one figure per DistanzaDrag of travel, at most one per
// frame, while the gallery's touch area is pressed by exactly one finger.
class SwipeSkin : public Component {
 public:
  Ref<Multiplayer> ManagerScript;
  bool Pressione = false;
  float PercDistanzaDrag = 0.0f;  // percent of the screen height
  Ref<AudioSource> SuonoBottone;
  Vec3 PrimoTocco{0.0f};
  Vec3 ToccoAttuale{0.0f};
  float DistanzaDrag = 0.0f;  // pixels

  void OnCreate() override;
  void OnFrame() override;

  void Tocco() { Pressione = true; }
  void NonTocco() { Pressione = false; }

 private:
  void Trascina(const Vec3& tocco);
};

}  // namespace party
