// The configuration text: clear and encrypted forms, the key table, the sections and their
// validity, unreadable texts, loading from a resource or a file, and the shipped configuration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Base64.h"
#include "services/ConfigManager.h"

namespace fs = std::filesystem;

namespace {

// Checks how ConfigManager reads a configuration given as clear JSON or as Base64 over AES-ECB. A
// text goes in directly or from a file, is decrypted if needed, and fills the sections; ExpectFull
// and ExpectEmpty describe the two end states, complete or back to defaults. The single instance,
// the chosen file, the assets root and the log sink are static state, which the fixture resets
// around each test. The last part reads the shipped configuration and runs the editing tool
// against it, so it needs TW_ASSETS_DIR.
const char* kFullConfig = R"({
  "version": "2.4.1",
  "bi_name": "bi_test",
  "platform": "android",
  "game_name": "Test Game",
  "package_name": "com.example.test",
  "store_id": "store-77",
  "email": "help@example.org",
  "invite_name": "inviter",
  "adjust_attribute": "adj_attr",
  "money_attribute": "money_attr",
  "device_list": ["aaaa-1111", 42, "bbbb-2222"],
  "libs": {
    "adjust": {"app_id": "adjapp", "events": {"open": "tok1", "stage_end": "tok2", "odd": 7}},
    "ironsrc": {"app_id": "iron1"},
    "facebook": {"app_id": "fb1"},
    "admob": {"app_id": "ca-app-pub-1~2"},
    "max": {
      "sdk_key": "sdk-key",
      "max_banner_ad_unit_id": "banner-1",
      "interstitial_ad_unit_id": "inter-1",
      "rewarded_ad_unit_id": "reward-1",
      "max_mrec_ad_unit_id": "mrec-1"
    }
  },
  "extra": {"answer": 42}
})";

// These 18 names do not occur as a list in kFullConfig: the loader supplies them. They are
// compared as a vector, so their order counts too.
const std::vector<std::string> kEventKeys = {
    "g_player_level", "g_vip_level", "g_total_pay", "g_total_coin",  "g_total_diamond",
    "player_id",      "id",          "name",        "order_id",      "value",
    "type",           "new_value",   "stage_id",    "next_stage_id", "time",
    "result",         "reason",      "power_ok"};

// Encrypted independently of ConfigManager, as the build tools would.
std::string EncryptForTest(const std::string& plain, const std::string& key = tw::settings::kConfigKey) {
  // Goes straight to the engine's AES and Base64, so a change to the format in ConfigManager shows
  // up as a mismatch instead of cancelling itself out.
  auto cipher = engine::Aes::EncryptEcb(plain, key);
  // A fatal assertion needs a function returning void, so a failure is just recorded here and
  // value_or supplies an empty text to go on with.
  EXPECT_TRUE(cipher.ok()) << cipher.error();
  return engine::Base64::Encode(cipher.value_or(""));
}

void ExpectEmpty(const ConfigManager& c) {
  EXPECT_EQ(c.basic.Version, "");
  EXPECT_EQ(c.basic.BIName, "");
  EXPECT_EQ(c.basic.PackageName, "");
  EXPECT_TRUE(c.basic.DebugADIDList.empty());
  // This field has a default that is not zero. ExpectFull wants the same 10, so loading
  // kFullConfig leaves it as it is.
  EXPECT_EQ(c.basic.IVInterval, 10);
  EXPECT_FALSE(c.adjust.Vaild);
  EXPECT_EQ(c.adjust.AppID, "");
  EXPECT_TRUE(c.adjust.events.empty());
  EXPECT_TRUE(c.adjust.eventKeyList.empty());
  EXPECT_FALSE(c.ironsrc.Vaild);
  EXPECT_FALSE(c.facebook.Vaild);
  EXPECT_FALSE(c.admob.Vaild);
  EXPECT_FALSE(c.max.Vaild);
  EXPECT_EQ(c.max.SdkKey, "");
  EXPECT_EQ(c.max.RewardedAdUnitId, "");
  // The raw tree must be emptied as well, or values of an earlier text would stay readable through
  // it.
  EXPECT_TRUE(c.JsonNode.is_null());
}

