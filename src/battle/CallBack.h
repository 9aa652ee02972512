#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"

// A listener of the event centre: something to call with the event's arguments, and an identity
// so that the same listener can be removed again (an object and one of its methods, a free
// function, or a function with an explicit key).
template <class... Args>
class CallBack {
 public:
  CallBack() = default;

  template <class C>
  CallBack(C* object, void (C::*method)(Args...))
      : fn_([object, method](Args... a) { (object->*method)(a...); }), target_(object) {
    static_assert(sizeof(method) <= sizeof(methodKey_));
    std::memcpy(methodKey_.data(), &method, sizeof(method));
  }

  CallBack(void (*function)(Args...)) : fn_(function), target_(reinterpret_cast<const void*>(function)) {}

  // A function object; `identity` says which listener it is (usually the registering object).
  CallBack(std::function<void(Args...)> function, const void* identity, int slot = 0)
      : fn_(std::move(function)), target_(identity) {
    std::memcpy(methodKey_.data(), &slot, sizeof(slot));
  }

  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  [[nodiscard]] explicit operator bool() const { return static_cast<bool>(fn_); }

  friend bool operator==(const CallBack& a, const CallBack& b) {
    return a.target_ == b.target_ && a.methodKey_ == b.methodKey_;
  }

 private:
  std::function<void(Args...)> fn_;
  const void* target_ = nullptr;
  std::array<unsigned char, 32> methodKey_{};
};

namespace callback_detail {
template <class T>
std::string ArgName() {
  if constexpr (std::is_same_v<T, int>) return "int";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, bool>) return "bool";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else return engine::TypeNameOf(typeid(T));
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
