#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// A listener of the event centre: something to call with the event's arguments, and an identity
// so that the same listener can be removed again (an object and one of its methods, a free
// function, or a function with an explicit key). When the object behind a listener is an engine
// object, the listener holds a handle to it and stops being called once the object is gone, even
// if nobody removed it.
template <class... Args>
class CallBack {
 public:
  CallBack() = default;

  template <class C>
  CallBack(C* object, void (C::*method)(Args...))
      : fn_([object, method](Args... a) { (object->*method)(a...); }), target_(object) {
    static_assert(sizeof(method) <= sizeof(methodKey_));
    std::memcpy(methodKey_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Object, C>) TrackOwner(object);
  }

  CallBack(void (*function)(Args...)) : fn_(function), target_(reinterpret_cast<const void*>(function)) {}

  // A function object; `identity` says which listener it is (usually the registering object).
  CallBack(std::function<void(Args...)> function, const void* identity, int slot = 0)
      : fn_(std::move(function)), target_(identity) {
    std::memcpy(methodKey_.data(), &slot, sizeof(slot));
  }
  // The same with an engine object as the identity: it is also the owner whose life the
  // listener follows.
  template <class O, std::enable_if_t<std::is_base_of_v<engine::Object, O>, int> = 0>
  CallBack(std::function<void(Args...)> function, const O* owner, int slot = 0)
      : CallBack(std::move(function), static_cast<const void*>(owner), slot) {
    TrackOwner(owner);
  }

  void operator()(Args... args) const {
    if (fn_ && OwnerAlive()) fn_(args...);
  }
  [[nodiscard]] explicit operator bool() const { return static_cast<bool>(fn_); }
  // False once the engine object the listener belongs to has been destroyed.
  [[nodiscard]] bool OwnerAlive() const { return !tracksOwner_ || owner_.GetObject() != nullptr; }

  friend bool operator==(const CallBack& a, const CallBack& b) {
    return a.target_ == b.target_ && a.methodKey_ == b.methodKey_;
  }

 private:
  void TrackOwner(const engine::Object* owner) {
    if (!owner) return;
    owner_ = engine::HandleBase(owner);
    tracksOwner_ = true;
  }

  std::function<void(Args...)> fn_;
  const void* target_ = nullptr;
  std::array<unsigned char, 32> methodKey_{};
  engine::HandleBase owner_;
  bool tracksOwner_ = false;
};

namespace callback_detail {
template <class T>
std::string ArgName() {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, int>) return "int";
  else if constexpr (std::is_same_v<D, float>) return "float";
  else if constexpr (std::is_same_v<D, bool>) return "bool";
  else if constexpr (std::is_same_v<D, double>) return "double";
  else if constexpr (std::is_same_v<D, std::string>) return "string";
  else return engine::TypeNameOf(typeid(D));
}
}  // namespace callback_detail

// "CallBack", "CallBack<int>", "CallBack<int, int>" — how the event centre's messages name a
// listener signature.
template <class... Args>
std::string CallBackSignatureName() {
  if constexpr (sizeof...(Args) == 0) {
    return "CallBack";
  } else {
    std::string s = "CallBack<";
    bool first = true;
    ((s += (first ? "" : ", ") + callback_detail::ArgName<Args>(), first = false), ...);
    return s + ">";
  }
}
