/*
 * Runs the heads-up display of a battle and turns its numbers into an outcome. Property changes of
 * the game manager redraw the bullet icons and animate the goal bar, and Update then watches the
 * animated fill, not the raw score, to award stars. OnEnter resets the state shared between these
 * steps, and WinDoScale later shows the widgets that suit the level type. The third star leads to
 * waitsuccess and an empty bullet counter to OutOfBullets; both are coroutines, so they recheck
 * shared state such as isend, nowStar or gameState. Callbacks that may outlive the panel hold a
 * handle and do nothing once it is gone.
 */
#include "ui/BattlePanel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/GameObjectPool.h"
#include "battle/IPlayerWeapon.h"
#include "battle/WaveManager.h"
#include "data/MyData.h"
#include "data/MyWeaponData.h"
#include "engine/math/NumberFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace {

// An empty or expired handle is skipped, so callers can pass optional widgets without checking
// them first.
void SetActive(const Handle<GameObject>& go, bool active) {
  if (GameObject* g = go.Get()) g->SetActive(active);
}
void SetActive(Transform* t, bool active) {
  if (t) t->gameObject()->SetActive(active);
}
// For handles to components: the whole object that carries the component is switched, not the
// component alone.
template <class C>
void SetActive(const Handle<C>& c, bool active) {
  if (C* p = c.Get()) p->gameObject()->SetActive(active);
}
void Play(AudioType type) { AudioManager::Instance()->PlaySound(type, 1); }

// Passes null through, so lookups can be chained: a missing marker gives a missing image, which
// gives a missing text.
Transform* Child(Transform* t, std::string_view name) { return t ? t->Find(name) : nullptr; }

// Characters of a UTF-8 text (continuation bytes not counted).
size_t CharCount(const std::string& s) {
  size_t n = 0;
  // A continuation byte has 10 as its top bits, so masked with 0xC0 it equals 0x80 and adds 0. A
  // three-byte character therefore adds 1, from its lead byte.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string BattlePanel::GoalLabel(int i, int sumAttack) {
  // Markers 0, 1 and 2 stand for 40, 60 and 80 percent of the total, the same shares ChangeToTask
  // sets as star thresholds outside task battles. With sumAttack 1234, marker 0 is 493.6 and is
  // rounded to 494.
  const double value = (0.4 + 0.2 * i) * sumAttack;
  return engine::FormatNumber(static_cast<long long>(std::nearbyint(value)));
}

int BattlePanel::ScoreSound(int score) {
  // Score 1 gives VO_1 itself and score 10 the value nine above it, so those ten enumerators must
  // stay consecutive. Zero or less would land below VO_1; AddScoreTween returns before calling
  // with such a score.
  if (score <= 10) return static_cast<int>(AudioType::VO_1) + score - 1;
  // From here one value serves each band of ten, upper end included: 20 still gives 25, 21 gives
  // 26, and everything above 50 gives 29.
  if (score <= 20) return 25;
  if (score <= 30) return 26;
  if (score <= 40) return 27;
  if (score <= 50) return 28;
  return 29;
}

// ---- lifecycle ----

void BattlePanel::Awake() {
  UIBase::Awake();
  Handle<BattlePanel> self(this);
  gameManager_ = GameManager::Instance();
  // The returned key is kept because OnDestroy needs it to remove exactly this subscription.
  if (GameManager* gm = gameManager_.Get()) displayKey_ = gm->AddPropertyChanged([self](GameManager* sender, const std::string& p) {
    if (BattlePanel* panel = self.Get()) panel->Display(sender, p);
  });
  instance_ = this;
  IBattleDisplay::Register(this);
  // The flying stars stay hidden until StarReached shows the one that was earned.
  if (GameObject* parent = _starParent.Get()) {
    for (int i = 0; i < parent->transform()->childCount(); ++i) parent->transform()->GetChild(i)->gameObject()->SetActive(false);
  }
  if (engine::Button* b = infraredbtn.Get()) {
    b->onClick.AddListener([self] {
      if (BattlePanel* panel = self.Get()) panel->NightVisionClicked();
    });
  }
}

void BattlePanel::Start() {
  SetActive(Strip(), false);
  // Both listeners must be removed in OnDestroy with the same event, object and method, since they
  // are registered with a plain this and not a handle.
  EventCenter::AddListener(EventTypeEnum::AddScore, this, &BattlePanel::AddScoreTween);
  EventCenter::AddListener(EventTypeEnum::Text_BulletNumByString, this, &BattlePanel::Text_BulletNumByString);
  Handle<BattlePanel> self(this);
  if (engine::Button* b = btn_Back.Get()) {
    b->onClick.AddListener([self] {
      if (BattlePanel* panel = self.Get()) panel->BackClicked();
    });
  }
  GameManager::Instance()->GameFailure.push_back([self] {
    if (BattlePanel* panel = self.Get()) panel->HitAttackExit();
  });
  // Remembers where each flying star starts. A missing image still adds a zero vector, so index k
  // - 1 keeps belonging to star k in StarReached.
  _list_exp_temp.clear();
  for (size_t i = 0; i < 3 && i < list_ExpImage.size(); ++i) {
    engine::Image* img = list_ExpImage[i].Get();
    _list_exp_temp.push_back(img ? img->transform()->position() : Vector3::zero());
  }
}

