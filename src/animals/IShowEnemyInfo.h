#pragma once
#include <string>

// What the battle display shows for the animal under the cross-hair.
class IShowEnemyInfo {
 public:
  virtual ~IShowEnemyInfo() = default;
  // Two lines separated by "\n": the name, then the value.
  [[nodiscard]] virtual std::string GetInfo() const = 0;
  // Above 50 the display shows the danger sign.
  [[nodiscard]] virtual int GetEnemyAttackRatio() const = 0;
};
