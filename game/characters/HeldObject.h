#pragma once
#include <array>

namespace party {

// An object that avatars hold, such as the crown or the bomb: four holder flags by slot
// (index slot - 1). Bots read it to know whether they are the holder.
class HeldObject {
 public:
  virtual const std::array<bool, 4>& holderFlags() const = 0;

 protected:
  ~HeldObject() = default;
};

}  // namespace party
