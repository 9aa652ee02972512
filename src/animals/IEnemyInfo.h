/*
 * Declares the read-only view through which other code can ask an animal for its identity, health,
 * reward and current state without knowing its concrete class. The getters are const and return by
 * value, so a caller holds a snapshot that does not follow later changes.
 */
#pragma once
#include <string>

#include "animals/AnimalState.h"

// Read-only facts about an animal, found on the objects the wave manager lists.
class IEnemyInfo {
 public:
  virtual ~IEnemyInfo() = default;
  [[nodiscard]] virtual int id() const = 0;
  [[nodiscard]] virtual std::string chineseName() const = 0;
  [[nodiscard]] virtual std::string englishName() const = 0;
  [[nodiscard]] virtual int currentHP() const = 0;
  [[nodiscard]] virtual int maxHP() const = 0;
  [[nodiscard]] virtual int fleeRatio() const = 0;
  [[nodiscard]] virtual int attackRatio() const = 0;
  [[nodiscard]] virtual int score() const = 0;
  [[nodiscard]] virtual int money() const = 0;
  [[nodiscard]] virtual std::string describe() const = 0;
  [[nodiscard]] virtual bool isbird() const = 0;
  [[nodiscard]] virtual std::string prefabName() const = 0;
  [[nodiscard]] virtual AnimalState state() const = 0;
};