void ExpectFull(const ConfigManager& c) {
  EXPECT_EQ(c.basic.Version, "2.4.1");
  EXPECT_EQ(c.basic.BIName, "bi_test");
  EXPECT_EQ(c.basic.Platform, "android");
  EXPECT_EQ(c.basic.GameName, "Test Game");
  EXPECT_EQ(c.basic.PackageName, "com.example.test");
  // The JSON key for this field is store_id.
  EXPECT_EQ(c.basic.SroteID, "store-77");
  EXPECT_EQ(c.basic.Email, "help@example.org");
  EXPECT_EQ(c.basic.InviteName, "inviter");
  EXPECT_EQ(c.basic.AdjustAttribute, "adj_attr");
  EXPECT_EQ(c.basic.MoneyAttribute, "money_attr");
  EXPECT_EQ(c.basic.IVInterval, 10);
  // The list in kFullConfig has 42 between the two texts. An entry that is not a text is dropped
  // and the others keep their order.
  EXPECT_EQ(c.basic.DebugADIDList, (std::vector<std::string>{"aaaa-1111", "bbbb-2222"}));
  EXPECT_FALSE(c.basic.isAbPackEnable);

  EXPECT_TRUE(c.adjust.Vaild);
  EXPECT_EQ(c.adjust.AppID, "adjapp");
  // Unlike a list entry, an event with a wrong value keeps its key: "odd": 7 becomes an empty
  // token.
  const std::map<std::string, std::string> events = {{"open", "tok1"}, {"stage_end", "tok2"}, {"odd", ""}};
  EXPECT_EQ(c.adjust.events, events);
  EXPECT_EQ(c.adjust.eventKeyList, kEventKeys);

  EXPECT_TRUE(c.ironsrc.Vaild);
  EXPECT_EQ(c.ironsrc.AppID, "iron1");
  EXPECT_TRUE(c.facebook.Vaild);
  EXPECT_EQ(c.facebook.AppID, "fb1");
  EXPECT_TRUE(c.admob.Vaild);
  EXPECT_EQ(c.admob.AppID, "ca-app-pub-1~2");
  EXPECT_TRUE(c.max.Vaild);
  EXPECT_EQ(c.max.SdkKey, "sdk-key");
  EXPECT_EQ(c.max.BannerAdUnitId, "banner-1");
  EXPECT_EQ(c.max.InterstitialAdUnitId, "inter-1");
  EXPECT_EQ(c.max.RewardedAdUnitId, "reward-1");
  EXPECT_EQ(c.max.MRecAdUnitId, "mrec-1");

  // "extra" belongs to no section. Such keys are still reachable through the raw tree.
  EXPECT_EQ(c.JsonNode["extra"]["answer"], 42);
}

class ConfigManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("tw_config_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    savedRoot_ = engine::Resources::assetsRoot();
    // The sink captures this fixture, so TearDown has to reset it before the object goes away.
    // Errors go into both lists and other levels just into lines, which lets tests tell a warning
    // from an error.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
      lines.emplace_back(line);
    });
    // Drops an instance left by earlier code, so the first Instance call in a test reads with that
    // test's settings.
    ConfigManager::ResetInstance();
    ConfigManager::SetConfigFile("");
  }
  void TearDown() override {
    ConfigManager::ResetInstance();
    ConfigManager::SetConfigFile("");
    // Put back before the folder is removed, so the root does not point at a deleted place.
    engine::Resources::SetAssetsRoot(savedRoot_);
    engine::Log::ResetSink();
    fs::remove_all(dir_);
  }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // Lets a name contain folders, as in "Configs/Clear". Writing to an existing name replaces its
    // content.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  fs::path dir_;
  std::string savedRoot_;
  std::vector<std::string> lines;
  std::vector<std::string> errors;
};

