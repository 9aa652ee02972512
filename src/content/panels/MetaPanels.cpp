#include "content/panels/MetaPanels.h"

#include "engine/core/Resources.h"

namespace content::panels {

void RegisterMetaPanels() {
  const struct {
    const char* kind;
    std::unique_ptr<engine::GameObject> (*build)();
  } kPanels[] = {
      {"WeaponPanel", BuildWeaponPanel},       {"ShopPanel", BuildShopPanel},
      {"TryWeaponPanel", BuildTryWeaponPanel}, {"SuperWeaponPanel", BuildSuperWeaponPanel},
      {"RookiePanel", BuildRookiePanel},       {"TrophyPanel", BuildTrophyPanel},
      {"RefreshTrophyPanel", BuildRefreshTrophyPanel}, {"RankPanel", BuildRankPanel},
      {"SettingPanel", BuildSettingPanel},     {"PlayerInfoPanel", BuildPlayerInfoPanel},
      {"RatePanel", BuildRatePanel},
  };
  for (const auto& p : kPanels) engine::Resources::RegisterPrefab(std::string("Prefabs/UI/") + p.kind, p.build);
}

}  // namespace content::panels
