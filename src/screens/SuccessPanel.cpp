/*
 * Runs the results screen after a won level. On entering, it settles the reward into the game
 * manager's score, then marks the stars, fills the money box, awards a trophy that is due and sets
 * the menu up behind itself. The score is the shared value: the label, the box payout and both
 * collects read it, so it has to be settled first. The single collect pays at once, while the
 * double one pays when the video's reward event arrives; collecting_ lets just one of them through
 * for each opening. The box pays separately, under boxFull_ and boxPaid_.
 */
#include "screens/SuccessPanel.h"

#include <algorithm>
#include <string>

#include "analytics/LogServerManager.h"
#include "battle/EventCenter.h"
#include "battle/GameManager.h"
#include "battle/WaveManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenShortcuts.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"
#include "screens/ScreenSupport.h"
#include "screens/StagePanel.h"
#include "screens/TrophyAwards.h"
#include "screens/TrophyPanel.h"
#include "sdk/SDK.h"
#include "services/AudioManager.h"
#include "ui/BattlePanel.h"
#include "ui/HomeInterfaces.h"
#include "ui/UIController.h"
#include "ui/UIManager.h"

using engine::GameObject;

void SuccessPanel::Awake() {
  Instance = this;
  UIBase::Awake();
  if (engine::Button* b = getboxmoneybutton.Get()) b->onClick.AddListener([this] { getaddmoney(); });
  // The cover stays until the next battle scene is up behind the menu.
  sceneLoadedKey_ = engine::SceneManager::AddSceneLoaded(
      [self = engine::Handle<SuccessPanel>(this)](engine::Scene&, engine::LoadSceneMode) {
        if (SuccessPanel* p = self.Get()) p->OnLoadEnd();
      });
}

void SuccessPanel::Start() {
  if (engine::Button* b = btn_Get.Get()) b->onClick.AddListener([this] { SingleCollect(); });
  if (engine::Button* b = btn_Double.Get()) {
    b->onClick.AddListener([this] {
      // A video is refused once a collect has begun. The flag is not set here, so a video that
      // brings no reward leaves the single collect usable.
      if (collecting_) return;
      GameManager::Instance()->ShowRewardAD(1);
    });
  }
  (void)EventCenter::AddListener(EventTypeEnum::AdDoubleLevelReward, this, &SuccessPanel::OnDoubleReward);
}

void SuccessPanel::OnDestroy() {
  (void)EventCenter::RemoveListener(EventTypeEnum::AdDoubleLevelReward, this, &SuccessPanel::OnDoubleReward);
  engine::SceneManager::RemoveSceneLoaded(sceneLoadedKey_);
  // Cleared only while it still points here, so a newer panel that has taken Instance over keeps
  // it.
  if (Instance.Get() == this) Instance = {};
}

void SuccessPanel::Reflect(engine::Reflector& r) {
  UIBase::Reflect(r);
  r.Field("guang", guang);
  r.Field("Guang", Guang);
  r.Field("array_Star", array_Star);
  r.Field("array_StarObj", array_StarObj);
  r.Field("btn_Get", btn_Get);
  r.Field("btn_Double", btn_Double);
  r.Field("text_Money", text_Money);
  r.Field("boxanm", boxanm);
  r.Field("getboxmoneybutton", getboxmoneybutton);
  r.Field("Maxgetmoney", Maxgetmoney);
  r.Field("addmoneytex", addmoneytex);
  r.Field("boxsli", boxsli);
  r.Field("zhegai", zhegai);
  r.Field("moneycount", moneycount);
  r.Field("haopingnum", haopingnum);
  r.Field("adnum", adnum);
  r.Field("rawImage_Trophy", rawImage_Trophy);
}

// The target check comes first, so a target level ignores the task flag: 12 targets at 5 each pay
// 60. A task on level 7 pays 700, and other levels keep what was earned.
int SuccessPanel::RewardFor(bool targetLevel, bool task, int targetnumber, int targetMoney, int level,
                            int earned) {
  if (targetLevel) return targetnumber * targetMoney;
  if (task) return level * 100;
  return earned;
}

