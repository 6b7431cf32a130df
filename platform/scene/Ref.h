#pragma once
#include <type_traits>

#include "platform/scene/Registry.h"

namespace party {

// A generational handle to a scene object or a component: tests false once its target is removed,
// and dereferencing a dead one is a checked error.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) {  // NOLINT(google-explicit-constructor): a live pointer is a natural Ref
    if (target) {
      registry_ = &target->registry();
      handle_ = target->handle();
    }
  }

  T* get() const {
    if (!registry_) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(registry_->components.resolve(handle_));
    } else {
      return static_cast<T*>(registry_->objects.resolve(handle_));
    }
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    check(p != nullptr, "dereferencing a Ref whose target is gone");
    return *p;
  }
  Handle handle() const { return handle_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  const Registry* registry_ = nullptr;
  Handle handle_;
};

}  // namespace party
