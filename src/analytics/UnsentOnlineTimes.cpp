/*
 * Keeps a list of online intervals in memory and mirrors it in a JSON file. An entry is waiting
 * while its batch is 0 and in flight while it carries a batch number. TakeBatch sets that number,
 * and the caller later passes it to Accept, which erases the entries, or to GiveBack, which sets
 * them waiting again. The file holds no batch marks, so after a restart whatever it still lists is
 * waiting.
 */
#include "analytics/UnsentOnlineTimes.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

using engine::Files;
using engine::Json;
using engine::Log;

// The order and batch counters are not reset here, so a batch number taken before a second Open
// matches none of the entries loaded by it. A capacity of 0 is raised to 1.
void UnsentOnlineTimes::Open(std::string path, size_t capacity) {
  path_ = std::move(path);
  capacity_ = capacity == 0 ? 1 : capacity;
  entries_.clear();
  if (!Files::Exists(path_)) return;
  auto text = Files::ReadAll(path_);
  if (!text) {
    Log::Error("Analytics: cannot read the unsent online times {}: {}", path_, text.error());
    return;
  }
  auto json = Json::Parse(*text);
  const nlohmann::json* times = json ? Json::Find(*json, "times") : nullptr;
  if (!times || !times->is_array()) {
    Log::Error("Analytics: the unsent online times {} are unreadable and start again empty", path_);
    return;
  }
  for (const auto& t : *times) {
    const auto* start = Json::Find(t, "start");
    const auto* end = Json::Find(t, "end");
    auto s = start ? Json::ToInt64(*start) : std::nullopt;
    auto e = end ? Json::ToInt64(*end) : std::nullopt;
    // An item without both numbers is skipped alone; the others still load.
    if (!s || !e) continue;
    entries_.push_back({nextOrder_++, {*s, *e}, 0});
  }
  DropOverCapacity();
}

bool UnsentOnlineTimes::Add(const std::vector<OnlineInterval>& times) {
  if (times.empty()) return true;
  for (const auto& t : times) entries_.push_back({nextOrder_++, t, 0});
  DropOverCapacity();
  return Write();
}

uint64_t UnsentOnlineTimes::TakeBatch(std::vector<OnlineInterval>& out) {
  out.clear();
  // The number is used up only if something was taken, so an empty take leaves the counter alone
  // and returns 0.
  const uint64_t batch = nextBatch_;
  for (auto& e : entries_) {
    if (e.batch != 0) continue;
    e.batch = batch;
    out.push_back(e.times);
  }
  if (out.empty()) return 0;
  ++nextBatch_;
  return batch;
}

void UnsentOnlineTimes::Accept(uint64_t batch) {
  if (batch == 0) return;
  const auto before = entries_.size();
  std::erase_if(entries_, [batch](const Entry& e) { return e.batch == batch; });
  // A batch whose entries were already dropped for capacity matches nothing, and the file is not
  // rewritten.
  if (entries_.size() != before) Write();
}

void UnsentOnlineTimes::GiveBack(uint64_t batch) {
  if (batch == 0) return;
  // Entries stay sorted by order, so the returned ones go out ahead of anything kept later.
  for (auto& e : entries_) {
    // The file needs no write, since entries in flight were never taken out of it.
    if (e.batch == batch) e.batch = 0;
  }
}

size_t UnsentOnlineTimes::waiting() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.batch == 0; }));
}

size_t UnsentOnlineTimes::inFlight() const { return entries_.size() - waiting(); }

void UnsentOnlineTimes::DropOverCapacity() {
  if (entries_.size() <= capacity_) return;
  // Entries in flight count too: with 2003 entries and a capacity of 2000, the first 3 go,
  // whatever their batch.
  const size_t drop = entries_.size() - capacity_;
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
  Log::Warn("Analytics: {} unsent online intervals dropped, the oldest (at most {} are kept)", drop, capacity_);
}

bool UnsentOnlineTimes::Write() {
  if (path_.empty()) return false;
  nlohmann::json times = nlohmann::json::array();
  for (const auto& e : entries_) times.push_back({{"start", e.times.start}, {"end", e.times.end}});
  nlohmann::json doc = nlohmann::json::object();
  doc["times"] = std::move(times);
  if (auto made = Files::CreateDirectories(Files::ParentOf(path_)); !made) {
    Log::Error("Analytics: cannot create the folder of {}: {}", path_, made.error());
    return false;
  }
  if (auto written = Files::WriteAtomic(path_, Json::Dump(doc)); !written) {
    Log::Error("Analytics: cannot write the unsent online times {}: {}", path_, written.error());
    return false;
  }
  return true;
}
