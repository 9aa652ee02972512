/*
 * Keeps the preferences as a JSON object in memory and mirrors it to a file. The public accessors
 * call Loaded, which locks the shared state and loads the file on first use, then read or change
 * values while the caller's lock lasts. Setters and deletions only mark the state dirty; Save is
 * what writes it. Loading filters the entries by kind, which lets the getters rely on the stored
 * types.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <chrono>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/time/Recording.h"

namespace engine {
namespace {

// One instance per process, with its fields guarded by mutex. dirty means values differ from what
// was last loaded or saved; folder is set by loading and decides where Save writes.
struct PrefsState {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;
  std::string folder;
  nlohmann::json values = nlohmann::json::object();
};

PrefsState& State() {
  static PrefsState s;
  return s;
}

std::string PathIn(const std::string& folder) { return Files::Join(folder, PlayerPrefs::kFileName); }

// A name next to the file that does not exist yet: prefs.json.unreadable-20240131-101500[-n].
std::string AsideName(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(Recording::WallNow());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".unreadable-" + stamp;
  std::string candidate = base;
  // Numbering starts at 2, so a second unreadable file within the same second gets "-2", the next
  // "-3".
  for (int n = 2; Files::Exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// A failed rename is only logged; in both cases the caller carries on with empty preferences.
void MoveAside(const std::string& path, const std::string& reason) {
  const std::string aside = AsideName(path);
  if (auto s = Files::Rename(path, aside); !s) {
    Log::Error("PlayerPrefs: {} cannot be read ({}) and could not be moved aside: {}", path, reason,
               s.error());
    return;
  }
  Log::Warn("PlayerPrefs: {} cannot be read ({}); moved it to {} and started with empty preferences", path,
            reason, aside);
}

// Only the three kinds the API can write survive a load; anything else came from a hand edit.
nlohmann::json FilterValues(const nlohmann::json& root, const std::string& path) {
  // Copies the accepted entries into a new object and leaves root unchanged.
  nlohmann::json out = nlohmann::json::object();
  for (auto it = root.begin(); it != root.end(); ++it) {
    const auto& v = it.value();
    if (v.is_string() || v.is_number_float()) {
      out[it.key()] = v;
    } else if (v.is_number_integer()) {
      auto n = Json::ToInt64(v);
      // An integer of 2147483647 is kept and 3000000000 is dropped, so GetInt can convert to int
      // without overflow. ToInt64 gives nothing for values beyond 64 bits, which are dropped too.
      if (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
        out[it.key()] = *n;
      else
        Log::Warn("PlayerPrefs: {}: \"{}\" is out of the integer range and was dropped", path, it.key());
    } else if (!v.is_null()) {
      Log::Warn("PlayerPrefs: {}: \"{}\" is not a number or a text and was dropped", path, it.key());
    }
  }
  return out;
}

// The caller must hold s.mutex. The state is reset and marked loaded before the file is touched,
// so a missing or unreadable file leaves valid empty preferences and is not tried again on every
// access.
void LoadLocked(PrefsState& s, const std::string& folder) {
  s.folder = folder;
  s.values = nlohmann::json::object();
  s.dirty = false;
  s.loaded = true;
  const std::string path = PathIn(folder);
  if (!Files::Exists(path)) return;
  auto text = Files::ReadAll(path);
  if (!text) {
    MoveAside(path, text.error());
    return;
  }
  auto parsed = Json::Parse(*text);
  if (!parsed) {
    MoveAside(path, parsed.error());
    return;
  }
  if (!parsed->is_object()) {
    MoveAside(path, "not a JSON object");
    return;
  }
  s.values = FilterValues(*parsed, path);
}

// Returns the state with the caller's lock held on it; the reference may be used only as long as
// that lock lives.
PrefsState& Loaded(std::unique_lock<std::mutex>& lock) {
  PrefsState& s = State();
  lock = std::unique_lock(s.mutex);
  if (!s.loaded) {
    // Resolving the folder may create it; do it without holding our lock.
    lock.unlock();
    std::string folder = Application::persistentDataPath();
    lock.lock();
    // Checked again because another thread may have loaded, or Load may have bound another folder,
    // while the lock was released. Loading a second time would discard that state.
    if (!s.loaded) LoadLocked(s, folder);
  }
  return s;
}

// The pointer leads into s.values, so it is valid only under the lock and until the next change;
// the getters copy the value out before returning.
const nlohmann::json* Lookup(PrefsState& s, std::string_view key) { return Json::Find(s.values, key); }

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  const auto* v = Lookup(s, key);
  // The kind has to match: a float stored as 3.0 gives the default here, not 3.
  return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  s.values[std::string(key)] = value;
  s.dirty = true;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  const auto* v = Lookup(s, key);
  // An integer entry gives the default, just as a text does.
  return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  // JSON has no NaN or infinity; such a value would come back as nothing.
  if (!std::isfinite(value))
    Log::Warn("PlayerPrefs: \"{}\" set to a non-finite number, which is not kept", key);
  // Stored as a double so the entry keeps its float kind: 3 is written as 3.0 and read back as a
  // float. A non-finite value is stored in memory as well, but the file gets null, which the next
  // load skips.
  s.values[std::string(key)] = static_cast<double>(value);
  s.dirty = true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  const auto* v = Lookup(s, key);
  return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  s.values[std::string(key)] = std::string(value);
  s.dirty = true;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  return Lookup(s, key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  auto it = s.values.find(key);
  // Deleting a missing key leaves dirty alone, so it does not cause a write.
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

// Only memory is cleared here; the file keeps its entries until Save.
void PlayerPrefs::DeleteAll() {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  s.values = nlohmann::json::object();
  s.dirty = true;
}

// Holds the lock through the write, so no setter can change the values between printing them and
// clearing dirty. Other accessors wait meanwhile.
bool PlayerPrefs::Save() {
  std::unique_lock<std::mutex> lock;
  PrefsState& s = Loaded(lock);
  if (!s.dirty) return true;
  // The folder may not exist yet, for example after Load was given a new one.
  if (auto made = Files::CreateDirectories(s.folder); !made) {
    Log::Error("PlayerPrefs: could not save: {}", made.error());
    return false;
  }
  if (auto written = Files::WriteAtomic(PathIn(s.folder), Json::Dump(s.values, 2) + "\n"); !written) {
    Log::Error("PlayerPrefs: could not save: {}", written.error());
    return false;
  }
  // Reached only after a successful write; both failure paths leave dirty set.
  s.dirty = false;
  return true;
}

// Replaces the state even if something is already loaded, so unsaved changes must be saved first.
void PlayerPrefs::Load(const std::string& folder) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  LoadLocked(s, folder);
}

void PlayerPrefs::Unload() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  // Clearing this flag makes the next accessor load again; unsaved changes are lost.
  s.loaded = false;
  s.dirty = false;
  s.folder.clear();
  s.values = nlohmann::json::object();
}

std::string PlayerPrefs::filePath() {
  std::unique_lock<std::mutex> lock;
  // Goes through Loaded because folder is empty until something has been loaded.
  PrefsState& s = Loaded(lock);
  return PathIn(s.folder);
}

}  // namespace engine
