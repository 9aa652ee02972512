/*
 * Puts bullet boxes and targets into a level without animals and checks where they appear, how
 * they move and what a hit yields. WaveManager's AddProp makes the prop and puts it in PropList;
 * the effects of Behit are then read from the game manager, the wave and the fakes for display and
 * menu.
 */
#include <string>

#include "battle/GameManager.h"
#include "battle/PropBulletBox.h"
#include "battle/PropTarget.h"
#include "battle/WaveManager.h"
#include "BattleFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class PropsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    GameManager::SetLeveltype(LevelType::special);  // no animals: only the three boxes
    gm = MakeGameManager(2);
    display = GameObject::Create("display")->AddComponent<FakeDisplay>();
    shell = GameObject::Create("menu")->AddComponent<FakeShell>();
    wave = MakeScene();
    Step();
  }

  // Returns the newest prop, the last in PropList; the cast gives null if the prop is of another
  // type than T.
  template <class T>
  T* Spawn(PropType type) {
    EXPECT_TRUE(wave->AddProp(type));
    return dynamic_cast<T*>(wave->PropList.back().Get());
  }

  GameManager* gm = nullptr;
  FakeDisplay* display = nullptr;
  FakeShell* shell = nullptr;
  WaveManager* wave = nullptr;
};

TEST_F(PropsTest, PropsArePlacedInTheSpawnAreaAtHeightFifty) {
  auto* box = Spawn<PropBulletBox>(PropType::BulletBox);
  const Vector3 p = box->transform()->position();
  EXPECT_FLOAT_EQ(p.y, 50);
  EXPECT_TRUE(p.x >= -100 && p.x <= 100);
  EXPECT_TRUE(p.z >= 400 && p.z <= 600);
  EXPECT_EQ(box->type, PropType::BulletBox);
  EXPECT_FLOAT_EQ(box->MoveSpeed, 0.5f);
}

TEST_F(PropsTest, ShootingAnAmmunitionBoxGivesExactlyFiveBullets) {
  auto* box = Spawn<PropBulletBox>(PropType::BulletBox);
  gm->SetBulletNumber(3);
  // A handle reads as null once its object is destroyed, which a raw pointer could not show.
  const engine::Handle<GameObject> handle(box->gameObject());
  box->Behit();
  Step();
  // 3 bullets plus 5 from the box.
  EXPECT_EQ(gm->BulletNumber(), 8);
  EXPECT_EQ(display->pickups, 1);
  EXPECT_EQ(handle.Get(), nullptr);
  // The hit effect is left at the box's place for 3 s.
  GameObject* effect = GameObject::Find("hit(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  Advance(3.1);
  EXPECT_EQ(GameObject::Find("hit(Clone)"), nullptr);
}

TEST_F(PropsTest, AnAmmunitionBoxDriftsTowardThePlayerAndBobs) {
  auto* box = Spawn<PropBulletBox>(PropType::BulletBox);
  const float z0 = box->transform()->position().z;
  Advance(2.0);
  // MoveSpeed 0.5 over 2 s gives 1 unit along -z.
  EXPECT_NEAR(z0 - box->transform()->position().z, 1.0f, 0.02f);
  EXPECT_NEAR(box->up, 0.6f, 0.01f);
  // The curve (0, 0) → (0.5, 1) → (1, 0) lifts it above 50 in between.
  EXPECT_GT(box->transform()->position().y, 50.5f);
}

TEST_F(PropsTest, HittingATargetCountsItAndShowsTheMoney) {
  auto* target = Spawn<PropTarget>(PropType::target);
  EXPECT_TRUE(target->height >= 50 && target->height <= 69);
  EXPECT_TRUE(target->MoveSpeed >= 0.4f && target->MoveSpeed <= 0.6f);
  target->Behit();
  EXPECT_EQ(wave->TargetNumber(), 1);
  EXPECT_EQ(display->head2Money, "+100");
  EXPECT_EQ(shell->money, (std::vector<std::pair<int, int>>{{0, 3}}));
  // The text shows the running total: two targets at 100 make +200.
  Spawn<PropTarget>(PropType::target)->Behit();
  EXPECT_EQ(display->head2Money, "+200");
}

TEST_F(PropsTest, AMissingPropResourceFailsTheSpawn) {
  engine::Resources::RegisterPrefab("Prefabs/Prop/target", [] { return std::unique_ptr<GameObject>(); });
  errorLines.clear();
  EXPECT_FALSE(wave->AddProp(PropType::target));
  EXPECT_FALSE(errorLines.empty());
  // Puts back the target prefab that this test replaced, so the missing resource does not reach
  // later tests.
  RegisterTemplates();
}

}  // namespace
