/*
 * Checks the weapon shop: one row per weapon, a button that buys, selects or refuses, and labels
 * that follow the profile. The tests open the panel, set the money, press a row's button and
 * compare the profile with the labels. Opening comes first, because it gives a new player weapon 0
 * and later checks count on that weapon being owned and in use. Rows are found by weapon id, which
 * is also their position in the panel's list.
 */
#include <gtest/gtest.h>

#include "data/MyData.h"
#include "ScreenFixture.h"
#include "screens/WeaponPanel.h"

namespace {

class WeaponPanelTest : public ScreenTest {
 protected:
  WeaponPanel* Open() {
    auto* panel = Push<WeaponPanel>(UIPanelType::WeaponPanel);
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  // The checked access throws for an id without a row, which includes the last weapon.
  static WeaponItem* Row(WeaponPanel* panel, int id) { return panel->ItemList.at(static_cast<size_t>(id)).Get(); }
  static std::string Label(WeaponPanel* panel, int id) { return Row(panel, id)->BUY_Button.Get()->text(); }
  // The row is used unchecked, so the id must exist in the weapon table.
  static int Price(int id) { return MyData::GetMyWeaponDataByID(id)->money; }
};

TEST_F(WeaponPanelTest, BuildsOneRowPerWeaponButTheLastAndGivesANewPlayerTheFirst) {
  // The precondition for the check after opening: weapon 0 can then have come from nowhere but the
  // panel.
  ASSERT_TRUE(SaveData::Instance().List_WeaponGot().empty());
  WeaponPanel* panel = Open();
  EXPECT_TRUE(SaveData::Instance().List_WeaponGot().Contains(0));
  const int weapons = static_cast<int>(DataManager::Instance()->list_WeaponData().size());
  ASSERT_EQ(static_cast<int>(panel->ItemList.size()), weapons - 1) << "the rocket launcher has no row";
  for (int id = 0; id < weapons - 1; ++id) {
    WeaponItem* row = Row(panel, id);
    const MyWeaponData* data = MyData::GetMyWeaponDataByID(id);
    EXPECT_EQ(row->data.id, id);
    EXPECT_EQ(row->GUN_Name.Get()->text(), data->name);
    // The bars show a share of a fixed maximum and stop at full. With 34 as the maximum, 17
    // bullets give 0.5 and 68 would give 2 but show 1; power works the same way with 180.
    EXPECT_FLOAT_EQ(row->BulletNumber.Get()->value(), std::min(1.0f, data->bulletCount / 34.0f));
    EXPECT_FLOAT_EQ(row->BulletPower.Get()->value(), std::min(1.0f, data->power / 180.0f));
    EXPECT_TRUE(row->gameObject()->activeSelf());
  }
  EXPECT_EQ(Label(panel, 0), "USING");
  EXPECT_FALSE(Row(panel, 0)->BuyButtonImage.Get()->enabled());
  EXPECT_TRUE(Row(panel, 0)->Using.Get()->activeSelf());
  EXPECT_EQ(Label(panel, 1), std::to_string(Price(1)));
  EXPECT_FALSE(Row(panel, 1)->Using.Get()->activeSelf());
  EXPECT_FALSE(panel->MainItem.Get()->gameObject()->activeSelf()) << "the template stays hidden";
}

struct BuyCase {
  const char* name;
  int moneyOverPrice;  // money the player has, relative to the price
  bool developerMode;
  bool bought;
};

class WeaponBuyTest : public WeaponPanelTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(WeaponBuyTest, BuysWhenTheMoneyReaches) {
  const BuyCase& c = GetParam();
  WeaponPanel* panel = Open();
  // Comes before the money is set, so the amount is exact whatever this call does to it.
  if (c.developerMode) GameManager::openGAD();
  const int price = Price(3);
  SaveData::Instance().SetMoney(price + c.moneyOverPrice);
  Press(Row(panel, 3)->BUY.Get()->gameObject());
  SaveData& profile = SaveData::Instance();
  // A purchase leaves what exceeded the price: 0 for the exact price, 500 for Plenty. A refusal
  // keeps the whole sum, and in developer mode adds 10000, so one short ends at price - 1 + 10000.
  // That credit does not turn the same press into a purchase.
  const int expected = c.bought ? c.moneyOverPrice : price + c.moneyOverPrice + (c.developerMode ? 10000 : 0);
  EXPECT_EQ(profile.Money(), expected);
  EXPECT_EQ(profile.List_WeaponGot().Contains(3), c.bought);
  EXPECT_EQ(profile.nowSelectWeapon, c.bought ? 3 : 0);
  EXPECT_EQ(Label(panel, 3), c.bought ? "USING" : std::to_string(price));
  EXPECT_EQ(Label(panel, 0), c.bought ? "USE THIS" : "USING") << "every row is refreshed";
  if (c.bought) {
    EXPECT_TRUE(tips.empty());
  } else {
    // Exactly one tip, so a single press does not report the refusal twice.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], DataManager::Instance()->GetLocalText("1047").value());
  }
}

// The name of each case becomes part of the test name, so it has to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponBuyTest,
                         testing::Values(BuyCase{"ExactlyThePrice", 0, false, true}, BuyCase{"OneShort", -1, false, false},
                                         BuyCase{"OneShortInDeveloperMode", -1, true, false},
                                         BuyCase{"Plenty", 500, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponPanelTest, ASecondPressOnABoughtWeaponSelectsItWithoutChargingAgain) {
  WeaponPanel* panel = Open();
  const int price = Price(2);
  // Enough for two purchases, so a wrong second charge would go through and show up as 0 instead
  // of one price.
  SaveData::Instance().SetMoney(price * 2);
  Press(Row(panel, 2)->BUY.Get()->gameObject());
  // Going back to weapon 0 leaves weapon 2 owned but not in use, the state in which the next press
  // must select without paying.
  Press(Row(panel, 0)->BUY.Get()->gameObject());
  EXPECT_EQ(SaveData::Instance().nowSelectWeapon, 0);
  EXPECT_EQ(Label(panel, 2), "USE THIS");
  Press(Row(panel, 2)->BUY.Get()->gameObject());
  EXPECT_EQ(SaveData::Instance().Money(), price) << "paid once";
  EXPECT_EQ(SaveData::Instance().nowSelectWeapon, 2);
  EXPECT_EQ(Label(panel, 2), "USING");
  EXPECT_EQ(Label(panel, 0), "USE THIS");
  EXPECT_EQ(SaveData::Instance().List_WeaponGot().Count(), 2);
}

TEST_F(WeaponPanelTest, AWeaponNotOwnedCannotBeSelectedWithoutPaying) {
  WeaponPanel* panel = Open();
  SaveData::Instance().SetMoney(0);
  // Starts at 1 because weapon 0 already belongs to the player. Each refused press leaves one tip,
  // hence one fewer than there are rows.
  for (int id = 1; id < static_cast<int>(panel->ItemList.size()); ++id) Press(Row(panel, id)->BUY.Get()->gameObject());
  EXPECT_EQ(SaveData::Instance().nowSelectWeapon, 0);
  EXPECT_EQ(SaveData::Instance().List_WeaponGot().Count(), 1);
  EXPECT_EQ(static_cast<int>(tips.size()), static_cast<int>(panel->ItemList.size()) - 1);
}

TEST_F(WeaponPanelTest, ClosingPopsThePanelAndReopeningRefreshesTheRows) {
  WeaponPanel* panel = Open();
  Press(panel->close.Get());
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
  // Changed while the panel is closed, so the labels can be right only if reopening reads the
  // profile again.
  SaveData::Instance().List_WeaponGot().Add(4);
  SaveData::Instance().nowSelectWeapon = 4;
  EXPECT_EQ(Open(), panel) << "one instance for the run";
  EXPECT_EQ(Label(panel, 4), "USING");
  EXPECT_EQ(Label(panel, 0), "USE THIS");
  EXPECT_EQ(panel->ItemList.size(), DataManager::Instance()->list_WeaponData().size() - 1) << "rows built once";
}

}  // namespace
