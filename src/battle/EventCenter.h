#pragma once
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/CallBack.h"
#include "battle/EventTypeEnum.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Subsystem.h"

// Outcome of an event-centre operation: ok, or the error text (also written to the log).
struct EventResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

namespace event_detail {

// One argument of a broadcast whose types are not exactly the listeners' ones, in a form the
// listener side can convert from: `Broadcast(ShowTips, "text")` passes a const char* to a
// string listener, `Broadcast(AddScore, short(5))` a short to an int listener.
struct ArgValue {
  enum class Kind { Signed, Unsigned, Floating, Bool, Text, Other };
  Kind kind = Kind::Other;
  long long i = 0;
  unsigned long long u = 0;
  long double f = 0;
  bool b = false;
  std::string_view text;
  bool nullText = false;
  const void* exact = nullptr;
  const std::type_info* type = nullptr;
  std::string typeName;

  [[nodiscard]] std::string Describe() const;
};

template <class A>
ArgValue MakeArg(const A& a) {
  using D = std::remove_cvref_t<A>;
  ArgValue v;
  v.exact = &a;
  v.type = &typeid(D);
  v.typeName = callback_detail::ArgName<D>();
  if constexpr (std::is_same_v<D, bool>) {
    v.kind = ArgValue::Kind::Bool, v.b = a;
  } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
    v.kind = ArgValue::Kind::Signed, v.i = a;
  } else if constexpr (std::is_integral_v<D>) {
    v.kind = ArgValue::Kind::Unsigned, v.u = a;
  } else if constexpr (std::is_floating_point_v<D>) {
    v.kind = ArgValue::Kind::Floating, v.f = a;
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    v.kind = ArgValue::Kind::Text, v.typeName = "text";
    if (a) v.text = a;
    else v.nullText = true;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    v.kind = ArgValue::Kind::Text, v.text = a;
  }
  return v;
}

// The value a listener parameter of type D receives for `v`, when the conversion loses nothing
// that matters: integers must fit, a floating value must be whole to become an integer, a
// number never becomes text nor text a number.
template <class D>
std::optional<D> Convert(const ArgValue& v) {
  using K = ArgValue::Kind;
  if (v.type && *v.type == typeid(D)) {
    if constexpr (std::is_copy_constructible_v<D>) return *static_cast<const D*>(v.exact);
    else return std::nullopt;
  }
  if constexpr (std::is_same_v<D, bool>) {
    if (v.kind == K::Signed && (v.i == 0 || v.i == 1)) return v.i == 1;
    if (v.kind == K::Unsigned && v.u <= 1) return v.u == 1;
    return std::nullopt;
  } else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, wchar_t> || std::is_same_v<D, char8_t> ||
                       std::is_same_v<D, char16_t> || std::is_same_v<D, char32_t>) {
    return std::nullopt;  // characters only as themselves
  } else if constexpr (std::is_integral_v<D>) {
    switch (v.kind) {
      case K::Signed:
        if (std::in_range<D>(v.i)) return static_cast<D>(v.i);
        return std::nullopt;
      case K::Unsigned:
        if (std::in_range<D>(v.u)) return static_cast<D>(v.u);
        return std::nullopt;
      case K::Bool:
        return static_cast<D>(v.b ? 1 : 0);
      case K::Floating:
        if (!std::isfinite(v.f) || std::trunc(v.f) != v.f) return std::nullopt;
        if (v.f < -0x1p63L || v.f >= 0x1p64L) return std::nullopt;
        if (v.f < 0) {
          const auto n = static_cast<long long>(v.f);
          if (std::in_range<D>(n)) return static_cast<D>(n);
        } else {
          const auto n = static_cast<unsigned long long>(v.f);
          if (std::in_range<D>(n)) return static_cast<D>(n);
        }
        return std::nullopt;
      default:
        return std::nullopt;
    }
  } else if constexpr (std::is_floating_point_v<D>) {
    long double wide = 0;
    switch (v.kind) {
      case K::Signed: wide = static_cast<long double>(v.i); break;
      case K::Unsigned: wide = static_cast<long double>(v.u); break;
      case K::Floating: wide = v.f; break;
      default: return std::nullopt;
    }
    const D narrow = static_cast<D>(wide);
    if (std::isfinite(wide) && !std::isfinite(narrow)) return std::nullopt;  // out of range
    return narrow;
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    if (v.kind != K::Text || v.nullText) return std::nullopt;
    return D(v.text);
  } else {
    return std::nullopt;
  }
}

}  // namespace event_detail

