#pragma once
#include <string>
#include <vector>

#include "battle/IBattleDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/UIBase.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
class GameManager;

// What the night-vision button switches. The camera manager of the weapon implements it and
// registers itself; the display only drives the 8-second gauge.
class INightVisionSwitch {
 public:
  virtual ~INightVisionSwitch() = default;
  virtual void TurnToNightMode() = 0;
  virtual void TurnToNarmal() = 0;

  [[nodiscard]] static INightVisionSwitch* Current() {
    return dynamic_cast<INightVisionSwitch*>(current_.Get());
  }
  static void Register(engine::Component* self) { current_ = self; }

 private:
  static inline engine::Handle<engine::Component> current_;
};

// The display over a battle: bullets, goal bar and stars, kill strip, money badge, night vision,
// off-screen arrows, the back button. It also decides the outcome: the third star starts the
// success routine, an empty counter the failure screen.
class BattlePanel final : public UIBase, public IBattleDisplay {
 public:
  static constexpr float kNightVisionSeconds = 8.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Reflector& r) override;

  void OnEnter() override;
  void OnPause() override {}
  void OnResume() override {}
  void OnExit() override;

  // ---- IBattleDisplay ----
  void ShowWarning(bool shown) override;
  void AddBullet(int count) override;
  void getbullet() override;
  void SetLastTimeText(const std::string& text) override;
  void SetTargetTimeText(const std::string& text) override;
  void set_head2_money(int number) override;
  engine::Routine waitsuccess() override;

  void ShowTrophy(int index);
  void SetGoalStar();
  void WinDoScale();
  void HitAttackExit();
  void Text_BulletNumByString(int nowBulletNum, int sumBulletNum);
  void AddScoreTween(int score);
  void Display(GameManager* sender, const std::string& property);

  [[nodiscard]] static BattlePanel* instance() { return instance_.Get(); }
  // The goal ratio's divisor: `sumAttack`, or 1 when it is 0 so the bar never divides by zero.
  [[nodiscard]] static int GoalDivisor(int sumAttack) { return sumAttack == 0 ? 1 : sumAttack; }
  // The money label of goal marker `i` (0..2).
  [[nodiscard]] static std::string GoalLabel(int i, int sumAttack);
  // The voice line for a kill worth `score` (1 or more).
  [[nodiscard]] static int ScoreSound(int score);

  // Armed by the stage select on Play: the success routine may still run in this battle.
  static inline bool isend = false;

  // ---- widgets ----
  engine::Handle<engine::GameObject> head1, head2;
  engine::Handle<engine::Text> head2_time, head2_money, LastTime, pointTxt;
  engine::Handle<engine::Transform> bulletContent;
  engine::Handle<engine::GameObject> item_Bullet;
  std::vector<engine::Handle<engine::GameObject>> list_Bullet;
  engine::Handle<engine::Image> image_Score, image_AddScore;
  std::vector<engine::Handle<engine::Transform>> list_Goal;
  std::vector<engine::Handle<engine::ParticleSystem>> list_StarParticle;
  engine::Handle<engine::GameObject> gameObject_FinishTween;
  engine::Handle<engine::Image> image_AddBullet;
  engine::Handle<engine::Text> text_AddBullet;
  engine::Handle<engine::Button> btn_Back;
  engine::Handle<engine::Text> target_describe_txt;
  engine::Handle<engine::Image> target_describe_icon;
  engine::Handle<engine::Text> Texr_Bullet;
  engine::Handle<engine::GameObject> Obj_Danger;
  engine::Handle<engine::Text> Text_BulletNum;
  engine::Handle<engine::Image> waring;
  engine::Handle<engine::Button> infraredbtn;
  engine::Handle<engine::Image> infraredTime;
  engine::Handle<engine::Sprite> infraredactivesprite, infraredinactivesprite;
  engine::Handle<engine::GameObject> TaskImg1, TaskImg2, TaskImg3;
  engine::Handle<engine::Sprite> xing, jing;
  engine::Handle<engine::GameObject> arrow;
  engine::Handle<engine::GameObject> anm;
  engine::Handle<engine::Transform> ready, go;
  engine::Handle<engine::GameObject> _starParent;
  engine::Handle<engine::ParticleSystem> _starLight;
  std::vector<engine::Handle<engine::Image>> list_ExpImage;
  std::vector<engine::Handle<engine::Transform>> _starInitPos;

  // ---- state ----
  float xing1 = 0.4f, xing2 = 0.6f, xing3 = 0.8f;
  engine::Handle<engine::GameObject> xingobj1, xingobj2, xingobj3;
  engine::Handle<engine::Image> jingimg1, jingimg2, jingimg3;
  bool flag_star_1 = false, flag_star_2 = false, flag_star_3 = false;
  bool last_flag_star_1 = false, last_flag_star_2 = false, last_flag_star_3 = false;
  bool donefillamount = false;
  bool startCheckBullet = false;
  bool hasbullet = true;
  bool isbool = true;
  std::vector<engine::Handle<engine::GameObject>> arrowlist;
  // One flag per arrow (1 = may be shown); ints because the reflector cannot hold bools in a list.
  std::vector<int> isshow;
  float minwidth = 10;
  float widthsize = 1, heightsize = 1;
  std::vector<engine::Vector3> _list_exp_temp;
  engine::Coroutine waitPointTxtCR;
  // Seconds of night vision left; 0 when it is off.
  float nightVisionLeft = 0;

 private:
  void ChangeToTask();
  void RebuildBullets(int count);
  void StarReached(int k);
  void UpdateArrows();
  void BackClicked();
  void NightVisionClicked();
  void SetBackClickable(bool clickable);
  [[nodiscard]] engine::Transform* Strip() const;
  [[nodiscard]] float GoalFill() const;
  engine::Routine PointTxtRoutine(int money);
  engine::Routine OutOfBullets();
  engine::Routine NightVisionRoutine();
  engine::Routine HideAfter(engine::Handle<engine::GameObject> target, float seconds);

  static inline engine::Handle<BattlePanel> instance_;
  int displayKey_ = 0;
  engine::Handle<GameManager> gameManager_;
  engine::Coroutine nightVisionCR_;
  // Kill-strip moves completed so far (the strip routine waits for the next one).
  int stripMoves_ = 0;
};