void BattlePanel::OnDestroy() {
  EventCenter::RemoveListener(EventTypeEnum::AddScore, this, &BattlePanel::AddScoreTween);
  EventCenter::RemoveListener(EventTypeEnum::Text_BulletNumByString, this, &BattlePanel::Text_BulletNumByString);
  if (GameManager* gm = gameManager_.Get()) gm->RemovePropertyChanged(displayKey_);
  // Cleared only if it still points here, so a newer panel that has already put itself in
  // instance_ is not wiped out by the old one going away.
  if (instance_.Get() == this) instance_ = nullptr;
}

// Hands the fields over under their own names, base class first. The coroutine handles and the
// private members are left out; they are set at run time.
void BattlePanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("head1", head1);
  r.Field("head2", head2);
  r.Field("head2_time", head2_time);
  r.Field("head2_money", head2_money);
  r.Field("LastTime", LastTime);
  r.Field("pointTxt", pointTxt);
  r.Field("bulletContent", bulletContent);
  r.Field("item_Bullet", item_Bullet);
  r.Field("list_Bullet", list_Bullet);
  r.Field("image_Score", image_Score);
  r.Field("image_AddScore", image_AddScore);
  r.Field("list_Goal", list_Goal);
  r.Field("list_StarParticle", list_StarParticle);
  r.Field("gameObject_FinishTween", gameObject_FinishTween);
  r.Field("image_AddBullet", image_AddBullet);
  r.Field("text_AddBullet", text_AddBullet);
  r.Field("btn_Back", btn_Back);
  r.Field("target_describe_txt", target_describe_txt);
  r.Field("target_describe_icon", target_describe_icon);
  r.Field("Texr_Bullet", Texr_Bullet);
  r.Field("Obj_Danger", Obj_Danger);
  r.Field("Text_BulletNum", Text_BulletNum);
  r.Field("waring", waring);
  r.Field("infraredbtn", infraredbtn);
  r.Field("infraredTime", infraredTime);
  r.Field("infraredactivesprite", infraredactivesprite);
  r.Field("infraredinactivesprite", infraredinactivesprite);
  r.Field("TaskImg1", TaskImg1);
  r.Field("TaskImg2", TaskImg2);
  r.Field("TaskImg3", TaskImg3);
  r.Field("xing", xing);
  r.Field("jing", jing);
  r.Field("arrow", arrow);
  r.Field("anm", anm);
  r.Field("ready", ready);
  r.Field("go", go);
  r.Field("_starParent", _starParent);
  r.Field("_starLight", _starLight);
  r.Field("list_ExpImage", list_ExpImage);
  r.Field("_starInitPos", _starInitPos);
  r.Field("xing1", xing1);
  r.Field("xing2", xing2);
  r.Field("xing3", xing3);
  r.Field("xingobj1", xingobj1);
  r.Field("xingobj2", xingobj2);
  r.Field("xingobj3", xingobj3);
  r.Field("jingimg1", jingimg1);
  r.Field("jingimg2", jingimg2);
  r.Field("jingimg3", jingimg3);
  r.Field("flag_star_1", flag_star_1);
  r.Field("flag_star_2", flag_star_2);
  r.Field("flag_star_3", flag_star_3);
  r.Field("last_flag_star_1", last_flag_star_1);
  r.Field("last_flag_star_2", last_flag_star_2);
  r.Field("last_flag_star_3", last_flag_star_3);
  r.Field("donefillamount", donefillamount);
  r.Field("startCheckBullet", startCheckBullet);
  r.Field("hasbullet", hasbullet);
  r.Field("isbool", isbool);
  r.Field("arrowlist", arrowlist);
  r.Field("isshow", isshow);
  r.Field("minwidth", minwidth);
  r.Field("widthsize", widthsize);
  r.Field("heightsize", heightsize);
  r.Field("_list_exp_temp", _list_exp_temp);
  r.Field("nightVisionLeft", nightVisionLeft);
}

// ---- opening and closing ----

void BattlePanel::OnEnter() {
  UIBase::OnEnter();
  WaveManager* wave = WaveManager::instance();
  // Without a wave manager the total counts as 0 and the labels are built from that.
  const int sumAttack = wave ? wave->sumAttack : 0;
  if (engine::Image* bar = image_Score.Get()) bar->SetFillAmount(0);
  for (size_t i = 0; i < list_Goal.size() && i < 3; ++i) {
    Transform* marker = list_Goal[i].Get();
    SetActive(Child(marker, "Star"), false);
    Transform* image = Child(marker, "Image");
    SetActive(image, true);
    if (Transform* text = Child(image, "Text")) {
      if (auto* t = text->GetComponent<engine::Text>()) t->SetText(GoalLabel(static_cast<int>(i), sumAttack));
    }
  }
  // SetGoalStar and Update lock the back button when the bar is full, so a new battle has to
  // unlock it.
  SetBackClickable(true);
  GameManager* gm = GameManager::Instance();
  if (auto level = MyData::GetSceneDataByID(gm->nowLevel); level) {
    const int trophy = level.value()->TrophyLevel;
    const auto& got = SaveData2::Instance().List_TrophyGet();
    auto it = got.find(trophy);
    // Trophy 0 means the level has none. Otherwise the trophy is announced when the map has no
    // entry for it or the entry is false.
    if (trophy != 0 && (it == got.end() || !it->second)) ShowTrophy(trophy);
  }
  // The timer, the heads, the back button and the bullet row stay hidden until WinDoScale picks
  // the ones to show.
  SetActive(LastTime, false);
  SetActive(btn_Back, false);
  SetActive(bulletContent, false);
  SetActive(head1, false);
  SetActive(head2, false);
  SetActive(waring, false);
  gm->nowStar = 0;
  // Current and previous flags are cleared together, because Update awards a star on the step from
  // false to true. A flag left true would keep its star from being awarded in this battle.
  flag_star_1 = flag_star_2 = flag_star_3 = false;
  last_flag_star_1 = last_flag_star_2 = last_flag_star_3 = false;
  donefillamount = false;
  gm->hasattacking = false;
  gm->canShowDanger = true;
  gm->cantMoveScreen = false;
  // Keeps Update from judging the counter until it has been above zero once; otherwise a battle
  // that opens with 0 bullets would at once count as out of ammunition.
  startCheckBullet = false;
  hasbullet = true;
  if (engine::Button* b = infraredbtn.Get()) {
    b->SetInteractable(true);
    if (auto* img = b->GetComponent<engine::Image>()) img->SetSprite(infraredactivesprite.Get());
  }
  nightVisionLeft = 0;
  if (engine::Image* gauge = infraredTime.Get()) gauge->SetFillAmount(1);
  if (engine::Text* t = head2_money.Get()) t->SetText("0");
  // Lets UpdateArrows show arrows again after BackClicked has switched them off.
  isbool = true;
  ChangeToTask();
}

