/*
 * Reads the won trophies from the profile and the level table to tell which trophy a level can
 * still give.
 */
#include "screens/TrophyAwards.h"

#include <string>

#include "data/MyData.h"
#include "profile/SaveData2.h"

bool TrophyAwards::IsWon(int i) {
  const auto& got = SaveData2::Instance().List_TrophyGet();
  const auto it = got.find(i);
  return it != got.end() && it->second;
}

std::optional<int> TrophyAwards::DueTrophy(int level) {
  auto row = MyData::GetSceneDataByID(level);
  if (!row) return std::nullopt;
  const int trophy = (*row)->TrophyLevel;
  // A TrophyLevel of 0 means the level carries none, so like a won trophy it gives nullopt.
  if (trophy == 0 || IsWon(trophy)) return std::nullopt;
  return trophy;
}

std::optional<int> TrophyAwards::LevelOfTrophy(int trophy) {
  for (int level = 1; level <= kLevelsSearched; ++level) {
    auto row = MyData::GetSceneDataByID(level);
    if (row && (*row)->TrophyLevel == trophy) return level;
  }
  return std::nullopt;
}
