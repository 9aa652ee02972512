/*
 * Keeps the one progress record and turns it to and from JSON. Instance loads it on first use and
 * hands out the same object until ResetInstance, which leaves earlier references dangling. Changes
 * stay in memory until Save is called. Loading corrects single values in FromJson, while a file
 * that cannot be read at all yields a default record instead of an error.
 */
#include "crosspromo/CrossSaveData.h"

#include <algorithm>

#include "crosspromo/CrossGameDefines.h"
#include "crosspromo/CrossIOHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "profile/IOHelper.h"

using engine::Log;

std::unique_ptr<CrossSaveData>& CrossSaveData::Slot() {
  static std::unique_ptr<CrossSaveData> slot;
  return slot;
}

CrossSaveData& CrossSaveData::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<CrossSaveData>(Load());
  return *slot;
}

void CrossSaveData::ResetInstance() { Slot().reset(); }

// The keys must match those FromJson reads, or a value falls back to its default at the next
// start.
nlohmann::ordered_json CrossSaveData::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& need : packageNeeds) list.push_back(need.ToJson());
  return {{"packageNeeds", list},
          {"DownLoadVideo", DownLoadVideo},
          {"DownLoadGif", DownLoadGif},
          {"ZipVideoUnpackNum", ZipVideoUnpackNum},
          {"ZipGifUnpackNum", ZipGifUnpackNum},
          {"NeedOpenOtherGame", NeedOpenOtherGame},
          {"ad_cache_start", ad_cache_start},
          {"ad_cache_end", ad_cache_end},
          {"SkippedVideo", SkippedVideo},
          {"SkippedGif", SkippedGif}};
}

namespace {

// Keeps whole numbers from 0 to below 1 << 30, which fit an int, sorted and without repeats: [3,
// -1, "x", 3, 1] gives {1, 3}. A missing or non-array member gives an empty list.
std::vector<int> Indices(const nlohmann::json& json, const char* key) {
  std::vector<int> out;
  auto it = json.find(key);
  if (it == json.end() || !it->is_array()) return out;
  for (const auto& v : *it) {
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < (1 << 30))
      out.push_back(v.get<int>());
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

CrossSaveData CrossSaveData::FromJson(const nlohmann::json& json) {
  CrossSaveData d;
  if (!json.is_object()) return d;
  if (auto it = json.find("packageNeeds"); it != json.end() && it->is_array()) {
    for (const auto& e : *it) {
      auto need = CrossPackageNeed::FromJson(e);
      if (need) d.packageNeeds.push_back(std::move(*need));
    }
  }
  // The download counters are read first because they cap the unpack counters: DownLoadVideo 3
  // with ZipVideoUnpackNum 5 reads as 3, and a negative number reads as 0.
  auto count = [&](const char* key) { return std::max(0, engine::Json::GetInt(json, key, 0)); };
  d.DownLoadVideo = count("DownLoadVideo");
  d.DownLoadGif = count("DownLoadGif");
  d.ZipVideoUnpackNum = std::min(count("ZipVideoUnpackNum"), d.DownLoadVideo);
  d.ZipGifUnpackNum = std::min(count("ZipGifUnpackNum"), d.DownLoadGif);
  d.NeedOpenOtherGame = engine::Json::GetBool(json, "NeedOpenOtherGame", false);
  d.ad_cache_start = engine::Json::GetBool(json, "ad_cache_start", false);
  d.ad_cache_end = engine::Json::GetBool(json, "ad_cache_end", false);
  d.SkippedVideo = Indices(json, "SkippedVideo");
  d.SkippedGif = Indices(json, "SkippedGif");
  return d;
}

// A missing file is the normal first start and gives defaults without a log line. For an
// unreadable one, moving it aside before returning the defaults keeps a later Save from
// overwriting it.
CrossSaveData CrossSaveData::Load() {
  const std::string path = CrossGameDefines::SAVEDATA_FILENAME();
  if (!CrossIOHelper::IsFileExists(path)) return {};
  auto data = CrossIOHelper::GetData(path);
  std::string problem;
  if (!data) {
    problem = data.error();
  } else if (!data->has_value()) {
    problem = "the file is empty";
  } else if (!(*data)->is_object()) {
    problem = "the file is not a JSON object";
  } else {
    return FromJson(**data);
  }
  auto aside = IOHelper::MoveAside(path);
  if (aside) {
    Log::Error("Cross-promotion: the progress file {} cannot be read ({}); kept it as {} and started over",
               path, problem, *aside);
  } else {
    Log::Error(
        "Cross-promotion: the progress file {} cannot be read ({}) nor moved aside ({}); starting over", path,
        problem, aside.error());
  }
  return {};
}

// The folder is created on each call, so saving also works after the data folder has been removed.
bool CrossSaveData::Save() const {
  const std::string folder = CrossGameDefines::SAVEDATA_DIRECTORY();
  if (engine::Status s = CrossIOHelper::CreateDirectory(folder); !s) {
    Log::Error("Cross-promotion: cannot create {}: {}", folder, s.error());
    return false;
  }
  if (engine::Status s = CrossIOHelper::SetData(CrossGameDefines::SAVEDATA_FILENAME(), ToJson()); !s) {
    Log::Error("Cross-promotion: cannot write the progress file: {}", s.error());
    return false;
  }
  return true;
}
