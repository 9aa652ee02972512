/*
 * Gives the game its process-level services: data folder, language, frame rate, focus, pause and
 * quit events, and opening web addresses. Settings live in one mutex-guarded state, while the
 * focus and quit flags are atomics that can be read without it. Focus and pause enter through the
 * Raise methods, which record them and pass them to the Deliver methods; during a replay the Raise
 * methods drop them. Where an engine is needed the current one is looked up per call, and having
 * none is allowed.
 */
#include "engine/platform/Application.h"

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/time/Recording.h"

// POSIX leaves this declaration to the program; OpenURL hands it on so the opener gets the game's
// environment.
extern char** environ;

namespace engine {
namespace {

// The mutex guards all the other fields. It is not recursive, so code holding it must not call an
// Application method that locks it too.
struct AppState {
  std::mutex mutex;
  std::string dataPath;  // resolved or set
  bool dataPathReady = false;
  std::string opener = "xdg-open";
  int targetFrameRate = -1;
};

AppState& State() {
  static AppState s;
  return s;
}

std::atomic<bool> gQuitRequested{false};
// Set once the quit sequence has begun, so it runs a single time; gQuitRequested is the flag
// callers can see.
std::atomic<bool> gQuitRaised{false};
std::atomic<bool> gFocused{true};

// Treats an unset variable and an empty one alike.
std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Tries HOME, then the user database, then the current folder.
std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buffer[4096];
  // A return of 0 with a null result means the user has no entry. pw_dir points into the local
  // buffer, so it is copied into the returned string.
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return ".";
}

std::string DefaultDataPath() {
  // XDG base directories must be absolute; a relative value is ignored.
  std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return Files::Join(xdg, "tarnwick");
  return Files::Join(HomeFolder(), ".local/share/tarnwick");
}

bool IsUriCharacter(unsigned char c) {
  if (std::isalnum(c)) return true;
  // strchr also matches the terminating zero, hence the extra test. '%' is missing from the set
  // because IsOpenableUrl checks escapes itself.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != '\0';
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string Application::persistentDataPath() {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
  // After a failure the flag stays false, so the next call tries to create the folder again; the
  // path is returned either way.
  if (!s.dataPathReady) {
    if (auto made = Files::CreateDirectories(s.dataPath); !made)
      Log::Error("Application: {}", made.error());
    else
      s.dataPathReady = true;
  }
  return s.dataPath;
}

// "/data/game//" is stored as "/data/game", while a lone "/" is kept. An empty path brings the
// default back at the next read.
void Application::SetPersistentDataPath(std::string path) {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  s.dataPath = std::move(path);
  // The new folder is not created here but when the path is next asked for.
  s.dataPathReady = false;
}

std::string Application::version() { return tw::settings::kVersion; }
std::string Application::identifier() { return tw::settings::kPackageId; }
bool Application::isDebugBuild() { return tw::settings::kDebugBuild; }

SystemLanguage Application::systemLanguage() {
  // POSIX order of precedence: the first variable that is not empty decides, even if its language
  // turns out to be Unknown.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = EnvOrEmpty(name);
    if (!value.empty()) return LanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

// "de_AT.UTF-8@euro" loses "euro" as the modifier, then ".UTF-8", and splits into "de" and "AT",
// which gives German.
SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view modifier;
  if (size_t at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  if (size_t dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
  if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::English;
  std::string_view territory;
  size_t sep = locale.find_first_of("_-");
  // Without a separator sep is npos, so the whole text is the language and the territory stays
  // empty.
  std::string_view lang = locale.substr(0, sep);
  if (sep != std::string_view::npos) territory = locale.substr(sep + 1);
  std::string code;
  for (char c : lang) code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  std::string region;
  for (char c : territory) region.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));

  using L = SystemLanguage;
  // Chinese needs the region or script to choose a variant: "zh_TW" and "zh-Hant" give
  // Traditional, a bare "zh" just Chinese. The region was upper-cased above, but the modifier is
  // compared as written.
  if (code == "zh") {
    if (region == "CN" || region == "SG" || region == "HANS" || modifier == "Hans")
      return L::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO" || region == "HANT" || modifier == "Hant")
      return L::ChineseTraditional;
    return L::Chinese;
  }
  struct Entry {
    const char* code;
    L language;
  };
  // Some languages have more than one code, such as "he" and the older "iw". Chinese is absent
  // because it returned above.
  static constexpr Entry kCodes[] = {
      {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
      {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"cs", L::Czech},         {"da", L::Danish},
      {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
      {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},        {"el", L::Greek},
      {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hu", L::Hungarian},     {"is", L::Icelandic},
      {"id", L::Indonesian},    {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
      {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},    {"no", L::Norwegian},
      {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"pl", L::Polish},        {"pt", L::Portuguese},
      {"ro", L::Romanian},      {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
      {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},        {"sl", L::Slovenian},
      {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},          {"tr", L::Turkish},
      {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
  };
  for (const Entry& e : kCodes)
    if (code == e.code) return e.language;
  return L::Unknown;
}

int Application::targetFrameRate() {
  // A running engine's own value wins; the stored one answers when there is none.
  if (Engine* engine = Engine::CurrentOrNull()) return engine->targetFrameRate();
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  return s.targetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
  {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // Kept even without an engine, so the getter can report it. The lock ends before the engine is
    // called.
    s.targetFrameRate = fps;
  }
  if (Engine* engine = Engine::CurrentOrNull()) engine->SetTargetFrameRate(fps);
}

void Application::Quit() { RaiseQuit(); }
bool Application::quitRequested() { return gQuitRequested.load(); }
bool Application::isFocused() { return gFocused.load(); }

void Application::RaiseFocus(bool hasFocus) {
  // In a replay live window events are dropped, so they cannot mix with the recorded ones.
  // DeliverFocus does no such check and writes nothing.
  if (Recording::mode() == Recording::Mode::Replay) return;
  // Written before delivery, so the event comes ahead of anything the behaviours record in
  // response.
  Recording::Write("focus", nlohmann::json{{"v", hasFocus}});
  DeliverFocus(hasFocus);
}

void Application::RaisePause(bool paused) {
  if (Recording::mode() == Recording::Mode::Replay) return;
  Recording::Write("pause", nlohmann::json{{"v", paused}});
  DeliverPause(paused);
}

void Application::DeliverFocus(bool hasFocus) {
  // Stored before the engine is told, so behaviours that read isFocused() in their callback see
  // the new value.
  gFocused = hasFocus;
  if (Engine* engine = Engine::CurrentOrNull()) engine->SendApplicationFocus(hasFocus);
}

// Unlike focus, the pause state is not stored; without an engine the event has no effect.
void Application::DeliverPause(bool paused) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->SendApplicationPause(paused);
}

void Application::RaiseQuit() {
  // Set first, so quitRequested() is already true while behaviours handle the quit.
  gQuitRequested = true;
  // exchange returns the old value, so just the first caller goes on. A behaviour that calls
  // Quit() from its quit callback returns here instead of recursing.
  if (gQuitRaised.exchange(true)) return;
  if (Engine* engine = Engine::CurrentOrNull()) engine->SendApplicationQuit();
  // Last, so that what the behaviours store while quitting is kept.
  PlayerPrefs::Save();
}

// Resets the flags alone; the data path, opener and frame rate keep their values.
void Application::ResetForTesting() {
  gQuitRequested = false;
  gQuitRaised = false;
  gFocused = true;
}

bool Application::IsOpenableUrl(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() <= kScheme.size() || address.size() > 8192) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  // A host must follow.
  const char first = address[kScheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == ':') return false;
  for (size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    if (c == '%') {
      // An escape needs two hex digits inside the text: "%2" at the end fails. For "%41" the index
      // skips the digits and the loop steps past them.
      if (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])) return false;
      i += 2;
      continue;
    }
    if (!IsUriCharacter(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void Application::SetUrlOpener(std::string program) {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  // An empty name restores the default opener.
  s.opener = program.empty() ? std::string("xdg-open") : std::move(program);
}

bool Application::OpenURL(std::string_view address) {
  if (!IsOpenableUrl(address)) {
    Log::Error("OpenURL: refused \"{}\": not a well-formed https address", address);
    return false;
  }
  std::string opener;
  {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // Copied so that the lock is not held while the process is started.
    opener = s.opener;
  }
  std::string url(address);
  // argv needs writable, zero-terminated strings, which a string_view does not promise, hence the
  // local copies. The address is passed as one argument with no shell in between, so characters
  // like '&' and ';' keep their plain meaning.
  char* argv[] = {opener.data(), url.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The browser must not inherit the game's sockets and files.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A child inherits the calling thread's signal mask. The empty set starts the opener with no
  // signal blocked, and the flag below is what makes the mask count.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  // Searches PATH for the opener and returns the error number itself rather than setting errno, so
  // rc goes to strerror.
  const int rc = posix_spawnp(&pid, opener.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Error("OpenURL: could not run {}: {}", opener, std::strerror(rc));
    return false;
  }
  // Reap the opener off the main thread; it usually hands over to a browser and exits at once.
  std::thread([pid, opener, url] {
    // Stays 0 if waitpid fails for a reason other than an interruption, which then reads as a
    // normal exit and logs nothing.
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again. Without the wait the finished child
    // would stay a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log::Error("OpenURL: {} exited with status {} for {}", opener, WEXITSTATUS(status), url);
    else if (WIFSIGNALED(status))
      Log::Error("OpenURL: {} was killed by signal {} for {}", opener, WTERMSIG(status), url);
  }).detach();
  // True means the opener was started; its later failure is just logged by the thread, which holds
  // its own copies of the strings because this call has returned by then.
  return true;
}

}  // namespace engine
