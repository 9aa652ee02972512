#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "battle/CallBack.h"
#include "battle/EventTypeEnum.h"
#include "engine/core/Log.h"

// Outcome of an event-centre operation: ok, or the error text (also written to the log).
struct EventResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// The process-wide table of typed broadcast events. An event's listener signature is set by
// its first listener and checked on every later add, remove and broadcast; a failing call
// leaves the table as it was.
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
  [[nodiscard]] static size_t ListenerCount(EventTypeEnum eventType);
  // Empties the table (a new run, or between tests).
  static void Clear();

 private:
  struct ListBase {
    virtual ~ListBase() = default;
    [[nodiscard]] virtual size_t size() const = 0;
  };
  template <class... Args>
  struct List final : ListBase {
    std::vector<CallBack<Args...>> items;
    [[nodiscard]] size_t size() const override { return items.size(); }
  };
  struct Entry {
    std::type_index signature = typeid(void);
    std::string signatureName;
    std::unique_ptr<ListBase> list;
  };

  static std::map<EventTypeEnum, Entry>& Table();
  static EventResult Fail(std::string message);
  static std::string Format(const char* pattern, const std::string& a, const std::string& b = {},
                            const std::string& c = {});
};

template <class... Args>
EventResult EventCenter::AddListener(EventTypeEnum eventType, CallBack<Args...> callBack) {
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
  if (it->second.signature != std::type_index(typeid(List<Args...>))) {
    return Fail(Format("广播事件错误：事件{0}对应委托具有不同的类型", EventTypeName(eventType)));
  }
  // A copy: listeners may add or remove listeners while they run.
  const auto items = static_cast<List<Args...>*>(it->second.list.get())->items;
  for (const auto& cb : items) cb(args...);
  return {};
}
