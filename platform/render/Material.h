#pragma once
#include <memory>
#include <string>

#include "platform/render/Color.h"

namespace party {

// A look shared by reference: renderers hold the same object, so game code can ask which
// material a renderer shows by comparing pointers.
struct Material {
  std::string name;
  Color color = colors::white;
  bool lit = true;  // false: the colour as is, without light or shadow
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color color, bool lit = true) {
  return std::make_shared<Material>(Material{std::move(name), color, lit});
}

}  // namespace party
