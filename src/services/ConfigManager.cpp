/*
 * Reads the configuration of the outside services into typed sections and keeps one shared copy
 * for the run. Instance builds that copy on demand through LoadFromFile, which finds the text and
 * passes it to LoadFromText; there it is decrypted if needed, parsed, and spread over the sections
 * by Fill. Both loaders clear the manager first, so a failed load leaves defaults and not a mix of
 * old and new values. Wrongly typed members are logged and read as absent, so one bad value does
 * not discard the rest.
 */
#include "services/ConfigManager.h"

#include <fmt/format.h>

#include "BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

using engine::Json;
using engine::Log;
using engine::Result;

namespace {

// Held in a function so that it is constructed at first use, whatever the order in which other
// files' statics are initialised.
std::unique_ptr<ConfigManager>& TheInstance() {
  static std::unique_ptr<ConfigManager> instance;
  return instance;
}

// An empty path means that no override is set and the shipped resource is read.
std::string& ConfigFileOverride() {
  static std::string path;
  return path;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      // The lead byte gives the number of bytes that follow and the top bits of the code point.
      // For C3 A9, extra is 1 and cp starts at 3; the loop below then makes (3 << 6) | 0x29 =
      // 0xE9.
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      // A continuation byte (80 to BF) in lead position, or F8 and above, starts no sequence.
      return false;
    }
    if (i + extra >= s.size()) return false;  // truncated sequence
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each number of extra bytes, indexed by extra. C0 80 decodes
    // to 0, below 0x80, and is refused as overlong; entry 0 only fills the place of the
    // single-byte case, which has already continued.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// Editors and shells add line ends; Base64 and JSON never begin or end with white space.
std::string_view Trim(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  // Still a view into the caller's buffer, so it must not outlive that text.
  return s;
}

// Base64 as editors and tools write it may be wrapped over lines (and indented); none of those
// characters belongs to the alphabet, so dropping them all changes nothing else.
std::string WithoutWhiteSpace(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// Reads members by key and says in the log, by the key's full name, when one is present with a
// type the configuration cannot use: such a value reads as absent.
class KeyReader {
 public:
  static void WrongType(const std::string& key, const nlohmann::json& value, const char* expected) {
    const std::string type = value.type_name();
    // The first letter picks the article: "array" and "object" take "an", the other type names
    // "a", and null stands alone. A number under libs.max.sdk_key is reported as "a number, not a
    // text".
    const std::string found = value.is_null() ? "null" : (type[0] == 'a' || type[0] == 'o' ? "an " : "a ") + type;
    Log::Warn("ConfigManager: \"{}\" is {}, not {}; it is read as absent", key, found, expected);
  }

  // An absent key gives an empty text silently and a wrong type gives one with a warning, so the
  // caller cannot tell either from a text that is really empty. The prefix serves only the log;
  // the lookup uses the bare key.
  static std::string Text(const nlohmann::json& object, std::string_view key, const std::string& prefix = {}) {
    const nlohmann::json* v = Json::Find(object, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    WrongType(prefix + std::string(key), *v, "a text");
    return {};
  }
  // The member when it is an object; null when absent or of another type (reported).
  static const nlohmann::json* Object(const nlohmann::json* parent, std::string_view key, const std::string& prefix = {}) {
    // Passing null through lets Fill look up every section without first checking that "libs"
    // exists.
    if (!parent) return nullptr;
    const nlohmann::json* v = Json::Find(*parent, key);
    if (!v) return nullptr;
    if (v->is_object()) return v;
    WrongType(prefix + std::string(key), *v, "an object");
    return nullptr;
  }
};

// The section object under "libs", or null when it is absent or not an object.
const nlohmann::json* Section(const nlohmann::json* libs, std::string_view name) {
  return KeyReader::Object(libs, name, "libs.");
}

}  // namespace

std::string ConfigManager::DefaultPassword() { return tw::settings::kConfigKey; }

ConfigManager& ConfigManager::Instance() {
  auto& instance = TheInstance();
  // The load result is not looked at: after a failed read the empty manager stays installed, and
  // later calls return it without trying again until ResetInstance.
  if (!instance) {
    const std::string& file = ConfigFileOverride();
    if (file.empty()) {
      instance = FromFile();
    } else {
      instance = std::make_unique<ConfigManager>();
      instance->LoadFromFile(file, DefaultPassword());
    }
  }
  return *instance;
}

void ConfigManager::SetConfigFile(std::string path) { ConfigFileOverride() = std::move(path); }

void ConfigManager::ResetInstance(std::unique_ptr<ConfigManager> replacement) {
  // Destroys the previous manager, so references obtained earlier from Instance must not be used
  // after this.
  TheInstance() = std::move(replacement);
}

std::unique_ptr<ConfigManager> ConfigManager::FromFile() {
  auto config = std::make_unique<ConfigManager>();
  config->LoadFromFile(kResourceName, DefaultPassword());
  return config;
}

std::unique_ptr<ConfigManager> ConfigManager::FromText(std::string_view text) {
  auto config = std::make_unique<ConfigManager>();
  config->LoadFromText(text, DefaultPassword());
  return config;
}

bool ConfigManager::LoadFromFile(const std::string& path, const std::string& password) {
  Clear();
  std::optional<std::string> text = engine::Resources::LoadText(path);
  // The disk is tried only when no resource has this path, so a resource wins over a file of the
  // same name.
  if (!text && engine::Files::IsFile(path)) {
    auto read = engine::Files::ReadAll(path);
    if (!read) {
      Log::Error("ConfigManager: cannot read the configuration file {}: {}", path, read.error());
      return false;
    }
    text = std::move(read.value());
  }
  if (!text) {
    Log::Warn("ConfigManager: no configuration at {}; the outside services stay off", path);
    return false;
  }
  // Caught here so that a blank file is reported as empty; LoadFromText would take it for
  // encrypted text and report a failed decryption.
  if (Trim(*text).empty()) {
    Log::Warn("ConfigManager: the configuration {} is empty; the outside services stay off", path);
    return false;
  }
  return LoadFromText(*text, password);
}

bool ConfigManager::LoadFromText(std::string_view text, const std::string& password) {
  Clear();
  text = Trim(text);
  std::string plain;
  // The first character after trimming decides the form. "{" is not in the Base64 alphabet, so
  // encrypted text cannot be mistaken for clear JSON.
  if (text.empty() || text.front() != '{') {
    auto decrypted = Decrypt(text, password);
    if (!decrypted) {
      Log::Error("ConfigManager: the configuration is neither JSON nor a valid encrypted text ({})",
                 decrypted.error());
      return false;
    }
    plain = std::move(decrypted.value());
  } else {
    plain = text;
  }
  auto parsed = Json::Parse(plain);
  if (!parsed) {
    Log::Error("ConfigManager: the configuration is not valid JSON ({})", parsed.error());
    return false;
  }
  // Matters for decrypted text, which may hold valid JSON such as [1]; clear text got this far by
  // starting with "{".
  if (!parsed->is_object()) {
    Log::Error("ConfigManager: the configuration is JSON but not an object");
    return false;
  }
  // Fill must run before the move below, which takes the content out of the parsed document.
  Fill(*parsed);
  JsonNode = std::move(parsed.value());
  return true;
}

// Expects a cleared manager: it appends to the device list and only ever sets the Vaild flags to
// true, so values from an earlier load would otherwise survive.
void ConfigManager::Fill(const nlohmann::json& root) {
  using K = KeyReader;
  basic.Version = K::Text(root, "version");
  basic.BIName = K::Text(root, "bi_name");
  basic.Platform = K::Text(root, "platform");
  basic.GameName = K::Text(root, "game_name");
  basic.PackageName = K::Text(root, "package_name");
  basic.SroteID = K::Text(root, "store_id");
  basic.Email = K::Text(root, "email");
  basic.InviteName = K::Text(root, "invite_name");
  basic.AdjustAttribute = K::Text(root, "adjust_attribute");
  basic.MoneyAttribute = K::Text(root, "money_attribute");
  basic.IVInterval = 10;
  if (const nlohmann::json* list = Json::Find(root, "device_list")) {
    if (!list->is_array()) {
      K::WrongType("device_list", *list, "a list");
    } else {
      for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& id = (*list)[i];
        // A bad entry is skipped and the rest are kept: ["a", 5, "b"] gives two ids and a warning
        // for device_list[1], the position in the file.
        if (id.is_string()) basic.DebugADIDList.push_back(id.get<std::string>());
        else K::WrongType(fmt::format("device_list[{}]", i), id, "a text");
      }
    }
  }

  const nlohmann::json* libs = K::Object(&root, "libs");
  if (const nlohmann::json* s = Section(libs, "adjust")) {
    // Says only that the section is present as an object. With an app_id missing or of the wrong
    // type, Vaild is still true and AppID is empty.
    adjust.Vaild = true;
    adjust.AppID = K::Text(*s, "app_id", "libs.adjust.");
    if (const nlohmann::json* events = K::Object(s, "events", "libs.adjust.")) {
      for (const auto& [name, token] : events->items()) {
        // Looked up again by name to get the type check of Text. An event whose token is not a
        // text stays in the map with an empty token.
        adjust.events[name] = K::Text(*events, name, "libs.adjust.events.");
      }
    }
    adjust.eventKeyList = EventKeys();
  }
  if (const nlohmann::json* s = Section(libs, "ironsrc")) {
    ironsrc.Vaild = true;
    ironsrc.AppID = K::Text(*s, "app_id", "libs.ironsrc.");
  }
  if (const nlohmann::json* s = Section(libs, "facebook")) {
    facebook.Vaild = true;
    facebook.AppID = K::Text(*s, "app_id", "libs.facebook.");
  }
  if (const nlohmann::json* s = Section(libs, "admob")) {
    admob.Vaild = true;
    admob.AppID = K::Text(*s, "app_id", "libs.admob.");
  }
  if (const nlohmann::json* s = Section(libs, "max")) {
    max.Vaild = true;
    max.SdkKey = K::Text(*s, "sdk_key", "libs.max.");
    max.BannerAdUnitId = K::Text(*s, "max_banner_ad_unit_id", "libs.max.");
    max.InterstitialAdUnitId = K::Text(*s, "interstitial_ad_unit_id", "libs.max.");
    max.RewardedAdUnitId = K::Text(*s, "rewarded_ad_unit_id", "libs.max.");
    max.MRecAdUnitId = K::Text(*s, "max_mrec_ad_unit_id", "libs.max.");
  }
}

// Assigning fresh structs brings back the member defaults, such as an IVInterval of 10, and sets
// the Vaild flags to false.
void ConfigManager::Clear() {
  basic = Basic{};
  adjust = Adjust{};
  ironsrc = IronSrc{};
  facebook = Facebook{};
  admob = Admob{};
  max = Max{};
  JsonNode = nullptr;
}

Result<std::string> ConfigManager::Decrypt(std::string_view content, std::string_view k) {
  auto plain = engine::Aes::DecryptFromBase64(WithoutWhiteSpace(content), k);
  if (!plain) return plain;
  // A wrong key usually fails on the padding, but random bytes can end in valid padding by chance,
  // for instance a last byte of 01. This check stops most such results before they reach the JSON
  // parser.
  if (!IsValidUtf8(*plain))
    return Result<std::string>::Failure("the decrypted text is not UTF-8 (wrong key?)");
  return plain;
}

Result<std::string> ConfigManager::Encrypt(std::string_view content, std::string_view k) {
  return engine::Aes::EncryptToBase64(content, k);
}

// Built once and shared, so the reference holds for the whole run. ZTrackingMgrEx sends pairs
// under "id", "name" and "type" from this list.
const std::vector<std::string>& ConfigManager::EventKeys() {
  static const std::vector<std::string> keys = {
      "g_player_level", "g_vip_level", "g_total_pay", "g_total_coin",  "g_total_diamond",
      "player_id",      "id",          "name",        "order_id",      "value",
      "type",           "new_value",   "stage_id",    "next_stage_id", "time",
      "result",         "reason",      "power_ok"};
  return keys;
}
