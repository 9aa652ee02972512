/*
 * Checks the three panels that offer a weapon: one gives it for good, one lends it, and one gives
 * a new player weapon 2. The tests fill the owned list, push a panel directly and then broadcast
 * the ad event that stands for a watched ad. The panel answers by changing the profile and closing
 * itself. A panel object survives its closing, so its fields can still be read afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/MyData.h"
#include "engine/random/Random.h"
#include "screens/RookiePanel.h"
#include "ScreenFixture.h"
#include "screens/SuperWeaponPanel.h"
#include "screens/TryWeaponPanel.h"

namespace {

class WeaponOfferTest : public ScreenTest {
 protected:
  static void Own(std::initializer_list<int> ids) {
    for (int id : ids) SaveData::Instance().List_WeaponGot().Add(id);
  }
};

TEST_F(WeaponOfferTest, ThePoolIsTheWeaponsNotOwnedWithoutTheRocketLauncher) {
  Own({0, 1, 5});
  std::vector<int> pool = WeaponOfferPanel::OfferPool();
  // Ids run from 0 to 10. Taking out the owned 0, 1 and 5, and 10 for the rocket launcher, leaves
  // these seven.
  EXPECT_EQ(pool, (std::vector<int>{2, 3, 4, 6, 7, 8, 9}));
  // Weapon 10 stays unowned on purpose: even as the last one missing it must not enter the pool.
  for (const MyWeaponData& row : MyData::myweapondatas()) {
    if (row.id != 10) SaveData::Instance().List_WeaponGot().Add(row.id);
  }
  EXPECT_EQ(WeaponOfferPanel::OfferPool(), std::vector<int>{9}) << "all owned: the highest weapon of the screen";
}

TEST_F(WeaponOfferTest, TheSuperOfferGivesItsWeaponForGoodAndChoosesAgain) {
  // Leaves 8 and 9 as the possible offers, so the random choice has two outcomes and the checks
  // below accept either.
  Own({0, 1, 2, 3, 4, 5, 6, 7});
  // Set by hand because the panel is pushed directly. It gives the closing panel a lock to
  // release.
  gm->cantMoveScreen = true;
  auto* offer = Push<SuperWeaponPanel>(UIPanelType::SuperWeaponPanel);
  ASSERT_NE(offer, nullptr);
  const int offered = offer->WeaponIndex;
  ASSERT_TRUE(offered == 8 || offered == 9) << offered;
  // The weapon table is read by position, which relies on row n holding weapon n.
  const auto& row = DataManager::Instance()->list_WeaponData()[static_cast<size_t>(offered)];
  EXPECT_EQ(offer->text_Bullet.Get()->text(), std::to_string(row.Bullet));
  EXPECT_EQ(offer->text_Power.Get()->text(), std::to_string(row.Power));
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdFreeWeapon).ok);
  EXPECT_TRUE(SaveData::Instance().List_WeaponGot().Contains(offered));
  EXPECT_FALSE(gm->cantMoveScreen);
  EXPECT_TRUE(Logged("super weapon panel add weapon id:" + std::to_string(offered)));
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  EXPECT_EQ(offer->WeaponIndex, offered == 8 ? 9 : 8) << "the next offer is the weapon still missing";
}

TEST_F(WeaponOfferTest, DecliningTheSuperOfferChangesNothingButTheScreenLock) {
  Own({0});
  gm->cantMoveScreen = true;
  auto* offer = Push<SuperWeaponPanel>(UIPanelType::SuperWeaponPanel);
  Press(offer->btn_No.Get());
  EXPECT_FALSE(gm->cantMoveScreen);
  // Still one weapon, the one owned at the start: declining must not hand out the offer.
  EXPECT_EQ(SaveData::Instance().List_WeaponGot().Count(), 1);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
}

TEST_F(WeaponOfferTest, TheTrialOfferLendsTheWeaponWithoutOwningIt) {
  Own({0});
  auto* offer = Push<TryWeaponPanel>(UIPanelType::TryWeaponPanel);
  ASSERT_NE(offer, nullptr);
  // The offer is drawn at random, so the test rules out the two ids it may never be, the owned 0
  // and the excluded 10.
  EXPECT_NE(offer->WeaponIndex, 0);
  EXPECT_NE(offer->WeaponIndex, 10);
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdTryWeapon).ok);
  EXPECT_EQ(SaveData::Instance().List_WeaponGot().Count(), 1) << "the trial gives nothing for good";
  EXPECT_EQ(SaveData::Instance().nowSelectWeapon, 0);
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  // The panel leaves the stack at once, but its exit animation needs a moment before the scale
  // reaches zero.
  Advance(0.3);
  EXPECT_EQ(offer->transform()->localScale().x, 0) << "hidden after its exit";
}

TEST_F(WeaponOfferTest, TheRookieOfferGivesWeaponTwoOnce) {
  Own({0});
  auto* offer = Push<RookiePanel>(UIPanelType::RookiePanel);
  EXPECT_EQ(offer->WeaponIndex, 2);
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdRookieWeapon).ok);
  // The event is repeated to show that a second reward is accepted without storing the weapon
  // twice.
  ASSERT_TRUE(EventCenter::Broadcast(EventTypeEnum::AdRookieWeapon).ok);
  const auto& owned = SaveData::Instance().List_WeaponGot().items();
  // Counts the entries, because a mere lookup would also succeed with a duplicate in the list.
  EXPECT_EQ(std::count(owned.begin(), owned.end(), 2), 1);
  EXPECT_TRUE(Logged("Rookie panel add weapon id:2"));
}

}  // namespace