TEST_F(ConfigManagerTest, ClearJsonFillsEverySection) {
  ConfigManager c;
  EXPECT_TRUE(c.LoadFromText(kFullConfig));
  ExpectFull(c);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigManagerTest, EncryptedTextReadsLikeTheClearOne) {
  auto c = ConfigManager::FromText(EncryptForTest(kFullConfig));
  ExpectFull(*c);
  // FromText hands back the manager and no success flag, so the empty error list stands in for
  // one.
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigManagerTest, LineEndsAroundEitherFormAreIgnored) {
  // Editors and `tool > file` add them; neither Base64 nor JSON is changed by dropping them.
  for (const std::string& text :
       {"\n  " + std::string(kFullConfig) + "\r\n", EncryptForTest(kFullConfig) + "\n"}) {
    // A new manager for each text, so that the second form cannot pass on values left by the
    // first.
    ConfigManager c;
    EXPECT_TRUE(c.LoadFromText(text));
    ExpectFull(c);
  }
}

TEST_F(ConfigManagerTest, DecryptInvertsEncryptForAnyText) {
  const std::string key = ConfigManager::DefaultPassword();
  // Block boundaries (15, 16, 17 bytes), multi-byte characters and the empty text.
  const std::vector<std::string> texts = {"",
                                          "x",
                                          std::string(15, 'a'),
                                          std::string(16, 'b'),
                                          std::string(17, 'c'),
                                          "{\"a\": [1, 2, 3]}",
                                          "死亡 危险 — ünïcödé 🦌",
                                          std::string(5000, 'z')};
  for (const std::string& x : texts) {
    SCOPED_TRACE(x.substr(0, 20));
    auto enc = ConfigManager::Encrypt(x, key);
    ASSERT_TRUE(enc.ok()) << enc.error();
    // ECB uses no random start value, so the same text and key give the same output and the two
    // encryptions can be compared directly.
    EXPECT_EQ(enc.value(), EncryptForTest(x));
    auto dec = ConfigManager::Decrypt(enc.value(), key);
    ASSERT_TRUE(dec.ok()) << dec.error();
    EXPECT_EQ(dec.value(), x);
  }
  // Another key size picks another AES variant, and still round-trips.
  const std::string key256(32, 'k');
  EXPECT_EQ(ConfigManager::Decrypt(ConfigManager::Encrypt("hello", key256).value(), key256).value(), "hello");
  // AES keys are 16, 24 or 32 bytes long. Five bytes give a failed result, not a padded key.
  EXPECT_FALSE(ConfigManager::Encrypt("hello", "short").ok());
}

