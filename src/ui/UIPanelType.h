#pragma once
#include <optional>
#include <string>
#include <string_view>

// The kinds of panel. A kind's name is its template's name under "Prefabs/UI/", and its
// instance is named after it with "(Clone)".
enum class UIPanelType {
  ShopPanel = 0,
  TrophyPanel = 1,
  StagePanel = 2,
  WeaponPanel = 3,
  SettingPanel = 4,
  RankPanel = 5,
  PlayerInfoPanel = 6,
  BattlePanel = 7,
  FailPanel = 8,
  SuccessPanel = 9,
  TipsPanel = 10,
  SuperWeaponPanel = 11,
  RatePanel = 12,
  RefreshTrophyPanel = 13,
  OnlineRevenuePanel = 15,
  TryWeaponPanel = 16,
  RookiePanel = 17,
  LuckyWheelPanel = 18,
  HookPanel = 19,
  RPGPanel = 21,
  RMecPanel = 22,
};

// The enumeration name ("BattlePanel"); empty for a value that names no kind.
[[nodiscard]] std::string_view UIPanelTypeName(UIPanelType type);
// The kind with this name, if any.
[[nodiscard]] std::optional<UIPanelType> UIPanelTypeFromName(std::string_view name);