// Chooses between the two goal displays: task images with their own thresholds, or the goal bar's
// markers. It also sets the objects the flying stars will head for.
void BattlePanel::ChangeToTask() {
  auto imageOf = [](const Handle<GameObject>& go) -> engine::Image* {
    return go.Get() ? go.Get()->GetComponent<engine::Image>() : nullptr;
  };
  jingimg1 = imageOf(TaskImg1);
  jingimg2 = imageOf(TaskImg2);
  jingimg3 = imageOf(TaskImg3);
  WaveManager* wave = WaveManager::instance();
  const bool task = wave && wave->IsTask;
  for (const auto* t : {&TaskImg1, &TaskImg2, &TaskImg3}) SetActive(*t, task);
  for (auto& marker : list_Goal) SetActive(marker, !task);
  if (task) {
    // Just under thirds, because Update tests for strictly greater. With a task of 3, the ratios
    // 0.333, 0.667 and 1.0 pass 0.33, 0.66 and 0.99 one after another.
    xing1 = 0.33f;
    xing2 = 0.66f;
    xing3 = 0.99f;
    xingobj1 = TaskImg1;
    xingobj2 = TaskImg2;
    xingobj3 = TaskImg3;
    for (const auto* img : {&jingimg1, &jingimg2, &jingimg3}) {
      if (engine::Image* i = img->Get()) i->SetSprite(jing.Get());
    }
  } else {
    xing1 = 0.4f;
    xing2 = 0.6f;
    xing3 = 0.8f;
    // A missing entry yields null, and StarReached then lets the star finish where it started.
    auto at = [this](size_t i) -> GameObject* {
      Transform* t = i < _starInitPos.size() ? _starInitPos[i].Get() : nullptr;
      return t ? t->gameObject() : nullptr;
    };
    xingobj1 = at(0);
    xingobj2 = at(1);
    xingobj3 = at(2);
  }
}

void BattlePanel::OnExit() {
  if (Transform* b = body()) b->SetLocalScale(Vector3::zero());
  transform()->SetLocalScale(Vector3::zero());
  SetActive(Strip(), false);
  // Stops the strip, night-vision and outcome routines, so none of them can push a panel after the
  // display has closed. The stored coroutine handles are reset because what they referred to has
  // ended.
  StopAllCoroutines();
  waitPointTxtCR = {};
  nightVisionCR_ = {};
  // The ready/go sequence and the star flights carry this transform as their target, so this one
  // call ends them all. The strip's moves have to be killed separately.
  engine::Tweens::Kill(transform());
  if (Transform* strip = Strip()) engine::Tweens::Kill(strip);
  startCheckBullet = false;
}

void BattlePanel::WinDoScale() {
  // Special levels show the timer with head1, target levels show head2, and the other two types
  // show head1 without a timer.
  switch (GameManager::Leveltype()) {
    case LevelType::special:
      SetActive(LastTime, true);
      SetActive(head1, true);
      SetActive(head2, false);
      break;
    case LevelType::target:
      SetActive(LastTime, false);
      SetActive(head1, false);
      SetActive(head2, true);
      break;
    case LevelType::plain:
    case LevelType::ground:
      SetActive(LastTime, false);
      SetActive(head1, true);
      SetActive(head2, false);
      break;
  }
  SetActive(btn_Back, true);
  SetActive(ready, true);
  SetActive(go, true);
  SetActive(bulletContent, true);
  Transform* r = ready.Get();
  Transform* g = go.Get();
  // With either label missing the whole sequence is skipped, including the task text at its end.
  if (!r || !g) return;
  r->SetLocalScale(Vector3::zero());
  g->SetLocalScale(Vector3::zero());
  Handle<BattlePanel> self(this);
  engine::Sequence s = engine::Tweens::Sequence();
  // Ready grows for one second and vanishes, then go does the same, so the callback that may show
  // the task text runs after about two seconds.
  s.Append(engine::ScaleTo(r, 1.0f, 1.0f));
  s.AppendCallback([r = ready] {
    if (Transform* t = r.Get()) t->SetLocalScale(Vector3::zero());
  });
  s.Append(engine::ScaleTo(g, 1.0f, 1.0f));
  s.AppendCallback([self] {
    BattlePanel* panel = self.Get();
    if (!panel) return;
    if (Transform* t = panel->go.Get()) t->SetLocalScale(Vector3::zero());
    WaveManager* wave = WaveManager::instance();
    if (!wave || !wave->IsTask) return;
    GameObject* tmpl = engine::Resources::Load<GameObject>("TaskText");
    if (!tmpl) return;
    // At the panel's origin, the middle of the screen.
    GameObject* text = engine::Object::Instantiate(tmpl, panel->transform());
    text->transform()->SetLocalPosition(Vector3::zero());
    text->SetActive(true);
    engine::Object::Destroy(text, 3.0f);
  });
  // Ties the sequence to the panel's transform so that OnExit can kill it halfway.
  s.SetTarget(transform());
}

