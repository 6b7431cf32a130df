/*
 * Switches off the object's own box collider on contact with one of the four avatar tags; nothing
 * here switches it on again.
 */
#include "game/minigames/DisabilitaCollider.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"

namespace party {

void DisabilitaCollider::OnContactBegin(const Contact& contact) {
  const std::string& tag = contact.tag;
  const bool avatar = tag == "Pg1" || tag == "Pg2" || tag == "Pg3" || tag == "Pg4";
  if (!avatar) return;
  if (auto* box = object().get<BoxCollider>()) box->setEnabled(false);
}

}  // namespace party
