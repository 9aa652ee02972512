#include "profile/SaveData2.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "profile/SaveData.h"

namespace {

// Builds the map of one id/value list pair. A stored profile could hold lists of different
// lengths or an id twice (a damaged or hand-edited file): the lists are cut to their common
// length and later repeats dropped, so that each id has one position from now on.
template <class V>
void Build(const char* what, std::vector<int>& ids, std::vector<V>& values, std::map<int, V>& map) {
  const size_t n = std::min(ids.size(), values.size());
  bool changed = ids.size() != values.size();
  std::vector<int> keptIds;
  std::vector<V> keptValues;
  keptIds.reserve(n);
  keptValues.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (!map.emplace(ids[i], values[i]).second) {
      changed = true;
      continue;
    }
    keptIds.push_back(ids[i]);
    keptValues.push_back(values[i]);
  }
  if (changed) {
    engine::Log::Warn("Profile lists {}: {} ids and {} values, {} entries kept", what, ids.size(),
                      values.size(), keptIds.size());
    ids = std::move(keptIds);
    values = std::move(keptValues);
  }
}

// One write through a view: the value at the id's position, or a new entry at the end.
template <class V>
void Write(std::vector<int>& ids, std::vector<V>& values, std::map<int, V>& map, int id, V value) {
  map[id] = value;
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) {
    values[static_cast<size_t>(it - ids.begin())] = value;
  } else {
    ids.push_back(id);
    values.push_back(value);
  }
}

}  // namespace

SaveData2::SaveData2(SaveData& profile) : generation_(SaveData::InstanceGeneration()) {
  Build("list_TrophyGet", profile.list_TrophyGet_levelid, profile.list_TrophyGet_bool, trophyGet_);
  Build("list_LevelStarCount", profile.list_LevelStarCount_levelid, profile.list_LevelStarCount_count,
        levelStarCount_);
  Build("list_trophytime", profile.list_trophytime_id, profile.list_trophytime_time, trophyTime_);
}

SaveData2& SaveData2::Instance() {
  SaveData& profile = SaveData::Instance();  // may load, which changes the generation
  if (!instance_ || instance_->generation_ != SaveData::InstanceGeneration())
    instance_.reset(new SaveData2(profile));
  return *instance_;
}

void SaveData2::ResetInstance() { instance_.reset(); }

void SaveData2::SetTrophyGet(int levelid, bool get) {
  SaveData& p = SaveData::Instance();
  Write(p.list_TrophyGet_levelid, p.list_TrophyGet_bool, trophyGet_, levelid, get);
}

void SaveData2::SetLevelStarCount(int levelid, int starCount) {
  SaveData& p = SaveData::Instance();
  Write(p.list_LevelStarCount_levelid, p.list_LevelStarCount_count, levelStarCount_, levelid, starCount);
}

void SaveData2::SetTrophyTime(int trophyid, int time) {
  SaveData& p = SaveData::Instance();
  Write(p.list_trophytime_id, p.list_trophytime_time, trophyTime_, trophyid, time);
}

void SaveData2::ClearStarCount() {
  SaveData& p = SaveData::Instance();
  levelStarCount_.clear();
  p.list_LevelStarCount_levelid.clear();
  p.list_LevelStarCount_count.clear();
}
