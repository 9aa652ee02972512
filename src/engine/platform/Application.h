#pragma once
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer = 13 };

// The running program as game code sees it: paths, identity, language, and the focus, pause
// and quit events.
class Application final {
 public:
  // The folder for everything the game keeps between runs: the one set by --data-dir, else
  // $XDG_DATA_HOME/tarnwick, else ~/.local/share/tarnwick. Created on first use.
  [[nodiscard]] static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);

  [[nodiscard]] static std::string version();
  [[nodiscard]] static std::string identifier();
  [[nodiscard]] static std::string productName() { return "Tarnwick"; }
  [[nodiscard]] static std::string platform() { return "LinuxPlayer"; }
  [[nodiscard]] static RuntimePlatform runtimePlatform() { return RuntimePlatform::LinuxPlayer; }
  [[nodiscard]] static bool isEditor() { return false; }
  [[nodiscard]] static bool isMobilePlatform() { return false; }
  [[nodiscard]] static bool isDebugBuild();
  [[nodiscard]] static bool isPlaying() { return true; }

  // From LC_ALL, LC_MESSAGES or LANG (the first one set); "C", "POSIX" or nothing is English.
  [[nodiscard]] static SystemLanguage systemLanguage();
  // The mapping itself, for a locale text such as "zh_TW.UTF-8" or "pt_BR".
  [[nodiscard]] static SystemLanguage LanguageFromLocale(std::string_view locale);

  // Kept by the current engine; -1 is the platform default.
  [[nodiscard]] static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Asks the program to end: the quit event is raised (once) and the main loop stops when it
  // next reads quitRequested().
  static void Quit();
  [[nodiscard]] static bool quitRequested();
  [[nodiscard]] static bool isFocused();

  // Raised by the backend (window events) and the automation protocol; each reaches every
  // behaviour's OnApplicationFocus / OnApplicationPause / OnApplicationQuit. The quit event goes
  // out once per run and saves the preferences after the behaviours have seen it.
  static void RaiseFocus(bool hasFocus);
  static void RaisePause(bool paused);
  // The same without the recording: for the protocol, whose requests are recorded, and for a
  // replay, which ignores its own window's changes and delivers the recorded ones.
  static void DeliverFocus(bool hasFocus);
  static void DeliverPause(bool paused);
  static void RaiseQuit();

  // Opens an https address in the system browser. Anything that is not a plain https address is
  // refused; the opener runs without a shell. False when refused or the opener could not start.
  static bool OpenURL(std::string_view address);
  [[nodiscard]] static bool IsOpenableUrl(std::string_view address);
  // The program run by OpenURL with the address as its only argument; empty restores xdg-open.
  static void SetUrlOpener(std::string program);

  // Clears the quit and focus state (tests, or a second engine in one process).
  static void ResetForTesting();
};

}  // namespace engine
