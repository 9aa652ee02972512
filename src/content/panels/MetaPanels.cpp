/*
 * Offers the meta screens in two ways: as prefabs registered by path, and, for four of them, as
 * pages of the hub. A page builder loads the prefab through that same path and clones it under the
 * group it is given, so both uses share one template.
 */
#include "content/panels/MetaPanels.h"

#include "content/panels/PanelLayouts.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "ui/UIController.h"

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
  // ShopPanel becomes "Prefabs/UI/ShopPanel". The page builders below form the same path from
  // UIPanelTypeName, so the two spellings must agree.
  for (const auto& p : kPanels) engine::Resources::RegisterPrefab(std::string("Prefabs/UI/") + p.kind, p.build);
  // The hub's home pages are copies of the same templates; the backdrop is the page it switches.
  for (UIPanelType kind : {UIPanelType::ShopPanel, UIPanelType::TrophyPanel, UIPanelType::WeaponPanel,
                           UIPanelType::SettingPanel}) {
    // The kind is captured by value because the builder is called after this loop has ended.
    SetHomePageBuilder(kind, [kind](engine::GameObject* group) -> engine::GameObject* {
      const std::string name(UIPanelTypeName(kind));
      if (kind == UIPanelType::TrophyPanel) (void)BuildTrophyDisplay();
      if (kind == UIPanelType::WeaponPanel) {
        // Before the weapon template, which takes the display's pictures.
        engine::GameObject* display = BuildWeaponDisplay();
        // Climbs from the group to the nearest UIController and hands it the display, unless it
        // already holds one.
        for (engine::Transform* t = group->transform(); t; t = t->parent()) {
          if (auto* hub = t->gameObject()->GetComponent<UIController>()) {
            if (!hub->_WeapenDisplay.Get()) hub->_WeapenDisplay = display;
            break;
          }
        }
      }
      auto* tmpl = engine::Resources::Load<engine::GameObject>("Prefabs/UI/" + name);
      if (!tmpl) return nullptr;
      engine::GameObject* root = engine::Object::Instantiate(tmpl, group->transform());
      // Gives the copy the plain panel name, whatever name cloning left on it.
      root->SetName(name);
      return root;
    });
  }
}

}  // namespace content::panels
