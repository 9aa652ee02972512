#pragma once
#include <string>

// Keys of the event centre.
enum class EventTypeEnum {
  AddScore = 0,
  AdDoubleLevelReward = 1,
  AdRespawn = 2,
  AdRefreshTrophy = 3,
  AdFreeWeapon = 4,
  AdOnlineRevenue = 5,
  AdFreeMoney = 6,
  AdTryWeapon = 7,
  AdRookieWeapon = 8,
  AdLuckyWheel = 9,
  ShowTips = 10,
  Text_BulletNumByString = 13,
  RotateControl = 15,
  InitializeAD = 16,
};

[[nodiscard]] std::string EventTypeName(EventTypeEnum type);
