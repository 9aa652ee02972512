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
