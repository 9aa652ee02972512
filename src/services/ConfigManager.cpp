#include "services/ConfigManager.h"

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

std::unique_ptr<ConfigManager>& TheInstance() {
  static std::unique_ptr<ConfigManager> instance;
  return instance;
}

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
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;  // truncated sequence
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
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
  return s;
}

// The section object under "libs", or null when it is absent or not an object.
const nlohmann::json* Section(const nlohmann::json* libs, std::string_view name) {
  if (!libs) return nullptr;
  const nlohmann::json* s = Json::Find(*libs, name);
  return s && s->is_object() ? s : nullptr;
}

}  // namespace

std::string ConfigManager::DefaultPassword() { return tw::settings::kConfigKey; }

ConfigManager& ConfigManager::Instance() {
  auto& instance = TheInstance();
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
  if (!parsed->is_object()) {
    Log::Error("ConfigManager: the configuration is JSON but not an object");
    return false;
  }
  Fill(*parsed);
  JsonNode = std::move(parsed.value());
  return true;
}

void ConfigManager::Fill(const nlohmann::json& root) {
  basic.Version = Json::GetString(root, "version");
  basic.BIName = Json::GetString(root, "bi_name");
  basic.Platform = Json::GetString(root, "platform");
  basic.GameName = Json::GetString(root, "game_name");
  basic.PackageName = Json::GetString(root, "package_name");
  basic.SroteID = Json::GetString(root, "store_id");
  basic.Email = Json::GetString(root, "email");
  basic.InviteName = Json::GetString(root, "invite_name");
  basic.AdjustAttribute = Json::GetString(root, "adjust_attribute");
  basic.MoneyAttribute = Json::GetString(root, "money_attribute");
  basic.IVInterval = 10;
  if (const nlohmann::json* list = Json::Find(root, "device_list"); list && list->is_array()) {
    for (const auto& id : *list) {
      if (id.is_string()) basic.DebugADIDList.push_back(id.get<std::string>());
    }
  }

  const nlohmann::json* libs = Json::Find(root, "libs");
  if (const nlohmann::json* s = Section(libs, "adjust")) {
    adjust.Vaild = true;
    adjust.AppID = Json::GetString(*s, "app_id");
    if (const nlohmann::json* events = Json::Find(*s, "events"); events && events->is_object()) {
      for (const auto& [name, token] : events->items()) {
        adjust.events[name] = token.is_string() ? token.get<std::string>() : std::string();
      }
    }
    adjust.eventKeyList = EventKeys();
  }
  if (const nlohmann::json* s = Section(libs, "ironsrc")) {
    ironsrc.Vaild = true;
    ironsrc.AppID = Json::GetString(*s, "app_id");
  }
  if (const nlohmann::json* s = Section(libs, "facebook")) {
    facebook.Vaild = true;
    facebook.AppID = Json::GetString(*s, "app_id");
  }
  if (const nlohmann::json* s = Section(libs, "admob")) {
    admob.Vaild = true;
    admob.AppID = Json::GetString(*s, "app_id");
  }
  if (const nlohmann::json* s = Section(libs, "max")) {
    max.Vaild = true;
    max.SdkKey = Json::GetString(*s, "sdk_key");
    max.BannerAdUnitId = Json::GetString(*s, "max_banner_ad_unit_id");
    max.InterstitialAdUnitId = Json::GetString(*s, "interstitial_ad_unit_id");
    max.RewardedAdUnitId = Json::GetString(*s, "rewarded_ad_unit_id");
    max.MRecAdUnitId = Json::GetString(*s, "max_mrec_ad_unit_id");
  }
}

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
  auto plain = engine::Aes::DecryptFromBase64(Trim(content), k);
  if (!plain) return plain;
  if (!IsValidUtf8(*plain))
    return Result<std::string>::Failure("the decrypted text is not UTF-8 (wrong key?)");
  return plain;
}

Result<std::string> ConfigManager::Encrypt(std::string_view content, std::string_view k) {
  return engine::Aes::EncryptToBase64(content, k);
}

const std::vector<std::string>& ConfigManager::EventKeys() {
  static const std::vector<std::string> keys = {
      "g_player_level", "g_vip_level", "g_total_pay", "g_total_coin",  "g_total_diamond",
      "player_id",      "id",          "name",        "order_id",      "value",
      "type",           "new_value",   "stage_id",    "next_stage_id", "time",
      "result",         "reason",      "power_ok"};
  return keys;
}