// ---- bullets ----

void BattlePanel::Display(GameManager* sender, const std::string& property) {
  // Dispatches on the property's name; names other than these two are ignored.
  if (property == "BulletNumber") {
    RebuildBullets(sender->BulletNumber());
  } else if (property == "NowScore") {
    SetGoalStar();
  }
}

void BattlePanel::RebuildBullets(int count) {
  // Icons destroyed elsewhere are dropped first, so that the list's size is the number of living
  // icons when it is compared below.
  std::erase_if(list_Bullet, [](const Handle<GameObject>& h) { return h.Get() == nullptr; });
  // A negative count becomes 0; cast directly to size_t it would turn into a huge number.
  const size_t want = count > 0 ? static_cast<size_t>(count) : 0;
  // The template and container are part of the condition, so the loop ends instead of spinning
  // when either is missing.
  while (list_Bullet.size() < want && item_Bullet.Get() && bulletContent.Get()) {
    GameObject* icon = engine::Object::Instantiate(item_Bullet.Get(), bulletContent.Get());
    icon->SetActive(true);
    list_Bullet.push_back(icon);
  }
  while (list_Bullet.size() > want) {
    // Surplus icons go from the front, the oldest first: with 5 icons and a count of 3, the first
    // two are removed. The handle is erased right away, so the loop does not depend on when the
    // object itself disappears.
    engine::Object::Destroy(list_Bullet.front().Get());
    list_Bullet.erase(list_Bullet.begin());
  }
}

void BattlePanel::AddBullet(int count) {
  GameManager* gm = GameManager::Instance();
  gm->SetBulletNumber(gm->BulletNumber() + count);
  if (engine::Text* t = text_AddBullet.Get()) t->SetText("+" + engine::FormatNumber(count));
  // The badge's text fades with it.
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(image_AddBullet.Get()), static_cast<engine::Graphic*>(text_AddBullet.Get())}) {
    if (!g) continue;
    // Ends a fade still running from an earlier gain, so two sequences never pull at the same
    // alpha.
    engine::Tweens::Kill(g);
    engine::Sequence s = engine::Tweens::Sequence();
    // Fades in over 0.3 s, holds for 0.8 s and fades out over 0.3 s, 1.4 s in all.
    s.Append(engine::FadeTo(g, 1.0f, 0.3f));
    s.Append(engine::FadeTo(g, 0.0f, 0.3f).SetDelay(0.8f));
    s.SetTarget(g);
  }
  Play(AudioType::GetBullet);
}

void BattlePanel::getbullet() {
  SetActive(anm, true);
  StartCoroutine(HideAfter(anm, 5.0f));
}

// The handle is taken by value because the routine resumes long after the caller has returned; a
// reference could dangle by then.
engine::Routine BattlePanel::HideAfter(Handle<GameObject> target, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  SetActive(target, false);
}

void BattlePanel::Text_BulletNumByString(int nowBulletNum, int sumBulletNum) {
  if (engine::Text* t = Text_BulletNum.Get()) {
    t->SetText(engine::FormatNumber(nowBulletNum) + "/" + engine::FormatNumber(sumBulletNum));
  }
}

// ---- texts the battle core writes ----

void BattlePanel::ShowWarning(bool shown) { SetActive(waring, shown); }
void BattlePanel::SetLastTimeText(const std::string& text) {
  if (engine::Text* t = LastTime.Get()) t->SetText(text);
}
void BattlePanel::SetTargetTimeText(const std::string& text) {
  if (engine::Text* t = head2_time.Get()) t->SetText(text);
}
void BattlePanel::set_head2_money(int number) {
  // The number is a count, not an amount: the label shows it multiplied by TargetMoney.
  if (engine::Text* t = head2_money.Get()) t->SetText("+" + engine::FormatNumber(number * GameManager::TargetMoney));
}

// Raises the manager's flag without regard to which trophy it is.
void BattlePanel::ShowTrophy(int /*index*/) { GameManager::Instance()->SetGetTrophy(true); }

void BattlePanel::HitAttackExit() { GameManager::Instance()->FailBackToMain(); }

// ---- goal bar and stars ----

float BattlePanel::GoalFill() const {
  // A missing bar reads as empty, so it can neither earn stars nor lock the back button.
  engine::Image* bar = image_Score.Get();
  return bar ? bar->fillAmount() : 0.0f;
}