TEST_F(ConfigManagerTest, SectionsAreValidOnlyWhenTheirObjectIsPresent) {
  // Each row is a text and the five flags it must lead to. An empty object, as in "adjust": {}, is
  // enough to make a section valid; a text, null or list in its place is not. A max section inside
  // a libs list is not found.
  struct Case {
    const char* name;
    const char* json;
    bool adjust, ironsrc, facebook, admob, max;
  } cases[] = {
      {"no libs", R"({"version": "1"})", false, false, false, false, false},
      {"libs without max", R"({"libs": {"adjust": {}, "admob": {"app_id": "a"}}})", true, false, false, true,
       false},
      {"only max", R"({"libs": {"max": {"sdk_key": "k"}}})", false, false, false, false, true},
      {"sections not objects", R"({"libs": {"max": "x", "adjust": null, "ironsrc": [1]}})", false, false,
       false, false, false},
      {"libs not an object", R"({"libs": [{"max": {}}]})", false, false, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ConfigManager c;
    // Loading succeeds in each row: a readable top-level object is enough, and missing or mistyped
    // sections just stay off.
    EXPECT_TRUE(c.LoadFromText(k.json));
    EXPECT_EQ(c.adjust.Vaild, k.adjust);
    EXPECT_EQ(c.ironsrc.Vaild, k.ironsrc);
    EXPECT_EQ(c.facebook.Vaild, k.facebook);
    EXPECT_EQ(c.admob.Vaild, k.admob);
    EXPECT_EQ(c.max.Vaild, k.max);
    // The key list comes with the adjust section and only with it.
    EXPECT_EQ(c.adjust.eventKeyList.empty(), !k.adjust);
    // A section that is off must not carry identifiers either, so code reading them without
    // looking at the flag gets empty texts.
    if (!k.max) {
      EXPECT_EQ(c.max.SdkKey, "");
      EXPECT_EQ(c.max.InterstitialAdUnitId, "");
      EXPECT_EQ(c.max.RewardedAdUnitId, "");
      EXPECT_EQ(c.max.BannerAdUnitId, "");
      EXPECT_EQ(c.max.MRecAdUnitId, "");
    }
  }
}

TEST_F(ConfigManagerTest, MissingOrWrongTypedKeysReadAsEmpty) {
  ConfigManager c;
  ASSERT_TRUE(c.LoadFromText(
      R"({"version": 3, "bi_name": null, "device_list": "not-a-list",
          "libs": {"max": {"sdk_key": 12, "rewarded_ad_unit_id": "r"}, "adjust": {"events": ["open"]}}})"));
  EXPECT_EQ(c.basic.Version, "");
  EXPECT_EQ(c.basic.BIName, "");
  EXPECT_EQ(c.basic.Email, "");
  EXPECT_TRUE(c.basic.DebugADIDList.empty());
  // A wrong sdk_key does not switch the section off. The flag says that the object is there, not
  // that its values are usable, and the good key beside it is still read.
  EXPECT_TRUE(c.max.Vaild);
  EXPECT_EQ(c.max.SdkKey, "");
  EXPECT_EQ(c.max.RewardedAdUnitId, "r");
  EXPECT_EQ(c.max.BannerAdUnitId, "");
  EXPECT_TRUE(c.adjust.Vaild);
  EXPECT_EQ(c.adjust.AppID, "");
  EXPECT_TRUE(c.adjust.events.empty());
  // Each value that could not be used is named in the log by its key.
  for (const char* said : {R"("version" is a number, not a text)", R"("bi_name" is null, not a text)",
                           R"("device_list" is a string, not a list)", R"("libs.max.sdk_key" is a number)",
                           R"("libs.adjust.events" is an array, not an object)"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(said) != std::string::npos; }))
        << said;
  }
  // Exactly the five mistyped values are logged. Keys that are simply absent, such as email, read
  // as empty without a line.
  EXPECT_EQ(lines.size(), 5u);
}

