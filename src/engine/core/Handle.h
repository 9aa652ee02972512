#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Object;

// Untyped part of a handle: a slot in the object registry and the generation the slot had when
// the handle was made. A destroyed object frees its slot and bumps the generation, so every
// handle to it turns null — the "destroyed equals null" rule.
class HandleBase {
 public:
  constexpr HandleBase() = default;
  explicit HandleBase(const Object* object);

  [[nodiscard]] Object* GetObject() const;
  [[nodiscard]] bool IsNull() const { return GetObject() == nullptr; }
  [[nodiscard]] uint32_t index() const { return index_; }
  [[nodiscard]] uint32_t generation() const { return generation_; }
  void Reset() { index_ = 0, generation_ = 0; }

  friend bool operator==(const HandleBase& a, const HandleBase& b) {
    // Two dead handles are equal (both are null), whatever slot they once pointed at.
    return a.GetObject() == b.GetObject();
  }

 protected:
  uint32_t index_ = 0;  // 0 is the null slot
  uint32_t generation_ = 0;
};

// A reference to an object or component that does not own it and never dangles.
template <class T>
class Handle : public HandleBase {
 public:
  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  Handle(const T* object) : HandleBase(object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : HandleBase(other) {}

  [[nodiscard]] T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Handle& h, std::nullptr_t) { return h.Get() == nullptr; }
  friend bool operator==(const Handle& a, const Handle& b) {
    return static_cast<const HandleBase&>(a) == static_cast<const HandleBase&>(b);
  }
  friend bool operator==(const Handle& h, const T* p) { return h.Get() == p; }

  // A handle to another type of the same object, null if the object is not a U.
  template <class U>
  [[nodiscard]] Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(Get()));
  }
};

}  // namespace engine
