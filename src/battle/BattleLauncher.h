#pragma once
#include <optional>
#include <string>

#include "battle/LevelType.h"
#include "engine/core/MonoBehaviour.h"

// How a battle scene is picked for a level and how a battle is started, as the stage list does
// it: the program uses it at start until the stage list exists, and for `--scene ... --level N`.
class BattleLauncher final {
 public:
  struct Choice {
    std::string scene;  // "场景" + number
    LevelType type = LevelType::plain;
  };

  // What the program opens at start.
  struct StartPlan {
    std::string scene;
    int level = 0;  // 0: the scene is not a battle scene
    LevelType type = LevelType::plain;
    bool startBattle = false;
    std::string error;  // the request cannot be met
  };

  // No scene asked for: the next level's battle scene, drawn as the stage list draws it, loaded
  // behind the menu (the render test scene while that scene is not built in). A battle scene:
  // level `level` (the next level when none is given) with the type the scene gives it, and its
  // battle starts. Any other scene opens as it is; a level without a battle scene is an error.
  [[nodiscard]] static StartPlan PlanStart(const std::string& requested, std::optional<int> level);
  // Sets the level and loads the scene now (the battle starts after its first frame); false when
  // the scene does not exist.
  static bool OpenStart(const StartPlan& plan);

  // Draws the scene and type of `level`: half the time one of the two ground scenes, else the
  // scene of the five-level cycle, a target level on every fifth level.
  [[nodiscard]] static Choice ChooseLevelScene(int level);
  // The type a level has in a given battle scene; none when `scene` is not a battle scene.
  [[nodiscard]] static std::optional<LevelType> LevelTypeInScene(const std::string& scene, int level);
  [[nodiscard]] static bool IsBattleScene(const std::string& scene);
  // The level after the last completed one in the profile.
  [[nodiscard]] static int NextLevel();

  // Sets the level and its type on the battle controller (the scene is loaded by the caller).
  static void PrepareLevel(int level, LevelType type);
  // Play: one more battle, the battle state, the arrival. False (with a log line) when the
  // current scene has no wave manager.
  static bool Play();
};

// Starts the battle of the scene it is in once the scene's first frame has run (the spawner's
// start step included), then removes itself.
class LevelStarter final : public engine::MonoBehaviour {
 public:
  void Start() override;

 private:
  engine::Routine PlayAfterFirstFrame();
};
