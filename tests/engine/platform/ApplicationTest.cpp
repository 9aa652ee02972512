/*
 * Checks the application's identity, its language and data-folder lookup, the opening of web
 * addresses, and the delivery of focus, pause and quit events. Nearly all of this rests on
 * process-wide state: environment variables, the data path, the address opener, the log sink and
 * the preferences. Tests that change such state therefore put it back or reset it before they end,
 * so that later tests in the same process are unaffected.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "TempFolder.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/SceneTest.h"

using engine::Application;
using engine::Files;
using engine::SystemLanguage;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name records the old value. The locale test sets LC_ALL three times;
    // saving on each call would restore the test's own "zh_TW.UTF-8" at the end instead of the
    // original.
    if (!saved_.count(name)) {
      const char* old = getenv(name);
      // nullopt means the variable was unset, which the destructor must tell apart from one that
      // was set to an empty string.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Polls up to 500 times at 10 ms, about five seconds, because the opener is a separate process
// that may still be running when OpenURL returns.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500 && !Files::Exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Files::Exists(path);
}

}  // namespace

TEST(Application, Identity) {
  EXPECT_EQ(Application::identifier(), "com.qorvin.tarnwick");
  EXPECT_EQ(Application::version(), tw::settings::kVersion);
  EXPECT_FALSE(Application::version().empty());
  EXPECT_EQ(Application::platform(), "LinuxPlayer");
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::isDebugBuild(), tw::settings::kDebugBuild);
}

TEST(Application, LanguageFromLocale) {
  // An empty, "C" or "POSIX" locale means English, whereas an unrecognised language gives Unknown.
  // Encoding and modifier suffixes such as ".UTF-8" or "@euro" don't affect the result. For
  // Chinese the region decides: CN and SG give Simplified, TW and HK Traditional, and a bare "zh"
  // the general value.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"en_US.UTF-8", SystemLanguage::English},
      {"de_DE.UTF-8", SystemLanguage::German},
      {"de_AT@euro", SystemLanguage::German},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko_KR", SystemLanguage::Korean},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"ar_EG.UTF-8", SystemLanguage::Arabic},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"he_IL", SystemLanguage::Hebrew},
      {"xx_YY", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(Application::LanguageFromLocale(locale), language) << locale;
  // The numbering stored files rely on.
  EXPECT_EQ(static_cast<int>(SystemLanguage::Arabic), 1);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Chinese), 6);
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::German), 15);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Japanese), 22);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Korean), 23);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Portuguese), 28);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
  EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
  EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
}

TEST(Application, SystemLanguageReadsTheLocaleVariablesInOrder) {
  ScopedEnv env;
  // All three variables are cleared first so the host's own locale can't decide the result.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
  env.Set("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Japanese);
  // Each variable set from here on outranks the earlier ones, which keep their values: LC_ALL
  // beats LC_MESSAGES, which beats LANG.
  env.Set("LC_MESSAGES", "ko_KR.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
  env.Set("LC_ALL", "zh_TW.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
  env.Set("LC_ALL", "");  // empty counts as unset
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
}

TEST(Application, PersistentDataPathResolution) {
  // Read before any change, so that the last line can hand the same path back to later tests.
  const std::string previous = Application::persistentDataPath();
  TempFolder dir;
  ScopedEnv env;

  Application::SetPersistentDataPath(dir / "explicit/data");
  EXPECT_EQ(Application::persistentDataPath(), dir / "explicit/data");
  EXPECT_TRUE(Files::IsDirectory(dir / "explicit/data"));  // made on first use

  // An empty path drops the explicit one, so the next read works the folder out from the
  // environment. The call is repeated before each new set of variables, so no case can be answered
  // with the previous case's folder.
  Application::SetPersistentDataPath("");
  env.Set("XDG_DATA_HOME", (dir / "xdg").c_str());
  env.Set("HOME", (dir / "home").c_str());
  EXPECT_EQ(Application::persistentDataPath(), dir / "xdg/tarnwick");
  EXPECT_TRUE(Files::IsDirectory(dir / "xdg/tarnwick"));

  // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
  Application::SetPersistentDataPath("");
  env.Set("XDG_DATA_HOME", "relative/place");
  EXPECT_EQ(Application::persistentDataPath(), dir / "home/.local/share/tarnwick");
  Application::SetPersistentDataPath("");
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Application::persistentDataPath(), dir / "home/.local/share/tarnwick");
  EXPECT_TRUE(Files::IsDirectory(dir / "home/.local/share/tarnwick"));

  Application::SetPersistentDataPath(previous);
}

TEST(Application, OpenableAddresses) {
  // The scheme is matched without regard to case, and a port, a fragment and a bracketed IPv6 host
  // are all accepted.
  for (const char* ok : {"https://play.google.com/store/apps/details?id=com.qorvin.tarnwick",
                         "HTTPS://example.com", "https://example.com:8443/a%20b#frag", "https://[::1]/x"})
    EXPECT_TRUE(Application::IsOpenableUrl(ok)) << ok;
  // Besides other schemes, this covers a missing host, spaces and control characters, quotes and
  // angle brackets, and "%zz", where the percent sign lacks two hex digits. "--help" stands for
  // text a program could take as an option.
  for (const char* bad :
       {"http://example.com", "file:///etc/passwd", "javascript:alert(1)", " https://example.com",
        "https://example.com ", "https:example.com", "https:///path", "https://", "", "https://exa mple.com",
        "https://example.com/\"quoted\"", "https://example.com/%zz", "https://example.com/\n",
        "httpsx://example.com", "ftp://example.com", "https://example.com/<script>", "--help"})
    EXPECT_FALSE(Application::IsOpenableUrl(bad)) << bad;
}

// The opener gets the address as one argument, untouched, and no shell ever sees it.
TEST(Application, OpenURLRunsTheOpenerWithoutAShell) {
  TempFolder dir;
  const std::string script = dir / "opener.sh";
  const std::string record = dir / "argument.txt";
  // The script writes its argument count and first argument to a temporary name, then renames it.
  // WaitForFile looks only for the final name, so it can't find a half-written record.
  ASSERT_TRUE(Files::WriteAtomic(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + record +
                                             ".tmp\"\nmv \"" + record + ".tmp\" \"" + record + "\"\n")
                  .ok());
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  Application::SetUrlOpener(script);

  const std::string marker = dir / "shell-ran";
  // The address carries shell syntax: a command substitution, a semicolon and $IFS as a separator.
  // A shell that interpreted it would run touch and create the marker file, so the marker's
  // absence is the evidence.
  const std::string address = "https://example.com/a?b=1&c=$(touch%20x);touch$IFS" + marker + "&d='q'";
  ASSERT_TRUE(Application::OpenURL(address));
  ASSERT_TRUE(WaitForFile(record));
  // The "1|" is the script's $#; an address split into several arguments would give a higher
  // number.
  EXPECT_EQ(Files::ReadAll(record).value_or(""), "1|" + address);
  EXPECT_FALSE(Files::Exists(marker));

  // Refused addresses never reach the opener.
  ASSERT_TRUE(Files::Remove(record).ok());
  std::vector<std::string> errors;
  // The sink captures the local vector by reference, so it has to be reset before this test
  // returns.
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  for (const char* bad :
       {"http://example.com", "file:///etc/passwd", "javascript:alert(1)", " https://example.com"})
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  // One error for each of the four refused addresses; the missing opener below brings the total to
  // five.
  EXPECT_EQ(errors.size(), 4u);
  // A missing opener is a logged failure, not a crash.
  Application::SetUrlOpener(dir / "no-such-opener");
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_EQ(errors.size(), 5u);
  engine::Log::ResetSink();
  Application::SetUrlOpener("");
  // An absent file can't be waited for, so this pause gives an opener started by mistake time to
  // write its record before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(Files::Exists(record));
}

namespace {

// Records callbacks by name in order of arrival, so a test can compare the whole sequence at once.
class EventRecorder final : public engine::MonoBehaviour {
 public:
  void OnApplicationFocus(bool hasFocus) override { events.push_back(hasFocus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override {
    // Pushed before the size is stored, so the saved number counts the quit event itself.
    events.push_back("quit");
    // Stored while quitting: the quit path saves after the behaviours ran.
    engine::PlayerPrefs::SetInt("quitSeen", static_cast<int>(events.size()));
  }
  std::vector<std::string> events;
};

class ApplicationEvents : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Focus and quit state is static; a quit left over from an earlier test would keep this one
    // from being raised.
    Application::ResetForTesting();
    // Preferences go to this test's own temporary folder, which the test reloads later to see what
    // reached the disk.
    engine::PlayerPrefs::Load(dir.path());
  }
  void TearDown() override {
    Application::ResetForTesting();
    // The folder still exists at this point, because fixture members are destroyed only after
    // TearDown.
    engine::PlayerPrefs::Unload();
    SceneTest::TearDown();
  }
  TempFolder dir;
};

}  // namespace

TEST_F(ApplicationEvents, ReachEveryBehaviourAndQuitOnce) {
  auto* a = engine::GameObject::Create("A")->AddComponent<EventRecorder>();
  auto* b = engine::GameObject::Create("B")->AddComponent<EventRecorder>();
  Step();
  EXPECT_TRUE(Application::isFocused());
  Application::RaiseFocus(false);
  EXPECT_FALSE(Application::isFocused());
  Application::RaisePause(true);
  Application::RaisePause(false);
  Application::RaiseFocus(true);
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  // A second request after Quit must not reach the behaviours again, hence the single "quit" in
  // the expected list.
  Application::RaiseQuit();  // the window closing as well
  EXPECT_TRUE(Application::quitRequested());
  const std::vector<std::string> expected = {"blur", "pause", "resume", "focus", "quit"};
  EXPECT_EQ(a->events, expected);
  EXPECT_EQ(b->events, expected);

  // The preferences were saved after the behaviours' quit handlers.
  engine::PlayerPrefs::Load(dir.path());
  // Five events: blur, pause, resume, focus and quit. Both recorders write the same key with the
  // same count, so their order doesn't matter.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("quitSeen"), 5);
}