void BattlePanel::SetGoalStar() {
  engine::Image* bar = image_Score.Get();
  if (!bar) return;
  WaveManager* wave = WaveManager::instance();
  float target = 0;
  if (wave && wave->IsTask) {
    // Progress of the task as a fraction, such as 2 of 3 giving 0.667. A maximum of 0 gives an
    // empty bar instead of a division by zero.
    target = wave->TaskMaxNumber > 0 ? static_cast<float>(wave->TaskNumber) / static_cast<float>(wave->TaskMaxNumber) : 0.0f;
  } else {
    const int divisor = GoalDivisor(wave ? wave->sumAttack : 0);
    target = static_cast<float>(GameManager::Instance()->NowScore()) / static_cast<float>(divisor);
  }
  // The previous fill may still be running towards an older target; left alive, it would fight the
  // new one over the same bar.
  engine::Tweens::Kill(bar);
  Handle<BattlePanel> self(this);
  // The fill needs a second to arrive, and Update awards stars from the moving value, so a star
  // can come up to a second after its score.
  engine::FillAmountTo(bar, target, 1.0f).OnUpdate([self] {
    BattlePanel* panel = self.Get();
    if (!panel || panel->GoalFill() < 1.0f) return;
    Transform* third = panel->list_Goal.size() > 2 ? panel->list_Goal[2].Get() : nullptr;
    Transform* star = Child(third, "Star");
    // Locks the back button while the bar is full but the third marker's star has not appeared
    // yet, which keeps the player from leaving during the finish.
    if (!star || !star->gameObject()->activeSelf()) panel->SetBackClickable(false);
  });
}

void BattlePanel::SetBackClickable(bool clickable) {
  if (engine::Button* b = btn_Back.Get()) b->SetInteractable(clickable);
}

void BattlePanel::AddScoreTween(int score) {
  // Also protects ScoreSound, whose first band needs a score of at least 1.
  if (score <= 0) return;
  Play(static_cast<AudioType>(ScoreSound(score)));
  GameManager* gm = GameManager::Instance();
  // Done before the badge is looked up, so the score counts even if the badge is missing.
  gm->SetNowScore(gm->NowScore() + score);
  engine::Image* badge = image_AddScore.Get();
  if (!badge) return;
  auto* badgeText = badge->GetComponentInChildren<engine::Text>();
  if (badgeText) badgeText->SetText("+" + engine::FormatNumber(score));
  // Half the screen width plus 150, used as the badge's resting place on the right and its exit on
  // the left. A width of 1080 gives 690.
  const float posX = static_cast<float>(engine::Screen::width() / 2 + 150);
  auto* rt = dynamic_cast<engine::RectTransform*>(badge->transform());
  if (rt) engine::Tweens::Kill(rt);
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(badge), static_cast<engine::Graphic*>(badgeText)}) {
    if (!g) continue;
    engine::Tweens::Kill(g);
    engine::Sequence fade = engine::Tweens::Sequence();
    // Visible after 0.2 s, held for 0.8 s, gone after another 0.2 s. The fade-out starts at 1.0 s,
    // just when the slide below has ended.
    fade.Append(engine::FadeTo(g, 1.0f, 0.2f));
    fade.Append(engine::FadeTo(g, 0.0f, 0.2f).SetDelay(0.8f));
    fade.SetTarget(g);
  }
  if (!rt) return;
  engine::Sequence move = engine::Tweens::Sequence();
  // Slides to the centre in 0.2 s, waits 0.6 s and leaves to the left in 0.2 s. The callback then
  // puts the badge back on the right, so the next gain enters from there.
  move.Append(engine::AnchorPosTo(rt, engine::Vector2(0, 469), 0.2f));
  move.Append(engine::AnchorPosTo(rt, engine::Vector2(-posX, 469), 0.2f).SetDelay(0.6f));
  move.AppendCallback([h = Handle<engine::RectTransform>(rt), posX] {
    if (auto* r = h.Get()) r->SetAnchoredPosition(engine::Vector2(posX, 469));
  });
  move.SetTarget(rt);
}

