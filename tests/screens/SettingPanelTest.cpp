/*
 * Checks that the settings page and the profile stay in step in both directions. Values are put in
 * the profile before the page opens, read off its controls, then changed through the controls and
 * read from the profile again. The language test also builds the hub, so that a switch made on
 * this page is seen in texts outside it.
 */
#include <gtest/gtest.h>

#include "content/panels/PanelLayouts.h"
#include "engine/ui/Text.h"
#include "ScreenFixture.h"
#include "screens/SettingPanel.h"
#include "ui/mTextAdd.h"

namespace {

TEST(SettingLanguageTest, EntriesOfLanguageNumbers) {
  // Eight language numbers have an entry of their own, 0 to 7. Any other number tested here,
  // including 0, -1 and 31, falls back to entry 2, the one for language 10.
  const std::pair<int, int> cases[] = {{1, 0}, {6, 1}, {10, 2}, {15, 3}, {22, 4}, {23, 5}, {28, 6}, {30, 7},
                                       {2, 2}, {0, 2}, {-1, 2}, {31, 2}};
  for (auto [language, entry] : cases) EXPECT_EQ(SettingPanel::EntryOfLanguage(language), entry) << language;
}

class SettingPanelTest : public ScreenTest {
 protected:
  SettingPanel* Open() {
    UIManager::Instance()->PushPanel(UIPanelType::SettingPanel);
    Step();
    return UIManager::Instance()->GetUI(UIPanelType::SettingPanel)->gameObject()->GetComponent<SettingPanel>();
  }
};

TEST_F(SettingPanelTest, SlidersStartFromTheProfileAndWriteBack) {
  SaveData& profile = SaveData::Instance();
  // Above the slider's upper end, so the page must show 1.0 instead of 1.7.
  profile.BgmVolume = 1.7f;
  profile.EffectVolume = 0.25f;
  profile.SensitivityVolume = 0.6f;
  profile.language = 6;
  SettingPanel* page = Open();
  EXPECT_FLOAT_EQ(page->musicSlider.Get()->value(), 1.0f) << "clamped";
  EXPECT_FLOAT_EQ(page->effectSlider.Get()->value(), 0.25f);
  EXPECT_FLOAT_EQ(page->sensitivitySlider.Get()->value(), 0.6f);
  EXPECT_EQ(page->dropdown_Language.Get()->value(), 1);
  EXPECT_FLOAT_EQ(page->LastAudioValue, 1.0f);
  page->musicSlider.Get()->SetValue(0.4f);
  page->effectSlider.Get()->SetValue(0.9f);
  page->sensitivitySlider.Get()->SetValue(0.1f);
  EXPECT_FLOAT_EQ(profile.BgmVolume, 0.4f);
  EXPECT_FLOAT_EQ(profile.EffectVolume, 0.9f);
  EXPECT_FLOAT_EQ(profile.SensitivityVolume, 0.1f);
  EXPECT_FLOAT_EQ(page->LastAudioValue, 1.0f) << "the music follows in the next frame";
  Step();
  EXPECT_FLOAT_EQ(page->LastAudioValue, 0.4f);
}

TEST_F(SettingPanelTest, EachLanguageSwitchesTheHubsTextsAtOnce) {
  ASSERT_NE(content::panels::BuildHub(), nullptr);
  SettingPanel* page = Open();
  Step();
  // Every localised text of the interface, the hub's included, and one kept inactive.
  std::vector<mTextAdd*> texts = dd->GetComponentsInChildren<mTextAdd>(true);
  // Guards the loops below, which would pass without checking anything if few or no texts were
  // found.
  ASSERT_GT(texts.size(), 10u);
  mTextAdd* play = nullptr;
  for (mTextAdd* t : texts) {
    if (t->m_key == "1001") play = t;
  }
  ASSERT_NE(play, nullptr) << "the hub's Play button";
  for (int entry = 0; entry < 8; ++entry) {
    // No frame is stepped between this and the checks, so the texts must change within the call
    // itself.
    page->dropdown_Language.Get()->SetValue(entry);
    const int language = SettingPanel::kLanguages[entry];
    EXPECT_EQ(SaveData::Instance().language, language);
    for (mTextAdd* t : texts) {
      auto expected = DataManager::Instance()->GetLocalText(t->m_key, language);
      // Keys with no text in this language have nothing to compare with.
      if (!expected) continue;
      ASSERT_EQ(t->gameObject()->GetComponent<engine::Text>()->text(), *expected) << entry << " " << t->m_key;
    }
  }
  // The last valid entry is 7, so 8 is the first one outside. The loop above ended on language 30,
  // which must remain.
  page->LanguageChanged(8);
  EXPECT_EQ(SaveData::Instance().language, 30) << "an entry outside the list changes nothing";
}

}  // namespace