// Header only, so that any module may broadcast without linking the battle library.
//
// The process-wide table of typed broadcast events. An event's listener signature is set by
// its first listener and checked on every later add, remove and broadcast; a failing call
// leaves the table as it was. A broadcast's arguments are converted to the listener signature
// when they are not of its exact types (a text literal for a string, a short for an int), as
// long as nothing is lost. Listeners whose engine object has been destroyed are skipped and
// dropped. The table is emptied when the engine it was filled under goes away.
class EventCenter final {
 public:
  template <class... Args>
  static EventResult AddListener(EventTypeEnum eventType, CallBack<Args...> callBack);
  template <class... Args>
  static EventResult RemoveListener(EventTypeEnum eventType, CallBack<Args...> callBack);
  template <class... Args>
  static EventResult Broadcast(EventTypeEnum eventType, Args... args);

  // Listener helpers for objects: EventCenter::AddListener(type, this, &Panel::OnScore).
  template <class C, class... Args>
  static EventResult AddListener(EventTypeEnum eventType, C* object, void (C::*method)(Args...)) {
    return AddListener(eventType, CallBack<Args...>(object, method));
  }
  template <class C, class... Args>
  static EventResult RemoveListener(EventTypeEnum eventType, C* object, void (C::*method)(Args...)) {
    return RemoveListener(eventType, CallBack<Args...>(object, method));
  }

  [[nodiscard]] static bool HasEntry(EventTypeEnum eventType);
  // Listeners whose owner is still there.
  [[nodiscard]] static size_t ListenerCount(EventTypeEnum eventType);
  // Empties the table (a new run, or between tests).
  static void Clear();

 private:
  struct ListBase {
    virtual ~ListBase() = default;
    [[nodiscard]] virtual size_t size() const = 0;
    [[nodiscard]] virtual size_t LiveCount() const = 0;
    virtual void RemoveDead() = 0;
    // The call of every listener with `args` converted to the listener signature, or an empty
    // function and the reason in `why` when they do not convert.
    [[nodiscard]] virtual std::function<void()> Prepare(std::span<const event_detail::ArgValue> args,
                                                        std::string& why) const = 0;
  };
  template <class... L>
  struct List final : ListBase {
    std::vector<CallBack<L...>> items;
    [[nodiscard]] size_t size() const override { return items.size(); }
    [[nodiscard]] size_t LiveCount() const override {
      size_t n = 0;
      for (const auto& cb : items) n += cb.OwnerAlive() ? 1 : 0;
      return n;
    }
    void RemoveDead() override {
      std::erase_if(items, [](const CallBack<L...>& cb) { return !cb.OwnerAlive(); });
    }
    [[nodiscard]] std::function<void()> Prepare(std::span<const event_detail::ArgValue> args,
                                                std::string& why) const override {
      return PrepareWith(args, why, std::index_sequence_for<L...>{});
    }
    template <size_t... I>
    std::function<void()> PrepareWith(std::span<const event_detail::ArgValue> args, std::string& why,
                                      std::index_sequence<I...>) const {
      if (args.size() != sizeof...(L)) {
        why = std::to_string(args.size()) + " argument(s) for a listener of " + std::to_string(sizeof...(L));
        return {};
      }
      std::tuple<std::optional<std::remove_cvref_t<L>>...> converted{
          event_detail::Convert<std::remove_cvref_t<L>>(args[I])...};
      bool ok = true;
      auto check = [&](size_t index, bool converts, const event_detail::ArgValue& arg, std::string wanted) {
        if (!ok || converts) return;
        ok = false;
        why = "argument " + std::to_string(index + 1) + " (" + arg.Describe() + ") does not fit " + wanted;
      };
      (check(I, std::get<I>(converted).has_value(), args[I], callback_detail::ArgName<L>()), ...);
      (void)check;  // no parameters: nothing to check
      if (!ok) return {};
      if constexpr ((std::is_copy_constructible_v<std::remove_cvref_t<L>> && ...)) {
        // A copy of the list: listeners may add or remove listeners while they run.
        return [snapshot = items, values = std::move(converted)]() mutable {
          for (const auto& cb : snapshot) cb(*std::get<I>(values)...);
        };
      } else {
        why = "the listener's argument types cannot be copied";
        return {};
      }
    }
  };
  struct Entry {
    std::type_index signature = typeid(void);
    std::string signatureName;
    std::unique_ptr<ListBase> list;
  };

  static std::map<EventTypeEnum, Entry>& Table();
  // Empties the table when the current engine goes (once per engine).
  static void TieToEngine();
  // Drops the listeners of destroyed owners; the entry goes when none is left.
  static void RemoveDeadListeners(EventTypeEnum eventType);
  static EventResult Fail(std::string message);
  static std::string Format(const char* pattern, const std::string& a, const std::string& b = {},
                            const std::string& c = {});
};

