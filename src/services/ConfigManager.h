#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

// The configuration of the outside services: the build's identity values and the keys and unit
// ids of the attribution, ad mediation, social and ad networks. Read once per run from the text
// resource "ConfigData_Android", which is either clear JSON or that JSON encrypted (AES-ECB,
// PKCS#7) and Base64-encoded. A missing, empty or unreadable configuration leaves every value
// empty and every section not valid, so the services that read it stay off.
class ConfigManager final {
 public:
  struct Basic {
    std::string Version;
    std::string BIName;
    std::string Platform;
    std::string GameName;
    std::string PackageName;
    std::string SroteID;
    std::string Email;
    std::string InviteName;
    std::string AdjustAttribute;
    std::string MoneyAttribute;
    // Interstitial cool-down in seconds; fixed, not read from the file.
    int IVInterval = 10;
    // Advertising ids of test devices.
    std::vector<std::string> DebugADIDList;
    bool isAbPackEnable = false;
  };
  struct Adjust {
    bool Vaild = false;
    std::string AppID;
    std::map<std::string, std::string> events;  // event name -> attribution token
    std::vector<std::string> eventKeyList;      // the pair keys the tracking layer accepts
  };
  struct IronSrc {
    bool Vaild = false;
    std::string AppID;
  };
  struct Facebook {
    bool Vaild = false;
    std::string AppID;
  };
  struct Admob {
    bool Vaild = false;
    std::string AppID;
  };
  struct Max {
    bool Vaild = false;
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
  };

  // The resource read by FromFile.
  static constexpr const char* kResourceName = "ConfigData_Android";

  // The key of the encrypted form (a build setting), as text whose UTF-8 bytes are the AES key.
  [[nodiscard]] static std::string DefaultPassword();

  // The run's configuration, read at the first call (from the file given to SetConfigFile, else
  // from the shipped resource) and unchanged afterwards.
  [[nodiscard]] static ConfigManager& Instance();
  // Makes Instance read `path` (a resource path or a file on disk) instead of the shipped
  // resource; takes effect at the first use of Instance, or after ResetInstance.
  static void SetConfigFile(std::string path);
  // Drops the run's configuration so the next Instance reads again (tests), or installs
  // `replacement` as the run's configuration.
  static void ResetInstance(std::unique_ptr<ConfigManager> replacement = nullptr);

  // A manager filled from the shipped resource with DefaultPassword.
  [[nodiscard]] static std::unique_ptr<ConfigManager> FromFile();
  // A manager filled from `text` with DefaultPassword.
  [[nodiscard]] static std::unique_ptr<ConfigManager> FromText(std::string_view text);

  // Reads the text at `path`: a resource path inside the assets folder, else a file on disk.
  // False, leaving the manager empty, when there is no such text, it is empty, or it cannot be
  // read (see LoadFromText).
  bool LoadFromFile(const std::string& path, const std::string& password = DefaultPassword());
  // Fills the manager from clear JSON (the text starts with "{") or from its encrypted form.
  // False, with an error line in the log and the manager left empty, when the text is neither.
  // A value of a type the configuration cannot use reads as absent, with a warning naming its
  // key ("libs.max.sdk_key").
  bool LoadFromText(std::string_view text, const std::string& password = DefaultPassword());

  // The cipher step (Base64 text -> AES-ECB/PKCS#7 with the UTF-8 bytes of `k` -> UTF-8 text)
  // and its inverse. White space inside the Base64 text (lines wrapped by an editor or a tool)
  // is skipped. Failures say what was wrong: not Base64, a wrong key size, bad padding,
  // or a result that is not UTF-8.
  [[nodiscard]] static engine::Result<std::string> Decrypt(std::string_view content, std::string_view k);
  [[nodiscard]] static engine::Result<std::string> Encrypt(std::string_view content, std::string_view k);

  // The pair keys of every tracking event, in the order the tracking layer expects them.
  [[nodiscard]] static const std::vector<std::string>& EventKeys();

  Basic basic;
  Adjust adjust;
  IronSrc ironsrc;
  Facebook facebook;
  Admob admob;
  Max max;
  // The whole parsed document (null when nothing was read), for readers of further keys.
  nlohmann::json JsonNode;

 private:
  void Clear();
  void Fill(const nlohmann::json& root);
};
