#pragma once
#include <optional>

// Which trophy a level still has to give, and which level carries a trophy.
class TrophyAwards final {
 public:
  // Levels searched for the level that carries a trophy.
  static constexpr int kLevelsSearched = 100;

  // Whether trophy `i` is claimed in the profile.
  [[nodiscard]] static bool IsWon(int i);
  // The trophy level `level` can still award: its TrophyLevel when that is set and not yet won.
  [[nodiscard]] static std::optional<int> DueTrophy(int level);
  // The first level from 1 up that carries trophy `trophy`.
  [[nodiscard]] static std::optional<int> LevelOfTrophy(int trophy);
};
