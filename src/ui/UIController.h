#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/IMenuShell.h"
#include "battle/MonoSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"
#include "ui/UIPanelType.h"

namespace engine {
class ParticleSystem;
class RectTransform;
}  // namespace engine

// The menu hub on the interface root: the player's header, the home pages and bottom bar, toasts,
// money with its coin flight, the prize wheel, the ranking check, the rating and trophy
// fly-in after a level, the cracked-screen overlay and the stage page's lower part.
class UIController final : public MonoSingleton<UIController>, public IMenuShell {
 public:
  // Degrees of one wheel segment; segment k starts at k times this in the turning direction.
  static constexpr float kSegmentDegrees = 51.42f;
  // Frames a spin lasts (its per-frame turn shrinks by a 199th each frame).
  static constexpr int kSpinFrames = 199;
  struct Prize {
    int money;
    int coins;
  };
  // Prizes of the wheel's seven segments, in segment order.
  // Where the ad network's banner shows its strip, and how much of the screen's bottom edge the
  // home group leaves to it while it shows (canvas units).
  static constexpr const char* kBannerPath = "MaxAds/Banner";
  static constexpr float kBannerInset = 124.0f;
  static constexpr Prize kPrizes[7] = {{1000, 5}, {10000, 10}, {6000, 6}, {2200, 5},
                                       {4000, 5}, {5200, 5},   {8888, 8}};

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void Enter();
  // The home panel of a kind (shop, trophy, stage, hook, settings); null for any other kind.
  [[nodiscard]] UIBase* GetPanel(UIPanelType type) const;
  void AddMoney(int money, int count) override;
  void HideDownPanel(float time);
  void ShowDownPanel(float time) override;
  void ShowTrophy(int index);
  void ShowRate();
  void GameFailedExit() override;
  // Opens the prize-wheel popup.
  void Reward();
  void MenuBtnOpen(engine::GameObject* page);
  void anim_MenuBtnClick(engine::GameObject* button);

  // ---- the rest of what the battle core asks of the menu ----
  // The stage list's reload of `level` when the stage page has one; else fades `blackBg` in,
  // runs `onHasFadeIn`, reloads the current battle scene, runs `onStartFadeOut` and fades out.
  void MyLoadScene(int level, std::function<void()> onHasFadeIn, std::function<void()> onStartFadeOut) override;
  void ShowHomeGroup() override;
  // Hides the header, the home pages and the bottom bar while a battle is played.
  void HideHomeGroup();
  // The stage page's Play until the stage list exists: hides the home group, slides the lower
  // part away, opens the battle display, arms its success routine and starts the battle.
  void PlayFromHome();
  void EnterBattle() override;
  void ShowNextText(const std::string& text) override;

  // The spin the wheel is doing for this reward, as RotateControl starts it.
  void RotateControl();
  void ShowTips(std::string text);

  // The final angle a spin for `segment` aims at given a draw `u` in [0, 1].
  [[nodiscard]] static float EndAngle(int segment, float u);
  // The segment under the pointer for a wheel turned by `degrees`.
  [[nodiscard]] static int SegmentAt(float degrees);

  // ---- widgets ----
  std::vector<engine::Handle<engine::GameObject>> list_HomePanel;
  engine::Handle<engine::Text> text_Money;
  engine::Handle<engine::Image> image_Money;
  engine::Handle<engine::GameObject> item_AddMoneyTween;
  engine::Handle<engine::Transform> tr_AddMoneyPanel;
  engine::Handle<engine::CanvasGroup> M_GameFailedCanvasGroup;
  engine::Handle<engine::Image> M_GameFailedImage, M_FailImage;
  engine::Handle<engine::GameObject> _rewards, btn_Double1;
  engine::Handle<engine::Image> _imageDraw;
  engine::Handle<engine::GameObject> _imageBG;
  engine::Handle<engine::GameObject> _WeapenDisplay;
  engine::Handle<engine::RawImage> rawImage_Trophy;
  engine::Handle<engine::ParticleSystem> Guang;
  engine::Handle<engine::Image> blackBg;
  float TotalZEuler = 0;
  int whichReward = 0;
  bool _isRotating = false;
  bool _isRead = false;
  engine::Handle<engine::Text> text_Rank;
  engine::Handle<engine::GameObject> btn_Rank;
  engine::Handle<engine::Text> text_PlayerName;
  engine::Handle<engine::Image> image_Country;
  engine::Handle<engine::GameObject> btn_PlayerInfo;
  std::vector<engine::Handle<engine::Sprite>> list_County;
  engine::Handle<engine::GameObject> LastClick, LastOpen;
  // The stage page's line for the next level (what ShowNextText writes).
  engine::Handle<engine::Text> text_Next;
  // The level number on the stage page.
  engine::Handle<engine::Text> text_Level;
  // What HideHomeGroup and ShowHomeGroup switch: header, home pages and bottom bar.
  engine::Handle<engine::GameObject> HomeGroup;

 private:
  void ShowHeader();
  void ShowLevel();
  void OnProfileChanged(const std::string& property);
  void ShowCountry(int country);
  void PulseMoneyText();
  [[nodiscard]] engine::RectTransform* LowerStagePanel() const;
  engine::Routine Turning();
  engine::Routine PrizeRoutine();
  engine::Routine RateRoutine();
  engine::Routine TrophyRoutine(int index);
  engine::Routine LoadSceneRoutine(std::function<void()> onHasFadeIn, std::function<void()> onStartFadeOut);

  int profileKey_ = 0;
  uint64_t profileGeneration_ = 0;
  bool subscribed_ = false;
  // Fade and scene-load steps completed (the reload routine waits for the next one).
  int loadSteps_ = 0;
  engine::Handle<engine::GameObject> banner_;
};
