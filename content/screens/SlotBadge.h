#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIImage.h"

namespace party::content {

// The slot's shape as an interface image.
UIImage::Shape slotImageShape(int slot);

// An element showing the slot's shape, in the given colour.
UIImage& slotBadge(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, float size,
                   int slot, Color color);

}  // namespace party::content
