/*
 * Pairs a set of numbered event keys with a function that gives a key's name as text. The numbers
 * are written out and leave gaps at 11, 12 and 14, so a key's value does not depend on its place
 * in the list. A new member also needs its own case in the switch, or messages show its number.
 */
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

// The member's name, as the event centre's messages show it.
[[nodiscard]] inline std::string EventTypeName(EventTypeEnum type) {
  switch (type) {
    case EventTypeEnum::AddScore: return "AddScore";
    case EventTypeEnum::AdDoubleLevelReward: return "AdDoubleLevelReward";
    case EventTypeEnum::AdRespawn: return "AdRespawn";
    case EventTypeEnum::AdRefreshTrophy: return "AdRefreshTrophy";
    case EventTypeEnum::AdFreeWeapon: return "AdFreeWeapon";
    case EventTypeEnum::AdOnlineRevenue: return "AdOnlineRevenue";
    case EventTypeEnum::AdFreeMoney: return "AdFreeMoney";
    case EventTypeEnum::AdTryWeapon: return "AdTryWeapon";
    case EventTypeEnum::AdRookieWeapon: return "AdRookieWeapon";
    case EventTypeEnum::AdLuckyWheel: return "AdLuckyWheel";
    case EventTypeEnum::ShowTips: return "ShowTips";
    case EventTypeEnum::Text_BulletNumByString: return "Text_BulletNumByString";
    case EventTypeEnum::RotateControl: return "RotateControl";
    case EventTypeEnum::InitializeAD: return "InitializeAD";
  }
  // A value without a case ends here, for example 11 cast to the enum gives "11".
  return std::to_string(static_cast<int>(type));
}
