/*
 * Two per-frame components that work through the parent avatar: one rewrites the label's text from
 * the owner's nickname, the other sets the label's height.
 */
#include "content/objects/NameLabel.h"

#include "content/art/Palette.h"
#include "platform/net/NetworkView.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

void NameLabel::OnFrame() {
  auto* label = object().get<TextMesh>();
  const SceneObject* avatar = object().parent();
  const auto* view = avatar ? avatar->get<NetworkView>() : nullptr;
  if (label && view) label->text = slotGlyph(slot) + (" " + view->ownerNickname());
}

void LabelOverHeadgear::OnFrame() {
  const SceneObject* avatar = object().parent();
  bool carrying = false;
  if (avatar)
    for (const Ref<SceneObject>& child : avatar->children())
      carrying = carrying || (child && (child->name() == "Corona(Clone)" || child->name() == "Bomba(Clone)"));
  // Written every frame in both directions, so the label comes down again once neither child is
  // there, or when there is no parent.
  object().transform().localPosition.y = carrying ? kOverHeadgear : kBare;
}

}  // namespace party::content