template <class... Args>
EventResult EventCenter::AddListener(EventTypeEnum eventType, CallBack<Args...> callBack) {
  TieToEngine();
  RemoveDeadListeners(eventType);
  auto& table = Table();
  const std::type_index sig = typeid(List<Args...>);
  auto it = table.find(eventType);
  if (it != table.end() && it->second.list && it->second.list->size() > 0 && it->second.signature != sig) {
    return Fail(Format("尝试为事件{0}添加不同类型的委托，当前事件所对应的委托是{1}，要添加的委托类型为{2}",
                       EventTypeName(eventType), it->second.signatureName, CallBackSignatureName<Args...>()));
  }
  Entry& e = table[eventType];
  if (!e.list || e.signature != sig) {
    e.signature = sig;
    e.signatureName = CallBackSignatureName<Args...>();
    e.list = std::make_unique<List<Args...>>();
  }
  static_cast<List<Args...>*>(e.list.get())->items.push_back(std::move(callBack));
  return {};
}

template <class... Args>
EventResult EventCenter::RemoveListener(EventTypeEnum eventType, CallBack<Args...> callBack) {
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end()) return Fail(Format("移除监听错误：没有事件码{0}", EventTypeName(eventType)));
  Entry& e = it->second;
  if (!e.list || e.list->size() == 0) {
    return Fail(Format("移除监听错误：事件{0}没有对应的委托", EventTypeName(eventType)));
  }
  if (e.signature != std::type_index(typeid(List<Args...>))) {
    return Fail(Format("移除监听错误：尝试为事件{0}移除不同类型的委托，当前委托类型为{1}，要移除的委托类型为{2}",
                       EventTypeName(eventType), e.signatureName, CallBackSignatureName<Args...>()));
  }
  auto& items = static_cast<List<Args...>*>(e.list.get())->items;
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i] == callBack) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (items.empty()) table.erase(it);
  return {};
}

template <class... Args>
EventResult EventCenter::Broadcast(EventTypeEnum eventType, Args... args) {
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end()) return {};
  if (it->second.signature == std::type_index(typeid(List<Args...>))) {
    // A copy: listeners may add or remove listeners while they run.
    const auto items = static_cast<List<Args...>*>(it->second.list.get())->items;
    for (const auto& cb : items) cb(args...);
  } else {
    const std::array<event_detail::ArgValue, sizeof...(Args)> values{event_detail::MakeArg(args)...};
    std::string why;
    std::function<void()> call = it->second.list->Prepare(values, why);
    if (!call) {
      engine::Log::Warn("Broadcast of {} to {} listeners: {}", EventTypeName(eventType), it->second.signatureName,
                        why);
      return Fail(Format("广播事件错误：事件{0}对应委托具有不同的类型", EventTypeName(eventType)));
    }
    call();
  }
  RemoveDeadListeners(eventType);
  return {};
}

namespace event_detail {

inline std::string ArgValue::Describe() const {
  switch (kind) {
    case Kind::Signed: return fmt::format("{} {}", typeName, i);
    case Kind::Unsigned: return fmt::format("{} {}", typeName, u);
    case Kind::Floating: return fmt::format("{} {}", typeName, static_cast<double>(f));
    case Kind::Bool: return fmt::format("bool {}", b);
    case Kind::Text: return nullText ? typeName + " null" : fmt::format("{} \"{}\"", typeName, text);
    case Kind::Other: break;
  }
  return typeName;
}

// Lives as long as the engine it was added to; the listeners registered under that engine
// belong to its objects, so the table goes with it.
class EventTableLifetime final : public engine::Subsystem {
 public:
  ~EventTableLifetime() override { EventCenter::Clear(); }
};

}  // namespace event_detail

inline std::map<EventTypeEnum, EventCenter::Entry>& EventCenter::Table() {
  static std::map<EventTypeEnum, Entry> table;
  return table;
}

inline void EventCenter::TieToEngine() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    (void)e->GetOrAddSubsystem<event_detail::EventTableLifetime>();
  }
}

inline void EventCenter::RemoveDeadListeners(EventTypeEnum eventType) {
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end() || !it->second.list) return;
  it->second.list->RemoveDead();
  if (it->second.list->size() == 0) table.erase(it);
}

inline EventResult EventCenter::Fail(std::string message) {
  engine::Log::Error("{}", message);
  return {false, std::move(message)};
}

inline std::string EventCenter::Format(const char* pattern, const std::string& a, const std::string& b,
                                       const std::string& c) {
  // The messages use positional {0} {1} {2} placeholders; fill them literally so that braces in
  // the values cannot be taken for placeholders.
  std::string out;
  const std::array<const std::string*, 3> values{&a, &b, &c};
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '{' && p[1] >= '0' && p[1] <= '2' && p[2] == '}') {
      out += *values[p[1] - '0'];
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

inline bool EventCenter::HasEntry(EventTypeEnum eventType) { return Table().count(eventType) != 0; }

inline size_t EventCenter::ListenerCount(EventTypeEnum eventType) {
  auto it = Table().find(eventType);
  return it == Table().end() || !it->second.list ? 0 : it->second.list->LiveCount();
}

inline void EventCenter::Clear() { Table().clear(); }
