#pragma once
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

// The level-complete screen: pays the level's money once, or twice after a video; records three
// stars and the completed level; fills the money box, whose full box pays five times the reward.
class SuccessPanel final : public UIBase {
 public:
  static constexpr const char* kBattlePanelName = "BattlePanel(Clone)";
  // The win whose single collect opens the special offer (no interstitial comes that early).
  static constexpr int kOfferLevel = 2;
  // From this level on a doubled collect may ask for a rating.
  static constexpr int kRateFromLevel = 6;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  void OnExit() override;

  void SetStar();
  void SetData();
  void ResetPanel();
  void getaddmoney();
  void ShowTrophy(int index);
  // The next battle scene has started: the cover goes.
  void OnLoadEnd();

  // The reward a level pays on collect: a target level its targets, a task level a fixed sum.
  [[nodiscard]] static int RewardFor(bool targetLevel, bool task, int targetnumber, int targetMoney,
                                     int level, int earned);
  // One money-box fill step: the box after adding `draw` (capped), and whether it is now full.
  struct BoxFill {
    float shown;   // what the box shows, at most the maximum
    float stored;  // what the profile keeps: 0 once full
    bool full;
  };
  [[nodiscard]] static BoxFill FillBox(float superget, int draw, float maximum);

  // Whether a collect has started (both collect buttons stop answering then).
  [[nodiscard]] bool Collected() const { return collecting_; }

  static inline engine::Handle<SuccessPanel> Instance;

  engine::Handle<engine::Transform> guang, Guang;
  std::vector<engine::Handle<engine::ParticleSystem>> array_Star;
  std::vector<engine::Handle<engine::GameObject>> array_StarObj;
  engine::Handle<engine::Button> btn_Get;
  engine::Handle<engine::Button> btn_Double;
  engine::Handle<engine::Text> text_Money;
  engine::Handle<engine::Animator> boxanm;
  engine::Handle<engine::Button> getboxmoneybutton;
  float Maxgetmoney = 100;
  engine::Handle<engine::Text> addmoneytex;
  engine::Handle<engine::Text> boxsli;
  engine::Handle<engine::GameObject> zhegai;
  int moneycount = 0;
  int haopingnum = 0;
  int adnum = 2;
  engine::Handle<engine::RawImage> rawImage_Trophy;

 private:
  void SingleCollect();
  void OnDoubleReward();
  // Leaves the results for the menu.
  void BackToMenu();
  void close();
  engine::Routine StarRoutine();
  engine::Routine CloseRoutine();

  engine::Coroutine starRoutine_;
  bool collecting_ = false;
  bool open_ = false;
  bool boxFull_ = false;
  bool boxPaid_ = false;
  int sceneLoadedKey_ = 0;
};