// Adds the draw and caps it. From 90, a draw of 15 gives 105, shown as 100 with full set and 0
// stored, so the next win starts an empty box; a draw of 5 shows and stores 95.
SuccessPanel::BoxFill SuccessPanel::FillBox(float superget, int draw, float maximum) {
  const float shown = std::min(superget + static_cast<float>(draw), maximum);
  const bool full = shown >= maximum;
  return {shown, full ? 0.0f : shown, full};
}

void SuccessPanel::OnEnter() {
  GameManager* gm = GameManager::Instance();
  collecting_ = false;
  open_ = true;
  screens::SetActive(zhegai, true);
  // Without a wave manager the score stays as it was.
  if (WaveManager* wave = WaveManager::instance()) {
    gm->SetNowScore(RewardFor(GameManager::Leveltype() == LevelType::target, wave->IsTask, wave->targetnumber,
                              GameManager::TargetMoney, gm->nowLevel, gm->NowScore()));
  }
  UIBase::OnEnter();
  ResetPanel();
  SetStar();
  SetData();
  SaveData& profile = SaveData::Instance();
  // Replaying an older level never lowers the progress.
  if (profile.CompleteLevel < gm->nowLevel) profile.CompleteLevel = gm->nowLevel;
  // A level whose trophy is still to be won wins it now.
  if (auto trophy = TrophyAwards::DueTrophy(gm->nowLevel)) {
    // Once marked won, the trophy is no longer returned by DueTrophy, so replaying the level does
    // not award it again.
    TrophyPanel::GetTrophy(*trophy);
    ShowTrophy(*trophy);
  }
  if (BattlePanel* battle = BattlePanel::instance()) {
    battle->isbool = false;
    // The header comes back over the display: its back button and goal bar would sit on it. The
    // next battle's start animation shows them again.
    if (engine::Button* back = battle->btn_Back.Get()) back->gameObject()->SetActive(false);
    if (engine::GameObject* goals = battle->head1.Get()) goals->SetActive(false);
    if (engine::GameObject* targets = battle->head2.Get()) targets->SetActive(false);
    if (engine::Transform* bullets = battle->bulletContent.Get()) bullets->gameObject()->SetActive(false);
  }
  if (GameObject* gun = gm->gunObj.Get()) engine::Object::Destroy(gun);
  if (engine::Camera* cam = gm->sceneCamera.Get()) cam->SetEnabled(true);
  // The stage page comes back behind the results, and its list moves on; with the battle state
  // not Menu, the next level's scene loads there without the fade.
  if (IMenuShell* shell = IMenuShell::Current()) shell->ShowHomeGroup();
  if (StagePanel* stage = StagePanel::instance()) {
    stage->gameObject()->SetActive(true);
    if (engine::Transform* first = stage->transform()->GetChild(0)) first->gameObject()->SetActive(true);
    stage->MoveToLevel(gm->nowLevel + 1);
  }
  if (engine::Button* b = btn_Double.Get()) b->gameObject()->SetActive(true);
  if (engine::Animator* anm = boxanm.Get()) {
    anm->SetTrigger("resetdata");
    anm->SetTrigger("enter");
  }
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->ShowMRec();
}

void SuccessPanel::ResetPanel() {
  for (auto& star : array_StarObj) screens::SetActive(star, false);
}

void SuccessPanel::SetStar() {
  GameManager* gm = GameManager::Instance();
  SaveData2::Instance().SetLevelStarCount(gm->nowLevel, 3);
  // The level's card in the list shows its new stars.
  if (StagePanel* stage = StagePanel::instance()) stage->RefreshLevelList(gm->nowLevel);
  // An earlier run is stopped first so that two routines do not light the same stars.
  StopCoroutine(starRoutine_);
  starRoutine_ = StartCoroutine(StarRoutine());
  if (LogServerManager* log = LogServerManager::Instance())
    log->LogMissionPassEvent(std::to_string(gm->nowLevel), "3");
}

