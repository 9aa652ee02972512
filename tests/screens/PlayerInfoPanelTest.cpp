/*
 * Drives the player info panel as a user would: text goes into the name field, OK is pressed, and
 * the effect is read from the profile, the heading and the panel stack. Normally OK stores the
 * name and closes the panel. Once the developer command has been entered, the same field takes
 * commands starting with ~, and names are no longer saved. The command tests also touch
 * engine-wide settings, which they put back at the end.
 */
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "battle/FramesNumber.h"
#include "engine/platform/Application.h"
#include "engine/render/QualitySettings.h"
#include "screens/PlayerInfoPanel.h"
#include "ScreenFixture.h"

namespace {

class PlayerInfoPanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SaveData::Instance().SetPlayerName("Hunter");
    panel = Push<PlayerInfoPanel>(UIPanelType::PlayerInfoPanel);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // unchecked.
    ASSERT_NE(panel, nullptr);
  }
  void Type(const std::string& text) {
    panel->nameInputField.Get()->SetText(text);
    Press(panel->btn_OK.Get());
  }
  [[nodiscard]] std::string Head() const { return panel->headtex.Get()->text(); }
  PlayerInfoPanel* panel = nullptr;
};

TEST_F(PlayerInfoPanelTest, OkSavesTheNameAndTheKeptFlag) {
  EXPECT_EQ(panel->nameInputField.Get()->text(), "Hunter");
  Type("Mara");
  EXPECT_EQ(SaveData::Instance().PlayerName(), "Mara");
  EXPECT_EQ(SaveData::Instance().Country(), 0);
  // No panel on top means that OK also closed this one.
  EXPECT_EQ(UIManager::Instance()->top(), nullptr);
}

TEST_F(PlayerInfoPanelTest, TheDeveloperCommandSwitchesTheModeOnAndKeepsTheName) {
  Type(tw::settings::kDevCommand);
  EXPECT_TRUE(GameManager::GADopen());
  EXPECT_EQ(Head(), "开启开发者模式");
  EXPECT_EQ(SaveData::Instance().PlayerName(), "Hunter");
  EXPECT_EQ(UIManager::Instance()->top(), panel) << "the panel stays open";
  Type("Mara");
  EXPECT_EQ(SaveData::Instance().PlayerName(), "Hunter") << "no saving while developer mode is on";
  EXPECT_EQ(Head(), "开启开发者模式") << "a text without ~ does nothing";
}

struct CommandCase {
  const char* text;
  const char* reply;
};

class DeveloperCommandTest : public PlayerInfoPanelTest, public testing::WithParamInterface<CommandCase> {};

// Runs one command and checks every setting, not just the one it names, so a command that changes
// a second setting fails too.
TEST_P(DeveloperCommandTest, RepliesInTheHeading) {
  // 40 differs from the 25 that "~Max=25" sets, so both a change and its absence can be seen.
  engine::GameObject::Create("FramesNumber")->AddComponent<FramesNumber>()->MinFrames = 40;
  const int quality = engine::QualitySettings::GetQualityLevel();
  const int frameRate = engine::Application::targetFrameRate();
  // Developer mode has to be on first; otherwise the text below would be taken as a name.
  Type(tw::settings::kDevCommand);
  Type(GetParam().text);
  EXPECT_EQ(Head(), GetParam().reply);
  const std::string text = GetParam().text;
  auto* frames = engine::FindObjectsOfType<FramesNumber>().front();
  EXPECT_EQ(frames->MinFrames, text == "~Max=25" ? 25 : 40);
  EXPECT_EQ(engine::Application::targetFrameRate(), text == "~FrameRate=30" ? 30 : frameRate);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), text == "~Quality=1" ? 1 : quality);
  EXPECT_EQ(GameManager::GADopen(), text != "~Close");
  EXPECT_EQ(SaveData::Instance().PlayerName(), "Hunter");
  // Frame rate and quality belong to the whole process, so they are restored for the tests that
  // follow.
  engine::Application::SetTargetFrameRate(frameRate);
  engine::QualitySettings::SetQualityLevel(quality);
}

// Without a name generator the cases are numbered, as texts such as "~Max=25" are not valid test
// names. An unknown command gets the general error, while a known one with a bad value gets a
// reply naming it. A missing "=", an empty value, a fraction, a word and 99999999999, which is too
// large for a 32-bit int, all count as bad values.
INSTANTIATE_TEST_SUITE_P(
    Table, DeveloperCommandTest,
    testing::Values(CommandCase{"~Quality=1", "修改画质成功：1"}, CommandCase{"~Max=25", "修改触发低画质线成功：25"},
                    CommandCase{"~FrameRate=30", "修改帧数上限为：30"}, CommandCase{"~Close", "关闭开发者模式"},
                    CommandCase{"~Speed=3", "错误指令 ~ ="}, CommandCase{"~", "错误指令 ~ ="},
                    CommandCase{"~FrameRate", "指令的值须为整数：~FrameRate="},
                    CommandCase{"~FrameRate=", "指令的值须为整数：~FrameRate="},
                    CommandCase{"~Max=2.5", "指令的值须为整数：~Max="},
                    CommandCase{"~Quality=high", "指令的值须为整数：~Quality="},
                    CommandCase{"~Max=99999999999", "指令的值须为整数：~Max="}));

}  // namespace
