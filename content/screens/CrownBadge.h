#pragma once
#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIImage.h"

namespace party::content {

// A gold crown on the corner of the crown holder's score box, shown while the box is: who holds
// the crown reads from the interface whatever the camera shows, and wherever the holder stands.
class CrownBadge : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<UIImage> box;        // the slot's score box
  Ref<SceneObject> crown;  // the drawing, a child of this object
  int slot = 0;

  void OnFrame() override;

  // The slot whose head the crown is on during play; 0 when nobody holds it.
  static int holder(const Multiplayer& match);
};

// The badge on the corner of the score box "Punt" + slot.
void buildCrownBadge(Multiplayer& match, SceneObject& scoreBox, int slot);

}  // namespace party::content
