/*
 * Converts the online-time log between its struct and a JSON object. ToJson and FromJson share the
 * same three key names, so a key changed in one has to change in the other, or logs already stored
 * read back as zero or empty.
 */
#include "profile/OnlineTimeLogdata.h"

#include "engine/platform/Json.h"

nlohmann::ordered_json OnlineTimeLogdata::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["OnlineTimeLogSendTime"] = OnlineTimeLogSendTime;
  out["online_time_log_index"] = online_time_log_index;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& entry : time_log_list) {
    nlohmann::ordered_json e = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entry) e[key] = value;
    list.push_back(std::move(e));
  }
  out["time_log_list"] = std::move(list);
  return out;
}

OnlineTimeLogdata OnlineTimeLogdata::FromJson(const nlohmann::ordered_json& json) {
  using engine::Json;
  OnlineTimeLogdata out;
  out.OnlineTimeLogSendTime = Json::GetInt64(json, "OnlineTimeLogSendTime", 0);
  out.online_time_log_index = Json::GetInt(json, "online_time_log_index", 0);
  if (const auto* list = Json::Find(json, "time_log_list"); list && list->is_array()) {
    for (const auto& e : *list) {
      // A damaged entry stays as an empty one: the open interval is found by its position.
      std::map<std::string, int64_t> entry;
      if (e.is_object()) {
        for (auto it = e.begin(); it != e.end(); ++it) {
          // A value that does not convert leaves its key out of the map, so the interval shows it
          // as missing and not as 0.
          if (auto n = Json::ToInt64(it.value())) entry[it.key()] = *n;
        }
      }
      out.time_log_list.push_back(std::move(entry));
    }
  }
  return out;
}
