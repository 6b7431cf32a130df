#include "content/objects/SlotMarks.h"

#include "platform/render/MeshRenderer.h"

namespace party::content {

void SlotMarks::OnFrame() {
  if (!look) return;
  for (std::size_t k = 0; k < 4; ++k)
    if (marks[k]) marks[k]->setActive(look->material == colours[k]);
}

}  // namespace party::content
