/*
 * Registers two prefab factories, each of which builds a new template when run and passes its
 * ownership to the caller.
 */
#include "content/CombatTextPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/CombatText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void RegisterCombatTextPrefabs() {
  // The battle controller makes both objects by their registered names, so a renamed key must
  // change there as well.
  engine::Resources::RegisterPrefab("Combat Text System", [] {
    auto root = engine::GameObject::CreateTemplate("Combat Text System");
    root->AddComponent<engine::CombatText>();
    return root;
  });
  engine::Resources::RegisterPrefab("Combat Text Canvas", [] {
    auto root = engine::GameObject::CreateTemplate("Combat Text Canvas");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Above the panels: damage numbers are never hidden by the battle display.
    canvas->sortingOrder = 50;
    return root;
  });
}
