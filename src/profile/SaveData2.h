#pragma once
#include <cstdint>
#include <map>
#include <memory>

class SaveData;

// Keyed views over the profile's parallel lists (trophies claimed, stars per level, trophy
// timers), and the only writer of those lists. Built from the current profile on first use, and
// built again if the profile has been replaced since.
class SaveData2 final {
 public:
  [[nodiscard]] static SaveData2& Instance();
  // Forgets the views (tests).
  static void ResetInstance();

  void SetTrophyGet(int levelid, bool get);
  void SetLevelStarCount(int levelid, int starCount);
  void SetTrophyTime(int trophyid, int time);
  // Empties the star map and both star lists.
  void ClearStarCount();

  // trophy id -> claimed
  [[nodiscard]] const std::map<int, bool>& List_TrophyGet() const { return trophyGet_; }
  // level id -> stars
  [[nodiscard]] const std::map<int, int>& List_LevelStarCount() const { return levelStarCount_; }
  // trophy id -> timer seconds
  [[nodiscard]] const std::map<int, int>& Trophytime() const { return trophyTime_; }

 private:
  explicit SaveData2(SaveData& profile);

  std::map<int, bool> trophyGet_;
  std::map<int, int> levelStarCount_;
  std::map<int, int> trophyTime_;
  uint64_t generation_ = 0;

  static inline std::unique_ptr<SaveData2> instance_;
};