// Awards star k, which must be 1, 2 or 3 because k - 1 indexes the three-element arrays below. The
// star flies to its target, and land then switches the markers.
void BattlePanel::StarReached(int k) {
  GameManager* gm = GameManager::Instance();
  gm->nowStar = k;
  GameObject* parent = _starParent.Get();
  Transform* star = parent && parent->transform()->childCount() >= k ? parent->transform()->GetChild(k - 1) : nullptr;
  const Handle<GameObject> targets[3] = {xingobj1, xingobj2, xingobj3};
  Handle<BattlePanel> self(this);
  // Runs at the end of the flight, or at once when there is no star object, so it captures handles
  // and looks everything up again.
  auto land = [self, k, star = Handle<Transform>(star)] {
    BattlePanel* panel = self.Get();
    if (!panel) return;
    if (Transform* s = star.Get()) {
      s->gameObject()->SetActive(false);
      if (engine::ParticleSystem* light = panel->_starLight.Get()) {
        // The flash comes from the object pool and goes back to it after a second, so it must not
        // be destroyed.
        GameObject* flash = GameObjectPool::Instance()->CreateObject(light->gameObject(), panel->transform());
        if (flash) {
          flash->transform()->SetPosition(s->position());
          flash->SetActive(true);
          GameObjectPool::Instance()->CloseGameObjectDelay(flash, 1.0f);
        }
      }
    }
    if (static_cast<size_t>(k - 1) < panel->list_Goal.size()) {
      Transform* marker = panel->list_Goal[k - 1].Get();
      SetActive(Child(marker, "Star"), true);
      SetActive(Child(marker, "Image"), false);
    }
    const Handle<engine::Image>* imgs[3] = {&panel->jingimg1, &panel->jingimg2, &panel->jingimg3};
    // Replaces the jing sprite that ChangeToTask set on the task image; outside task battles these
    // images are hidden.
    if (engine::Image* img = imgs[k - 1]->Get()) img->SetSprite(panel->xing.Get());
    if (static_cast<size_t>(k - 1) < panel->list_StarParticle.size()) {
      if (engine::ParticleSystem* ps = panel->list_StarParticle[k - 1].Get()) ps->Play();
    }
    Play(AudioType::星星达成);
  };
  if (star) {
    star->gameObject()->SetActive(true);
    // An earlier flight left the star at its target, so it is moved back to the position saved in
    // Start.
    if (static_cast<size_t>(k - 1) < _list_exp_temp.size()) star->SetPosition(_list_exp_temp[k - 1]);
    star->SetLocalScale(Vector3::zero());
    GameObject* target = targets[k - 1].Get();
    const Vector3 to = target ? target->transform()->position() : star->position();
    engine::Sequence s = engine::Tweens::Sequence();
    // Grows to full size in 0.2 s, then shrinks to a tenth while moving for 0.5 s; Join makes the
    // move run alongside the shrinking. It lands after 0.7 s.
    s.Append(engine::ScaleTo(star, 1.0f, 0.2f));
    s.Append(engine::ScaleTo(star, 0.1f, 0.5f));
    s.Join(engine::MoveTo(star, to, 0.5f).SetEase(engine::Ease::InSine));
    s.AppendCallback(land);
    s.SetTarget(transform());
  } else {
    land();
  }
  // The finish begins without waiting for the landing. The 1.5 s pause in waitsuccess is longer
  // than the 0.7 s flight, so the star is in place before the success panel opens.
  if (k == 3) {
    SetActive(gameObject_FinishTween, true);
    Play(AudioType::FINISH);
    StartCoroutine(waitsuccess());
  }
}

engine::Routine BattlePanel::waitsuccess() {
  // The flag is cleared before anything else happens, so a second call during the wait ends here
  // and the success panel is pushed once.
  if (!isend) co_return;
  isend = false;
  if (WaveManager* wave = WaveManager::instance()) wave->gameend();
  if (GameManager::Leveltype() == LevelType::target) {
    // In target levels Update returns before awarding stars, so the full three are given here,
    // without a pause.
    GameManager::Instance()->nowStar = 3;
  } else {
    co_await engine::WaitForSeconds(1.5f);
  }
  UIManager::Instance()->PushPanel(UIPanelType::SuccessPanel);
  GameManager::Instance()->gameState = GameState::Success;
}

// ---- each frame ----

void BattlePanel::Update() {
  // Comes before the early returns below, so arrows are refreshed even before the first bullets
  // arrive.
  UpdateArrows();
  GameManager* gm = GameManager::Instance();
  WaveManager* wave = WaveManager::instance();
  if (gm->BulletNumber() > 0) {
    startCheckBullet = true;
  }
  if (startCheckBullet) {
    bool stop = false;
    if (gm->gameState == GameState::Battle) {
      if (gm->BulletNumber() > 0) {
        hasbullet = true;
        if (GoalFill() >= 1.0f) {
          SetBackClickable(false);
          // The first frame with a full bar still runs to the end, so thresholds crossed in that
          // very frame raise their stars. Later frames stop here while bullets remain.
          if (donefillamount) stop = true;
          donefillamount = true;
        }
      } else if (hasbullet) {
        // Clearing hasbullet makes the routine start once each time the counter runs dry; a refill
        // sets it again.
        StartCoroutine(OutOfBullets());
        hasbullet = false;
      }
      if (!stop && wave) {
        // Integer division, so the result reaches 1 only when the goal is fully met: 999 of 1000
        // gives 0, 1000 gives 1. This uses the real score and can be true before the animated bar
        // is full.
        const bool met = wave->IsTask ? (wave->TaskMaxNumber > 0 && wave->TaskNumber / wave->TaskMaxNumber >= 1)
                                      : gm->NowScore() / GoalDivisor(wave->sumAttack) >= 1;
        if (met) gm->cantMoveScreen = true;
      }
    }
    if (stop) return;
  } else {
    return;
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::V)) {
    Play(AudioType::按钮点击);
    EventCenter::Broadcast(EventTypeEnum::AddScore, 1000);
  }
  // Installed only into an empty slot, and checked repeatedly, so a wave manager that appears
  // later is connected too.
  if (wave && !wave->OnDeathEvent) {
    Handle<BattlePanel> self(this);
    wave->OnDeathEvent = [self](int money) {
      BattlePanel* panel = self.Get();
      if (!panel) return;
      // A new kill replaces the strip routine still running; otherwise both would move the same
      // strip and the older one would hide it early.
      panel->StopCoroutine(panel->waitPointTxtCR);
      panel->waitPointTxtCR = panel->StartCoroutine(panel->PointTxtRoutine(money));
    };
  }
  if (GameManager::Leveltype() == LevelType::target) return;
  // The old values must be saved before the flags are raised, since the difference between the two
  // marks a newly earned star.
  last_flag_star_1 = flag_star_1;
  last_flag_star_2 = flag_star_2;
  last_flag_star_3 = flag_star_3;
  const float fill = GoalFill();
  // Flags are only ever raised here, so a falling bar neither takes a star back nor awards it
  // twice. A jump from 0 to 0.7 raises the first two at 0.4 and 0.6, and the calls below run in
  // order, leaving nowStar at 2.
  if (fill > xing1) flag_star_1 = true;
  if (fill > xing2) flag_star_2 = true;
  if (fill > xing3) flag_star_3 = true;
  if (flag_star_1 && !last_flag_star_1) StarReached(1);
  if (flag_star_2 && !last_flag_star_2) StarReached(2);
  if (flag_star_3 && !last_flag_star_3) StarReached(3);
}

