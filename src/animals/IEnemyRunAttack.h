#pragma once

// Alarm reaction of a dangerous animal near a shot.
class IEnemyRunAttack {
 public:
  virtual ~IEnemyRunAttack() = default;
  virtual void EnemyRunAttack() = 0;
};
