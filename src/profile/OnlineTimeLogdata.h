#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The online-time log's state kept in the profile: when the interval list was last sent, which
// interval is open, and the intervals ("start" and "end" in Unix seconds). Times are 64-bit so
// they outlive 2038; the stored numbers are the same.
struct OnlineTimeLogdata {
  int64_t OnlineTimeLogSendTime = 0;
  int online_time_log_index = 0;
  std::vector<std::map<std::string, int64_t>> time_log_list;

  [[nodiscard]] nlohmann::ordered_json ToJson() const;
  // Members of the wrong type read as zero or empty; an entry that is not an object reads as an
  // empty entry (so positions still match the index), a value that is not a whole number is dropped.
  [[nodiscard]] static OnlineTimeLogdata FromJson(const nlohmann::ordered_json& json);

  friend bool operator==(const OnlineTimeLogdata&, const OnlineTimeLogdata&) = default;
};