// The strip has no field of its own; it is the parent of the money text, or null without that
// text.
engine::Transform* BattlePanel::Strip() const {
  engine::Text* t = pointTxt.Get();
  return t ? t->transform()->parent() : nullptr;
}

// Slides the strip in from the right, holds it for two seconds and sends it off to the left, about
// three seconds in all. Each move is awaited through the stripMoves_ counter.
engine::Routine BattlePanel::PointTxtRoutine(int money) {
  Transform* strip = Strip();
  engine::Text* text = pointTxt.Get();
  if (!strip || !text) co_return;
  engine::Tweens::Kill(strip);
  strip->gameObject()->SetActive(true);
  text->SetText("+" + engine::FormatNumber(money));
  // Half the estimated width: 33.33 for each character plus a fixed 98. Three characters give (100
  // + 98) * 0.5 = 99, which puts the text at x 79.2 and the second child at -79.2.
  const float a = (static_cast<float>(CharCount(text->text())) * 33.333332f + 98.0f) * 0.5f;
  text->transform()->SetLocalPosition(Vector3(0.8f * a, 0, 0));
  if (strip->childCount() > 1) strip->GetChild(1)->SetLocalPosition(Vector3(-0.8f * a, 0, 0));
  strip->SetLocalPosition(Vector3(700, -300, 0));
  // Counted by the tween's completion; the wait's predicate captures only `this` (a routine
  // stops with its object, and a capture with a destructor in an awaited temporary is not safe
  // with every compiler we build with).
  const int arrivals = stripMoves_;
  engine::LocalMoveXTo(strip, 0, 0.3f).SetEase(engine::Ease::InExpo).OnComplete([self = Handle<BattlePanel>(this)] {
    if (BattlePanel* p = self.Get()) ++p->stripMoves_;
  });
  // Compares with the count taken before the move started, so completions of earlier moves do not
  // end this wait.
  co_await engine::WaitUntil([this, arrivals] { return stripMoves_ != arrivals; });
  Play(AudioType::获得钱);
  co_await engine::WaitForSeconds(2.0f);
  const int departures = stripMoves_;
  engine::LocalMoveXTo(strip, -700, 0.3f).SetEase(engine::Ease::OutExpo).OnComplete([self = Handle<BattlePanel>(this)] {
    if (BattlePanel* p = self.Get()) ++p->stripMoves_;
  });
  co_await engine::WaitUntil([this, departures] { return stripMoves_ != departures; });
  co_await engine::WaitForSeconds(0.4f);
  // Releases the lock Update may have set, once the strip has left. If another kill stops this
  // routine first, the routine that replaces it does the release.
  GameManager::Instance()->cantMoveScreen = false;
  strip->gameObject()->SetActive(false);
}

engine::Routine BattlePanel::OutOfBullets() {
  GameManager* gm = GameManager::Instance();
  IPlayerWeapon* weapon = gm->NowWeapon();
  const MyWeaponData* row = weapon ? weapon->WeaponRow() : nullptr;
  const int magazine = row ? row->bulletCount : 0;
  // Sends the magazine size as both numbers, so a magazine of 5 reads 5/5; without a weapon or its
  // row it is 0/0.
  EventCenter::Broadcast(EventTypeEnum::Text_BulletNumByString, magazine, magazine);
  // The two waits add up to 1.5 s, longer than the bar's one-second fill, so the last shot can
  // still earn its star before nowStar is read.
  co_await engine::WaitForSeconds(0.5f);
  co_await engine::WaitForSeconds(1.0f);
  // Manager, weapon and row are fetched again because any of them may have changed during the
  // wait.
  gm = GameManager::Instance();
  if (gm->nowStar > 2) co_return;
  weapon = gm->NowWeapon();
  row = weapon ? weapon->WeaponRow() : nullptr;
  // Running out with this weapon is not a defeat: the player gets the selected weapon back and the
  // battle goes on.
  if (row && row->name == "SR100") {
    gm->ChangeWeapon(SaveData::Instance().nowSelectWeapon);
    co_return;
  }
  // Set before the next waits, so Update stops judging bullets and the goal in the meantime.
  gm->gameState = GameState::Fail;
  co_await engine::WaitForSeconds(0.0f);
  co_await engine::WaitForSeconds(0.5f);
  // The state is read once more, because a change to Die during the wait means the failure panel
  // must not open.
  if (GameManager::Instance()->gameState != GameState::Die) UIManager::Instance()->PushPanel(UIPanelType::FailPanel);
}

void BattlePanel::BackClicked() {
  Play(AudioType::按钮点击);
  UIManager::Instance()->PopPanel(gameObject()->name());
  GameManager::Instance()->FailBackToMain();
  // UpdateArrows hides all arrows first and then shows none while this is false; OnEnter sets it
  // again.
  isbool = false;
}

// ---- night vision ----

