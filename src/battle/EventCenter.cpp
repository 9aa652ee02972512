/*
 * Holds the parts of the event centre that do not depend on listener signatures: the shared table,
 * its clean-up, and the texts for errors and logs. The templated add, remove and broadcast calls
 * work on the map that Table returns and use these helpers around it. Entries leave the map when
 * their last listener goes, or all together when the engine's EventTableLifetime is destroyed.
 */
#include "battle/EventCenter.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Subsystem.h"

std::string EventTypeName(EventTypeEnum type) {
  switch (type) {
    case EventTypeEnum::AddScore: return "AddScore";
    case EventTypeEnum::AdDoubleLevelReward: return "AdDoubleLevelReward";
    case EventTypeEnum::AdRespawn: return "AdRespawn";
    case EventTypeEnum::AdRefreshTrophy: return "AdRefreshTrophy";
    case EventTypeEnum::AdFreeWeapon: return "AdFreeWeapon";
    case EventTypeEnum::AdOnlineRevenue: return "AdOnlineRevenue";
    case EventTypeEnum::AdFreeMoney: return "AdFreeMoney";
    case EventTypeEnum::AdTryWeapon: return "AdTryWeapon";
    case EventTypeEnum::AdRookieWeapon: return "AdRookieWeapon";
    case EventTypeEnum::AdLuckyWheel: return "AdLuckyWheel";
    case EventTypeEnum::ShowTips: return "ShowTips";
    case EventTypeEnum::Text_BulletNumByString: return "Text_BulletNumByString";
    case EventTypeEnum::RotateControl: return "RotateControl";
    case EventTypeEnum::InitializeAD: return "InitializeAD";
  }
  // A value without a case above is shown as its number.
  return std::to_string(static_cast<int>(type));
}

namespace event_detail {

// Gives texts such as int 5 or text "abc" for the reason a broadcast was refused; an argument of
// another kind shows its type alone.
std::string ArgValue::Describe() const {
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

}  // namespace event_detail

namespace {

// Lives as long as the engine it was added to; the listeners registered under that engine
// belong to its objects, so the table goes with it.
class EventTableLifetime final : public engine::Subsystem {
 public:
  ~EventTableLifetime() override { EventCenter::Clear(); }
};

}  // namespace

std::map<EventTypeEnum, EventCenter::Entry>& EventCenter::Table() {
  // Built on first use, so listeners may be added before main without depending on initialization
  // order.
  static std::map<EventTypeEnum, Entry> table;
  return table;
}

void EventCenter::TieToEngine() {
  // Called on every add, but GetOrAdd keeps it to one subsystem per engine. With no current
  // engine, nothing is tied.
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) (void)e->GetOrAddSubsystem<EventTableLifetime>();
}

void EventCenter::RemoveDeadListeners(EventTypeEnum eventType) {
  auto& table = Table();
  auto it = table.find(eventType);
  if (it == table.end() || !it->second.list) return;
  it->second.list->RemoveDead();
  // Erasing the entry also forgets its signature, so the next listener may set a different one.
  if (it->second.list->size() == 0) table.erase(it);
}

EventResult EventCenter::Fail(std::string message) {
  // The message is passed as a value, not as the pattern, so braces in it are printed as they are.
  engine::Log::Error("{}", message);
  return {false, std::move(message)};
}

std::string EventCenter::Format(const char* pattern, const std::string& a, const std::string& b,
                                const std::string& c) {
  // The messages use positional {0} {1} {2} placeholders; fill them literally so that braces in
  // the values cannot be taken for placeholders.
  std::string out;
  const std::array<const std::string*, 3> values{&a, &b, &c};
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '{' && p[1] >= '0' && p[1] <= '2' && p[2] == '}') {
      out += *values[p[1] - '0'];
      // With the loop's own step this passes all three characters of the placeholder. Something
      // like {3} is copied unchanged.
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

// Can be true while ListenerCount is 0: listeners of destroyed owners keep the entry until
// RemoveDeadListeners runs for that event.
bool EventCenter::HasEntry(EventTypeEnum eventType) { return Table().count(eventType) != 0; }

size_t EventCenter::ListenerCount(EventTypeEnum eventType) {
  auto it = Table().find(eventType);
  return it == Table().end() || !it->second.list ? 0 : it->second.list->LiveCount();
}

void EventCenter::Clear() { Table().clear(); }
