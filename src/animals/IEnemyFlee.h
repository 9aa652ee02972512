#pragma once

// Alarm reaction of a harmless animal near a shot.
class IEnemyFlee {
 public:
  virtual ~IEnemyFlee() = default;
  virtual void EnemyFlee() = 0;
};
