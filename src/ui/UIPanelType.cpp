/*
 * Maps panel kinds to their names and back by scanning one constant table, so both directions
 * agree as long as each kind and each name appears in it once.
 */
#include "ui/UIPanelType.h"

#include <array>
#include <utility>

namespace {

// Rows can't be indexed by the enum value, because the enum skips 14 and 20: HookPanel is 19 but
// stands at index 18. The size is fixed, so a new kind needs a new row and a larger count.
constexpr std::array<std::pair<UIPanelType, std::string_view>, 21> kNames{{
    {UIPanelType::ShopPanel, "ShopPanel"},
    {UIPanelType::TrophyPanel, "TrophyPanel"},
    {UIPanelType::StagePanel, "StagePanel"},
    {UIPanelType::WeaponPanel, "WeaponPanel"},
    {UIPanelType::SettingPanel, "SettingPanel"},
    {UIPanelType::RankPanel, "RankPanel"},
    {UIPanelType::PlayerInfoPanel, "PlayerInfoPanel"},
    {UIPanelType::BattlePanel, "BattlePanel"},
    {UIPanelType::FailPanel, "FailPanel"},
    {UIPanelType::SuccessPanel, "SuccessPanel"},
    {UIPanelType::TipsPanel, "TipsPanel"},
    {UIPanelType::SuperWeaponPanel, "SuperWeaponPanel"},
    {UIPanelType::RatePanel, "RatePanel"},
    {UIPanelType::RefreshTrophyPanel, "RefreshTrophyPanel"},
    {UIPanelType::OnlineRevenuePanel, "OnlineRevenuePanel"},
    {UIPanelType::TryWeaponPanel, "TryWeaponPanel"},
    {UIPanelType::RookiePanel, "RookiePanel"},
    {UIPanelType::LuckyWheelPanel, "LuckyWheelPanel"},
    {UIPanelType::HookPanel, "HookPanel"},
    {UIPanelType::RPGPanel, "RPGPanel"},
    {UIPanelType::RMecPanel, "RMecPanel"},
}};

}  // namespace

std::string_view UIPanelTypeName(UIPanelType type) {
  for (const auto& [t, name] : kNames) {
    if (t == type) return name;
  }
  return {};
}

std::optional<UIPanelType> UIPanelTypeFromName(std::string_view name) {
  for (const auto& [t, n] : kNames) {
    // Exact match, so a name with the clone suffix finds nothing.
    if (n == name) return t;
  }
  return std::nullopt;
}
