/*
 * Decides which scene and level a run opens with, and starts battles. PlanStart only works out a
 * plan or an error; OpenStart carries the plan out by setting level and type on the GameManager
 * and loading the scene. For an explicitly requested battle scene it also adds a LevelStarter,
 * which waits for the end of a frame and then calls Play.
 */
#include "battle/BattleLauncher.h"

#include <array>

#include "battle/GameManager.h"
#include "battle/IMenuShell.h"
#include "battle/WaveManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/random/Random.h"
#include "engine/routine/Waits.h"
#include "profile/SaveData.h"

namespace {

constexpr const char* kScenePrefix = "场景";
constexpr std::array<int, 8> kBattleScenes = {1, 2, 3, 4, 5, 6, 100, 101};

}  // namespace

BattleLauncher::Choice BattleLauncher::ChooseLevelScene(int level) {
  engine::Log::Info("关卡：{}", level);
  Choice choice;
  // The second draw happens only on the ground branch, so the number of values taken from the
  // shared generator depends on the first one.
  if (engine::Random::Range(0, 100) <= 49) {
    choice.type = LevelType::ground;
    choice.scene = std::string(kScenePrefix) + (engine::Random::Range(0, 100) < 50 ? "100" : "101");
    return choice;
  }
  choice.type = level % 5 == 0 ? LevelType::target : LevelType::plain;
  // The integer division keeps the scene fixed for five levels: levels 1 to 4 give 1, level 7
  // gives 1 + 5 % 6 = 6, level 12 gives 1 + 10 % 6 = 5. Level 30 is back at 1.
  choice.scene = std::string(kScenePrefix) + std::to_string(1 + (5 * (level / 5)) % 6);
  return choice;
}

bool BattleLauncher::IsBattleScene(const std::string& scene) {
  for (int n : kBattleScenes) {
    // The whole name must match, so a prefix followed by 7 or 01 is no battle scene.
    if (scene == std::string(kScenePrefix) + std::to_string(n)) return true;
  }
  return false;
}

std::optional<LevelType> BattleLauncher::LevelTypeInScene(const std::string& scene, int level) {
  if (!IsBattleScene(scene)) return std::nullopt;
  const std::string prefix = kScenePrefix;
  // IsBattleScene has already proved the prefix is there, so cutting off its length in bytes
  // leaves just the number.
  const std::string number = scene.substr(prefix.size());
  if (number == "100" || number == "101") return LevelType::ground;
  return level % 5 == 0 ? LevelType::target : LevelType::plain;
}

int BattleLauncher::NextLevel() { return SaveData::Instance().CompleteLevel + 1; }

void BattleLauncher::PrepareLevel(int level, LevelType type) {
  GameManager* gm = GameManager::Instance();
  gm->SetNowLevel(level);
  GameManager::SetLeveltype(type);
}

bool BattleLauncher::Play() {
  WaveManager* wave = WaveManager::instance();
  // Checked before anything is changed, so a failed call does not count as a played battle.
  if (!wave) {
    engine::Log::Error("Play: the current scene has no wave manager");
    return false;
  }
  GameManager* gm = GameManager::Instance();
  gm->PlayTimes += 1;
  // What the battle display does when it opens.
  gm->nowStar = 0;
  gm->hasattacking = false;
  gm->canShowDanger = true;
  gm->cantMoveScreen = false;
  gm->gameState = GameState::Battle;
  wave->OnStart();
  engine::Log::Info("Battle of level {} ({}) started", gm->nowLevel, LevelTypeName(GameManager::Leveltype()));
  return true;
}

BattleLauncher::StartPlan BattleLauncher::PlanStart(const std::string& requested, std::optional<int> level) {
  StartPlan plan;
  if (level && *level < 1) {
    plan.error = "a level number starts at 1";
    return plan;
  }
  if (requested.empty()) {
    if (level) {
      plan.error = "--level needs a battle scene (--scene 场景1 ... 场景6, 场景100, 场景101)";
      return plan;
    }
    plan.level = NextLevel();
    const Choice choice = ChooseLevelScene(plan.level);
    if (!engine::SceneManager::HasScene(choice.scene)) {
      engine::Log::Warn("The battle scene {} is not built in; showing the render test scene", choice.scene);
      // Level 0 makes OpenStart skip PrepareLevel for this fallback.
      plan.scene = "RenderTest";
      plan.level = 0;
      return plan;
    }
    // startBattle stays false here: the scene is loaded, but no LevelStarter is added to it.
    plan.scene = choice.scene;
    plan.type = choice.type;
    return plan;
  }
  plan.scene = requested;
  // Whether the scene is built in is not checked on this path; OpenStart does that and returns
  // false.
  if (std::optional<LevelType> type = LevelTypeInScene(requested, level.value_or(NextLevel()))) {
    plan.level = level.value_or(NextLevel());
    plan.type = *type;
    plan.startBattle = true;
  } else if (level) {
    plan.error = "--level needs a battle scene (--scene 场景1 ... 场景6, 场景100, 场景101), not " + requested;
  }
  return plan;
}

bool BattleLauncher::OpenStart(const StartPlan& plan) {
  if (!engine::SceneManager::HasScene(plan.scene)) {
    engine::Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings", plan.scene);
    return false;
  }
  // Set before the load, so code that runs while the scene loads already finds the new level and
  // type.
  if (plan.level > 0) PrepareLevel(plan.level, plan.type);
  if (!engine::Engine::Current().LoadSceneNow(plan.scene)) return false;
  // Created after the load, since Play looks for the wave manager of the current scene.
  if (plan.startBattle) engine::GameObject::Create("LevelStarter")->AddComponent<LevelStarter>();
  return true;
}

void LevelStarter::Start() { StartCoroutine(PlayAfterFirstFrame()); }

engine::Routine LevelStarter::PlayAfterFirstFrame() {
  co_await engine::WaitForEndOfFrame();
  if (IMenuShell* menu = IMenuShell::Current()) menu->EnterBattle();
  BattleLauncher::Play();
  // Runs whatever Play returned, so a scene without a wave manager gets one attempt and no retry.
  engine::Object::Destroy(this);
}
