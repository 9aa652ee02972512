/*
 * Checks when a battle brings up a weapon offer, and which one. The scheduler sits on its own game
 * object and is never called directly: a test sets level, bullets and owned weapons, lets frames
 * pass and reads the names on the panel stack. To test one rule the others must be kept quiet,
 * which is done with 12 bullets, a level not divisible by three, or more than one owned weapon.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "battle/IPlayerWeapon.h"
#include "data/MyWeaponData.h"
#include "screens/WeaponOfferScheduler.h"
#include "ui/BattlePanel.h"

namespace {

// The least a weapon can be: it remembers what it was given and has no gun camera. The row is a
// borrowed pointer and must outlive this object.
class HeldWeapon final : public engine::MonoBehaviour, public IPlayerWeapon {
 public:
  void SetWeaponData(int weaponId, const MyWeaponData* weaponRow) override {
    id = weaponId;
    row = weaponRow;
  }
  [[nodiscard]] int WeaponId() const override { return id; }
  [[nodiscard]] const MyWeaponData* WeaponRow() const override { return row; }
  [[nodiscard]] engine::Transform* GunCamera() const override { return nullptr; }
  int id = 0;
  const MyWeaponData* row = nullptr;
};

class WeaponOfferSchedulerTest : public ScreenTest {
 protected:
  // The base goes first, since the scheduler's game object is created in the world it prepares.
  void SetUp() override {
    ScreenTest::SetUp();
    scheduler = engine::GameObject::Create("WeaponOfferScheduler")->AddComponent<WeaponOfferScheduler>();
  }
  // A battle of `level` with the weapon up and `bullets` left.
  void Battle(int level, int bullets) {
    gm->SetNowLevel(level);
    gm->SetBulletNumber(bullets);
    // The gun is made once and kept, so a second battle within one test reuses it.
    if (!gm->NowWeapon()) gm->nowWeapon = engine::GameObject::Create("Gun")->AddComponent<HeldWeapon>();
    gm->gameState = GameState::Battle;
    BattlePanel::isend = true;  // the battle has not been won yet
    // Frames pass only after everything is set, so the scheduler never sees a half-prepared
    // battle.
    Step(2);
  }
  // Names follow the order of the stack and carry the "(Clone)" suffix of an instantiated panel.
  [[nodiscard]] std::vector<std::string> Panels() const {
    std::vector<std::string> names;
    for (UIBase* p : UIManager::Instance()->stack()) names.push_back(p->gameObject()->name());
    return names;
  }
  WeaponOfferScheduler* scheduler = nullptr;
};

TEST_F(WeaponOfferSchedulerTest, NeverInTheMenu) {
  gm->gameState = GameState::Menu;
  // One bullet would be low enough for the super offer in a battle, so it is the menu state that
  // holds it back.
  gm->SetBulletNumber(1);
  Step(5);
  EXPECT_TRUE(Panels().empty());
}

TEST_F(WeaponOfferSchedulerTest, TheRookieOfferFromLevelTwoWhileOnlyTheFirstWeaponIsOwned) {
  SaveData::Instance().List_WeaponGot().Add(0);
  Battle(1, 12);
  EXPECT_TRUE(Panels().empty()) << "not in the first level";
  // A frame in the menu separates the two battles, so the second counts as a new one.
  gm->gameState = GameState::Menu;
  Step();
  Battle(2, 12);
  EXPECT_EQ(Panels(), std::vector<std::string>{"RookiePanel(Clone)"});
}

TEST_F(WeaponOfferSchedulerTest, TheTrialOfferEveryThirdLevelWhileAStrongerWeaponIsLocked) {
  // Owning more than the first weapon rules out the rookie offer. Level 4 leaves a remainder when
  // divided by three and stays quiet; level 6 does not and brings the trial.
  for (int id : {0, 1, 2}) SaveData::Instance().List_WeaponGot().Add(id);
  Battle(4, 12);
  EXPECT_TRUE(Panels().empty());
  gm->gameState = GameState::Menu;
  Step();
  Battle(6, 12);
  EXPECT_EQ(Panels(), std::vector<std::string>{"TryWeaponPanel(Clone)"});
  EXPECT_TRUE(gm->cantMoveScreen);
}

TEST_F(WeaponOfferSchedulerTest, TheSuperOfferOncePerBattleWhenTheBulletsRunLow) {
  for (int id : {0, 1, 2}) SaveData::Instance().List_WeaponGot().Add(id);
  Battle(4, 12);
  EXPECT_TRUE(Panels().empty());
  // The drop from 12 to 3 happens in mid-battle, so the scheduler has to keep watching the count
  // after the start.
  gm->SetBulletNumber(3);
  Step(2);
  EXPECT_EQ(Panels(), std::vector<std::string>{"SuperWeaponPanel(Clone)"});
  EXPECT_TRUE(gm->cantMoveScreen);
  UIManager::Instance()->PopPanel("SuperWeaponPanel(Clone)");
  // Fewer bullets still and no offer open: the one thing left to stop a second offer is that this
  // battle has had its own.
  gm->SetBulletNumber(2);
  Step(2);
  EXPECT_TRUE(Panels().empty()) << "once per battle";
}

TEST_F(WeaponOfferSchedulerTest, NoOfferOnceTheGoalIsReached) {
  // The last shot reaches the goal and leaves the bullets low: the result follows a moment later
  // with the battle still running, and an offer opened then would sit under the result panel.
  for (int id : {0, 1, 2}) SaveData::Instance().List_WeaponGot().Add(id);
  Battle(4, 12);
  // In this flag, false means that the goal has been reached. Otherwise the setup equals the test
  // above, where 3 bullets do bring the offer.
  BattlePanel::isend = false;
  gm->SetBulletNumber(3);
  Step(2);
  EXPECT_TRUE(Panels().empty());
}

TEST_F(WeaponOfferSchedulerTest, NoSuperOfferWhenEveryWeaponIsOwned) {
  for (const MyWeaponData& row : MyData::myweapondatas()) SaveData::Instance().List_WeaponGot().Add(row.id);
  // Two bullets would bring the super offer at this level if a weapon were still missing.
  Battle(4, 2);
  EXPECT_TRUE(Panels().empty());
}

}  // namespace