// Waits 0.5 s, then 0.3 s before each star: with nowStar at 3 the last one lights at about 1.4 s,
// and only then does the loop end and the single collect button return.
engine::Routine SuccessPanel::StarRoutine() {
  // The buttons wait for the stars.
  if (engine::Button* b = btn_Double.Get()) b->gameObject()->SetActive(false);
  if (engine::Button* b = btn_Get.Get()) b->gameObject()->SetActive(false);
  co_await engine::WaitForSeconds(0.5f);
  const int stars = GameManager::Instance()->nowStar;
  for (int i = 0; i < stars; ++i) {
    co_await engine::WaitForSeconds(0.3f);
    // The two lists are checked apart, so a missing entry skips its own visual while the rest of
    // the step, sound included, still runs.
    if (static_cast<size_t>(i) < array_StarObj.size()) screens::SetActive(array_StarObj[i], true);
    if (static_cast<size_t>(i) < array_Star.size()) {
      if (engine::ParticleSystem* p = array_Star[i].Get()) {
        p->transform()->SetLocalScale(engine::Vector3(29, 29, 29));
        p->Play();
      }
    }
    screens::PlaySound(AudioType::星星达成);
  }
  if (engine::Button* b = btn_Double.Get()) b->gameObject()->SetActive(true);
  if (engine::Button* b = btn_Get.Get()) b->gameObject()->SetActive(true);
}

void SuccessPanel::SetData() {
  GameManager* gm = GameManager::Instance();
  SaveData& profile = SaveData::Instance();
  if (engine::Text* t = text_Money.Get()) t->SetText(std::to_string(gm->NowScore()));
  engine::Animator* anm = boxanm.Get();
  // The animator gets fractions: where the box stood before this win, then where it ends. This
  // line must read superget before the new amount is stored below.
  if (anm) anm->SetFloat("value", profile.superget / Maxgetmoney);
  const BoxFill fill = FillBox(profile.superget, engine::Random::Range(5, 20), Maxgetmoney);
  if (anm) anm->SetFloat("endvalue", fill.shown / Maxgetmoney);
  if (engine::Text* t = boxsli.Get()) t->SetText(std::to_string(static_cast<int>(fill.shown)) + "/100");
  // The profile is already back at 0 for a full box, so from here boxFull_ is what remembers that
  // a payout is owed.
  profile.superget = fill.stored;
  boxFull_ = fill.full;
  boxPaid_ = false;
  if (engine::Button* b = getboxmoneybutton.Get()) b->gameObject()->SetActive(fill.full);
  screens::PlaySound(AudioType::胜利);
}

// Pays five times the score on top of the level's own collect: a score of 120 gives 600. The
// animator goes from 1 back to 0 to match the emptied box.
void SuccessPanel::getaddmoney() {
  // The button and the box animation both ask; a filled box pays once.
  if (!boxFull_ || boxPaid_) return;
  boxPaid_ = true;
  const int score = GameManager::Instance()->NowScore();
  if (engine::Animator* anm = boxanm.Get()) {
    anm->SetTrigger("addend");
    anm->SetTrigger("resetdata");
    anm->SetFloat("value", 1);
    anm->SetFloat("endvalue", 0);
  }
  if (engine::Text* t = boxsli.Get()) t->SetText("0/100");
  if (engine::Text* t = addmoneytex.Get()) t->SetText("+" + std::to_string(score * 5));
  if (engine::Button* b = getboxmoneybutton.Get()) b->gameObject()->SetActive(false);
  screens::AddMoney(score * 5, 10);
}

// Shared by both collects: the single one calls it at once, the double one from CloseRoutine after
// a short wait. It pops this panel and then the battle panel, and only afterwards sets the state
// to Menu.
void SuccessPanel::BackToMenu() {
  GameManager* gm = GameManager::Instance();
  UIManager::Instance()->PopPanel(gameObject()->name());
  UIManager::Instance()->PopPanel(kBattlePanelName);
  if (IMenuShell* shell = IMenuShell::Current()) shell->ShowDownPanel(0);
  if (auto* hub = dynamic_cast<UIController*>(IMenuShell::Current())) hub->Enter();
  gm->gameState = GameState::Menu;
  if (AudioManager* audio = AudioManager::Instance()) audio->MuteBgm(false);
  if (gm->GetTrophy()) {
    if (engine::RawImage* raw = rawImage_Trophy.Get()) raw->gameObject()->SetActive(false);
  }
}