void BattlePanel::NightVisionClicked() {
  Play(AudioType::按钮点击);
  if (INightVisionSwitch* view = INightVisionSwitch::Current()) {
    view->TurnToNightMode();
  } else {
    engine::Log::Info("Night vision: no night-vision camera in this battle");
  }
  // The button stays disabled when the time is up. In this class OnEnter is what enables it again,
  // which allows one use per battle.
  if (engine::Button* b = infraredbtn.Get()) b->SetInteractable(false);
  nightVisionLeft = kNightVisionSeconds;
  // Two routines at once would both subtract from nightVisionLeft and drain the gauge at double
  // speed.
  StopCoroutine(nightVisionCR_);
  nightVisionCR_ = StartCoroutine(NightVisionRoutine());
}

engine::Routine BattlePanel::NightVisionRoutine() {
  for (;;) {
    nightVisionLeft = std::max(0.0f, nightVisionLeft - engine::Time::deltaTime());
    // The factor 0.125 is one eighth, matching kNightVisionSeconds: 4 s left fill half the gauge.
    // Changing that constant means changing this factor too.
    if (engine::Image* gauge = infraredTime.Get()) gauge->SetFillAmount(nightVisionLeft * 0.125f);
    // Tested after the gauge is drawn, so the last value shown is exactly 0.
    if (nightVisionLeft <= 0) break;
    co_await engine::NextFrame();
  }
  // Looked up again instead of being kept from the click, since the camera manager may have gone
  // during the eight seconds.
  if (INightVisionSwitch* view = INightVisionSwitch::Current()) view->TurnToNarmal();
  if (engine::Button* b = infraredbtn.Get()) {
    if (auto* img = b->GetComponent<engine::Image>()) img->SetSprite(infraredinactivesprite.Get());
  }
}

// ---- arrows ----

void BattlePanel::UpdateArrows() {
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  if (auto* canvas = dynamic_cast<engine::RectTransform*>(transform()->parent())) {
    // Canvas units per screen pixel: a canvas 1920 wide on a 960-pixel screen gives 2. If the
    // parent is no RectTransform, the previous factors stay in use.
    widthsize = canvas->rect().width / sw;
    heightsize = canvas->rect().height / sh;
  }
  // Hiding everything first removes arrows of animals that died or came into view, and marks each
  // arrow as free for the search below.
  for (auto& a : arrowlist) SetActive(a, false);
  WaveManager* wave = WaveManager::instance();
  GameObject* tmpl = arrow.Get();
  if (!wave || !tmpl) return;
  // Arrows project through the weapon's camera; during the arrival there is none.
  IPlayerWeapon* weapon = GameManager::Instance()->NowWeapon();
  Transform* camT = weapon ? weapon->GunCamera() : nullptr;
  engine::Camera* cam = camT ? camT->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  std::erase_if(arrowlist, [](const Handle<GameObject>& h) { return h.Get() == nullptr; });
  // Keeps one flag per arrow after destroyed arrows have been dropped; added entries start as 1.
  isshow.resize(arrowlist.size(), 1);
  for (Transform* animal : wave->GetAllAliveEnemy()) {
    if (!animal) continue;
    GameObject* a = nullptr;
    for (auto it = arrowlist.rbegin(); it != arrowlist.rend(); ++it) {
      // Inactive means not yet used in this frame. An animal already on screen leaves its arrow
      // inactive, so the next animal can take it.
      if (GameObject* g = it->Get(); g && !g->activeSelf()) {
        a = g;
        break;
      }
    }
    if (!a) {
      // The list grows when no free arrow is left, and the new ones are reused in later frames. A
      // new arrow stays hidden until its animal proves to be off screen.
      a = engine::Object::Instantiate(tmpl, tmpl->transform()->parent());
      a->SetActive(false);
      arrowlist.push_back(a);
      isshow.push_back(1);
    }
    if (!isbool) continue;
    Vector3 p = cam->WorldToScreenPoint(animal->position());
    // A point behind the camera is projected mirrored, so both coordinates are negated. For
    // example (300, 200) becomes (-300, -200), which the clamping below moves to (10, 10) with the
    // default minwidth.
    if (p.z < 0) {
      p.x = -p.x;
      p.y = -p.y;
    }
    bool off = false;
    float X = p.x, Y = p.y;
    // Each axis is clamped separately to a margin of minwidth pixels, so an animal beyond a corner
    // gets its arrow in that corner. Any clamping marks the animal as off screen.
    if (p.x < minwidth) {
      X = minwidth;
      off = true;
    } else if (p.x > sw - minwidth) {
      X = sw - minwidth;
      off = true;
    }
    if (p.y < minwidth) {
      Y = minwidth;
      off = true;
    } else if (p.y > sh - minwidth) {
      Y = sh - minwidth;
      off = true;
    }
    if (!off) continue;
    a->SetActive(true);
    // Moves the origin from the screen's corner to its centre and converts pixels to canvas units.
    // On a 1000-pixel screen with a factor of 2, X 990 becomes 2 * (990 - 500) = 980.
    const Vector3 local(widthsize * (X - sw / 2), heightsize * (Y - sh / 2), 0);
    a->transform()->SetLocalPosition(local);
    if (a->transform()->childCount() > 0) {
      Transform* pic = a->transform()->GetChild(0);
      pic->gameObject()->SetActive(true);
      // Arrows right of the centre keep the picture as it is; those on the left, or exactly at the
      // centre, get it turned half around the vertical axis, which mirrors it.
      pic->SetLocalEulerAngles(Vector3(0, local.x > 0 ? 0.0f : 180.0f, 0));
    }
  }
}
