/*
 * Holds the list of battle scene names and registers the matching landscapes, followed by the
 * props.
 */
#include "content/props/Props.h"
#include "content/scenes/BattleScene.h"
#include "content/scenes/Landscapes.h"
#include "content/scenes/RenderTestScene.h"

namespace content {

const std::vector<std::string>& BattleSceneNames() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> names = {"场景1", "场景2", "场景3",   "场景4",
                                                 "场景5", "场景6", "场景100", "场景101"};
  return names;
}

// Keep this order in step with BattleSceneNames: the third call, DesertCanyonBiome, belongs to the
// third name.
void RegisterBattleScenes() {
  RegisterBattleScene(MeadowBiome);
  RegisterBattleScene(AutumnForestBiome);
  RegisterBattleScene(DesertCanyonBiome);
  RegisterBattleScene(SnowfieldBiome);
  RegisterBattleScene(SavannaBiome);
  RegisterBattleScene(PineTundraBiome);
  RegisterBattleScene(SteppeGroundBiome);
  RegisterBattleScene(BadlandsGroundBiome);
  RegisterProps();
}

}  // namespace content
