#pragma once
#include <string>

#include "battle/GameState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// The rocket-launcher offer at the end of the arrival: free in the first levels, for a video
// later, or the selected weapon. Every choice makes the player's weapon before the battle goes on.
class RPGPanel final : public UIBase {
 public:
  static constexpr const char* kLauncherRow = "SR100";
  static constexpr const char* kPreviewName = "sr100";

  void Awake() override;
  void Reflect(engine::Reflector& r) override;
  void OnEnter() override;

  void lookad();
  void notuse();
  void useRPG();
  void onclose();

  engine::Handle<engine::Button> close, ad, no, free;
  GameState state = GameState::Menu;
  engine::Handle<engine::Text> showtex;
  std::string tex;
  engine::Handle<engine::GameObject> gunmodule;

 private:
  // One choice per opening: a second click (or a late video) must not make a second weapon.
  bool open_ = false;
};