void SuccessPanel::SingleCollect() {
  if (collecting_) return;
  // Raised before the payment, so a second click or a reward event arriving later returns early
  // and the level is not paid twice.
  collecting_ = true;
  const int score = GameManager::Instance()->NowScore();
  screens::AddMoney(score, 5);
  if (LogServerManager* log = LogServerManager::Instance()) log->LogMoneyChange(score, "结算单倍");
  BackToMenu();
  close();
  const int level = GameManager::Instance()->nowLevel;
  // Level 3 and up can show an interstitial, level 2 opens the offer panel instead, and level 1
  // just goes back to the menu.
  if (level >= 3) {
    adnum += 1;
    if (adnum >= 1) {
      adnum = 0;
      if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->ShowIV("通关");
    }
  } else if (level == kOfferLevel) {
    // No interstitial this early: the second win offers the video for money instead.
    UIManager::Instance()->PushPanel(UIPanelType::RMecPanel);
  }
}

void SuccessPanel::OnDoubleReward() {
  // A reward that arrives after a collect has begun (or with the panel closed) pays nothing more.
  if (collecting_ || !open_) return;
  collecting_ = true;
  // The routine waits half a second before it leaves, so the money below is added while the panel
  // is still up.
  StartCoroutine(CloseRoutine());
  const int score = GameManager::Instance()->NowScore();
  screens::AddMoney(score * 2, 10);
  if (LogServerManager* log = LogServerManager::Instance()) log->LogMoneyChange(score * 2, "结算双倍");
}

engine::Routine SuccessPanel::CloseRoutine() {
  co_await engine::WaitForSeconds(0.5f);
  BackToMenu();
  // A player pleased enough to watch for double is asked for a rating, now and then.
  const GameManager* gm = GameManager::Instance();
  // The draw comes last and is made only for an unrated player at level 6 or above; values under
  // 50 let the question through.
  if (!SaveData::Instance().RatedGame && gm->nowLevel >= kRateFromLevel &&
      engine::Random::Range(0, 100) < 50) {
    if (auto* hub = dynamic_cast<UIController*>(IMenuShell::Current())) hub->ShowRate();
  }
}

void SuccessPanel::close() {
  // Coroutines stop first: a star routine left running could light a star again after ResetPanel
  // had hidden it.
  StopAllCoroutines();
  for (auto& p : array_Star) {
    if (engine::ParticleSystem* ps = p.Get()) ps->Stop();
  }
  ResetPanel();
}

void SuccessPanel::OnExit() {
  // The object is only scaled away here, and its reward listener stays registered until OnDestroy,
  // so this flag is what turns down a late reward.
  open_ = false;
  if (Zelk::SDK* sdk = Zelk::SDK::Instance()) sdk->CloseMRec();
  if (engine::Transform* b = body()) {
    if (engine::Transform* grand = b->GetChild(0)) grand->SetLocalScale(engine::Vector3::zero());
  }
  transform()->SetLocalScale(engine::Vector3::zero());
  GameManager* gm = GameManager::Instance();
  if (gm->PlayTimes > 3) gm->PlayTimes = 2;
}

// The index counts trophies from 1 while the display textures count from 0, hence the minus one:
// trophy 3 takes texture 2. The flag is set even when there is no image to show.
void SuccessPanel::ShowTrophy(int index) {
  GameManager::Instance()->SetGetTrophy(true);
  engine::RawImage* raw = rawImage_Trophy.Get();
  if (!raw) return;
  raw->transform()->SetLocalPosition(engine::Vector3::zero());
  raw->transform()->SetLocalScale(engine::Vector3::zero());
  raw->gameObject()->SetActive(true);
  if (ITrophyDisplays* displays = ITrophyDisplays::Current()) {
    if (engine::Object* texture = displays->DisplayTexture(index - 1)) raw->SetTexture(texture);
  }
  engine::ScaleTo(raw->transform(), engine::Vector3::one(), 0.4f).SetEase(engine::Ease::OutBack);
}

void SuccessPanel::OnLoadEnd() { screens::SetActive(zhegai, false); }