TEST_F(ConfigManagerTest, WrongTypesDeeperDownAreNamedToo) {
  ConfigManager c;
  ASSERT_TRUE(c.LoadFromText(
      R"({"device_list": ["a", 7], "libs": {"ironsrc": "on", "adjust": {"events": {"open": "t1", "buy": 5}}}})"));
  // The 7 is dropped from the list, and its log line names it by position, device_list[1],
  // counting from 0.
  EXPECT_EQ(c.basic.DebugADIDList, std::vector<std::string>{"a"});
  EXPECT_FALSE(c.ironsrc.Vaild);
  EXPECT_EQ(c.adjust.events.at("open"), "t1");
  // The key "buy" stays in the map with an empty token, so finding an event does not mean it has
  // one.
  EXPECT_EQ(c.adjust.events.at("buy"), "");
  for (const char* said : {R"("device_list[1]" is a number)", R"("libs.ironsrc" is a string, not an object)",
                           R"("libs.adjust.events.buy" is a number)"}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(said) != std::string::npos; }))
        << said;
  }
  // Wrong types are logged below error level, because the rest of the configuration remains
  // usable.
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigManagerTest, Base64WrappedOverLinesIsAccepted) {
  const std::string flat = EncryptForTest(kFullConfig);
  auto wrap = [&](size_t width, const std::string& lineEnd, const std::string& indent) {
    std::string out;
    // Cuts the text into pieces of the given width; substr shortens the last one by itself. With
    // width 1 each character stands on its own line behind a tab.
    for (size_t i = 0; i < flat.size(); i += width) out += indent + flat.substr(i, width) + lineEnd;
    return out;
  };
  for (const std::string& text : {wrap(76, "\n", ""), wrap(64, "\r\n", ""), wrap(60, "\n", "    "), wrap(1, "\n", "\t")}) {
    SCOPED_TRACE(text.substr(0, 90));
    ConfigManager c;
    EXPECT_TRUE(c.LoadFromText(text));
    ExpectFull(c);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(ConfigManagerTest, UnreadableTextsAreReportedAndLeaveTheManagerEmpty) {
  // This key has a valid length of 16 bytes, so the failure comes from what decryption yields and
  // not from a refused key.
  const std::string wrongKey = EncryptForTest(kFullConfig, "0123456789abcdef");
  const std::string encryptedNotJson = EncryptForTest("just words, no JSON");
  // The bytes ff and fe cannot occur in UTF-8, so the text decrypts properly and is then refused
  // for its encoding.
  const std::string encryptedNotUtf8 = EncryptForTest(std::string("{\"a\": \"\xff\xfe\"}"));
  const std::string encryptedArray = EncryptForTest("[1, 2]");
  // 40 Base64 characters decode to 30 bytes, which is not a multiple of the 16-byte AES block.
  const std::string cut = EncryptForTest(kFullConfig).substr(0, 40);
  // The rows fail at different stages: decoding, decryption, parsing, or the rule that the top
  // level is an object. The binary row gives its length of 4 because its first byte is zero and
  // would otherwise end the text.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"words", "hello world"},
      {"not base64", "@@@@####"},
      {"base64 of a partial block", engine::Base64::Encode("abc")},
      {"cut encrypted text", cut},
      {"wrong key", wrongKey},
      {"encrypted, not JSON", encryptedNotJson},
      {"encrypted, not UTF-8", encryptedNotUtf8},
      {"encrypted array", encryptedArray},
      {"broken JSON", "{\"version\": \"1\", "},
      {"clear array", "[1, 2]"},
      {"only white space", " \n\t "},
      {"binary", std::string("\0\x01\x02{", 4)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    errors.clear();
    ConfigManager c;
    // A good text goes in first, so ExpectEmpty below proves that the failed load cleared the
    // fields and did not merely leave them untouched.
    ASSERT_TRUE(c.LoadFromText(kFullConfig));
    // A bad text afterwards leaves nothing of the earlier one behind.
    EXPECT_FALSE(c.LoadFromText(k.text));
    ExpectEmpty(c);
    // One line per refused text, whatever stage refused it. It also shows that the good load
    // before it logged no error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ConfigManager: the configuration is"), std::string::npos) << errors[0];
  }
}

TEST_F(ConfigManagerTest, LoadFromFileReadsAResourceOrADiskFile) {
  // Relative names are now looked up in the scratch folder, exactly as written and without an
  // extension.
  engine::Resources::SetAssetsRoot(dir_.string());
  Write("Configs/Clear", kFullConfig);
  Write("Configs/Empty", "");
  Write("Configs/Spaces", "\n\n");
  const fs::path disk = Write("outside/my-config.json", EncryptForTest(kFullConfig));

  ConfigManager a;
  EXPECT_TRUE(a.LoadFromFile("Configs/Clear"));
  ExpectFull(a);

  ConfigManager b;
  EXPECT_TRUE(b.LoadFromFile(disk.string()));  // an absolute path names a file on disk
  ExpectFull(b);

  // A file holding just line ends counts as empty here and gives no error, whereas LoadFromText
  // reports white space alone as unreadable.
  for (const char* path : {"Configs/Empty", "Configs/Spaces", "Configs/Missing"}) {
    SCOPED_TRACE(path);
    ConfigManager c;
    // The result is false although no error is logged, so callers can tell that nothing was
    // loaded.
    EXPECT_FALSE(c.LoadFromFile(path));
    ExpectEmpty(c);
  }
  EXPECT_TRUE(errors.empty());  // a missing or empty configuration is allowed: a warning only
}

TEST_F(ConfigManagerTest, InstanceIsReadOnceFromTheShippedNameOrTheGivenFile) {
  engine::Resources::SetAssetsRoot(dir_.string());
  Write(ConfigManager::kResourceName, EncryptForTest(R"({"version": "shipped"})"));
  const fs::path other = Write("elsewhere/c.json", R"({"version": "given"})");

  EXPECT_EQ(ConfigManager::Instance().basic.Version, "shipped");
  // The file changes after the first read; the instance must keep the values it already has.
  Write(ConfigManager::kResourceName, R"({"version": "changed"})");
  EXPECT_EQ(ConfigManager::Instance().basic.Version, "shipped");  // read once per run

  // Naming a file does not touch an instance that exists. The reset after it makes the next
  // Instance call read again, now from the given file.
  ConfigManager::SetConfigFile(other.string());
  ConfigManager::ResetInstance();
  EXPECT_EQ(ConfigManager::Instance().basic.Version, "given");

  auto replacement = std::make_unique<ConfigManager>();
  replacement->basic.Version = "injected";
  // Ownership moves to ConfigManager, and the next Instance call returns this object without
  // reading a file.
  ConfigManager::ResetInstance(std::move(replacement));
  EXPECT_EQ(ConfigManager::Instance().basic.Version, "injected");
}

TEST_F(ConfigManagerTest, NoConfigurationMeansEverySectionOff) {
  engine::Resources::SetAssetsRoot(dir_.string());  // holds no ConfigData_Android
  // With nothing to read, Instance still gives a usable manager whose sections are off, so callers
  // need no separate check.
  ExpectEmpty(ConfigManager::Instance());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigManagerTest, DefaultPasswordIsTheBuildSetting) {
  EXPECT_EQ(ConfigManager::DefaultPassword(), tw::settings::kConfigKey);
  // 16 bytes is the key length of AES-128; another length would change the cipher or be refused,
  // and existing encrypted files would no longer open.
  EXPECT_EQ(ConfigManager::DefaultPassword().size(), 16u);
}

// ---------------------------------------------------------------- the shipped configuration

class ShippedConfigTest : public ConfigManagerTest {
 protected:
  void SetUp() override {
    // The base runs first because it saves the old assets root, which is replaced below and
    // restored by the inherited TearDown.
    ConfigManagerTest::SetUp();
    const char* assets = std::getenv("TW_ASSETS_DIR");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on an
    // unset folder.
    ASSERT_NE(assets, nullptr) << "TW_ASSETS_DIR must name the assets folder";
    assets_ = assets;
    engine::Resources::SetAssetsRoot(assets_.string());
  }
  fs::path assets_;
};

TEST_F(ShippedConfigTest, IsEncryptedAndHasEverySection) {
  auto text = engine::Resources::LoadText(ConfigManager::kResourceName);
  ASSERT_TRUE(text.has_value());
  // Must hold before front() is called on the text below.
  ASSERT_FALSE(text->empty());
  EXPECT_NE(text->front(), '{') << "shipped in the clear";

  const ConfigManager& c = ConfigManager::Instance();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(c.basic.Platform, "android");
  EXPECT_EQ(c.basic.PackageName, tw::settings::kPackageId);
  // Pointers let the loop cover the fields without copying them. Just their presence is checked,
  // since the values may change from one release to the next.
  for (const std::string* v :
       {&c.basic.Version, &c.basic.BIName, &c.basic.GameName, &c.basic.SroteID, &c.basic.Email,
        &c.basic.InviteName, &c.basic.AdjustAttribute, &c.basic.MoneyAttribute}) {
    EXPECT_FALSE(v->empty());
  }

  ASSERT_TRUE(c.adjust.Vaild);
  EXPECT_FALSE(c.adjust.AppID.empty());
  for (const char* event : {"open", "stage_start", "stage_end", "item_change", "ad", "noads", "ad_analysis",
                            "deeplink", "money_change"}) {
    auto it = c.adjust.events.find(event);
    // A missing event and one with an empty token are separate failures; the fatal check also
    // keeps the iterator from being read at the end.
    ASSERT_NE(it, c.adjust.events.end()) << "no token for " << event;
    EXPECT_FALSE(it->second.empty()) << event;
  }
  EXPECT_EQ(c.adjust.eventKeyList, kEventKeys);

  EXPECT_TRUE(c.ironsrc.Vaild && !c.ironsrc.AppID.empty());
  EXPECT_TRUE(c.facebook.Vaild && !c.facebook.AppID.empty());
  EXPECT_TRUE(c.admob.Vaild && !c.admob.AppID.empty());
  ASSERT_TRUE(c.max.Vaild);
  for (const std::string* v : {&c.max.SdkKey, &c.max.InterstitialAdUnitId, &c.max.RewardedAdUnitId,
                               &c.max.BannerAdUnitId, &c.max.MRecAdUnitId}) {
    EXPECT_FALSE(v->empty());
  }

  // The endpoints are present but off until a deployment fills them in.
  ASSERT_TRUE(c.JsonNode.contains("analytics_url"));
  ASSERT_TRUE(c.JsonNode.contains("cross_promotion_url"));
  EXPECT_EQ(c.JsonNode["analytics_url"], "");
  EXPECT_EQ(c.JsonNode["cross_promotion_url"], "");
}

// ---------------------------------------------------------------- the editing tool

std::string RunTool(const std::string& args, int& status) {
  // The tool is expected in a tools folder beside the assets folder of the source tree, not beside
  // the folder named by TW_ASSETS_DIR.
  const fs::path tool = fs::path(tw::settings::kSourceAssetsDir).parent_path() / "tools" / "config-crypt";
  // The quotes keep a path with spaces in one piece; callers quote the paths in args the same way.
  // Error output is dropped, so the returned text is standard output alone.
  const std::string command = "'" + tool.string() + "' " + args + " 2>/dev/null";
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    // No process was started. -1 differs from 0, so callers see it as a failure like any other.
    status = -1;
    return out;
  }
  // Output is read in blocks until the tool closes it and appended by byte count, so neither its
  // size nor zero bytes in it matter.
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose waits for the tool and returns a wait status, not the plain exit code. 0 still means a
  // normal exit with code 0, which is the value callers compare with.
  status = ::pclose(p);
  return out;
}

TEST_F(ShippedConfigTest, EditingToolAgreesWithTheGame) {
  int status = 0;
  // Decrypting the shipped file gives what the game decrypts.
  const std::string clear =
      RunTool("decrypt '" + (assets_ / ConfigManager::kResourceName).string() + "'", status);
  ASSERT_EQ(status, 0);
  auto shipped = engine::Resources::LoadText(ConfigManager::kResourceName);
  ASSERT_TRUE(shipped.has_value());
  auto decrypted = ConfigManager::Decrypt(*shipped, ConfigManager::DefaultPassword());
  ASSERT_TRUE(decrypted.ok()) << decrypted.error();
  // The texts must match byte for byte, so the tool may not add a line end of its own.
  EXPECT_EQ(clear, decrypted.value());

  // What it encrypts, the game reads; it refuses text that is not JSON.
  const fs::path json = Write("edit.json", kFullConfig);
  const fs::path out = dir_ / "ConfigData_Edited";
  RunTool("encrypt '" + json.string() + "' -o '" + out.string() + "'", status);
  ASSERT_EQ(status, 0);
  ConfigManager c;
  // The path is absolute, so this reads the tool's output from disk and not from the assets
  // folder.
  EXPECT_TRUE(c.LoadFromFile(out.string()));
  ExpectFull(c);

  const fs::path bad = Write("bad.json", "{ not json");
  // Writes to the same output as the good edit, so the load below can show whether the refused run
  // touched it.
  RunTool("encrypt '" + bad.string() + "' -o '" + out.string() + "'", status);
  EXPECT_NE(status, 0);
  ConfigManager again;
  EXPECT_TRUE(again.LoadFromFile(out.string())) << "a refused edit must leave the old file";
}

}  // namespace
