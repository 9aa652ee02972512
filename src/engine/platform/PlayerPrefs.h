#pragma once
#include <string>
#include <string_view>

namespace engine {

// Persistent key-value preferences, kept as one JSON object in "prefs.json" in the data folder.
// Values keep their kind: asking for an int under a key that holds a text gives the default.
// The file is loaded on first use and written atomically by Save (Application's quit path
// calls it). A file that cannot be read is moved aside, kept for inspection, and the game goes
// on with empty preferences.
class PlayerPrefs final {
 public:
  static constexpr const char* kFileName = "prefs.json";

  [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  [[nodiscard]] static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file if anything changed since the last load or save; false when writing failed
  // (the changes stay in memory and the next Save tries again).
  static bool Save();

  // Binds the preferences to `folder` and loads its file, dropping what was in memory. Without
  // a call, the first use loads from Application::persistentDataPath().
  static void Load(const std::string& folder);
  // Forgets the in-memory state; the next use loads again (tests).
  static void Unload();
  [[nodiscard]] static std::string filePath();
};

}  // namespace engine
