#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

// The two ways the promotion panel is shown; the name goes into click reports.
enum class CrossCampaign { reward = 0, interstitial = 1 };
[[nodiscard]] const char* CrossCampaignName(CrossCampaign campaign);

// One advertised game as the cross-promotion endpoint sends it.
struct CrossPackageNeed {
  std::string package_name;
  std::string platform;
  int status = 0;
  std::string game_name;
  std::string desc;
  std::string game_download_url;
  std::string gif_download_url;
  std::string download_url;
  std::string adjust_name;

  [[nodiscard]] nlohmann::ordered_json ToJson() const;
  // Members of the wrong type read as empty (or 0); anything but an object is refused.
  [[nodiscard]] static engine::Result<CrossPackageNeed> FromJson(const nlohmann::json& value);

  bool operator==(const CrossPackageNeed&) const = default;
};

// The endpoint's answer.
struct UrlInfo {
  int code = 0;
  std::vector<CrossPackageNeed> data;

  // The whole answer or why it cannot be used: not JSON, not an object, `data` not a list, or an
  // element of it that is not an object.
  [[nodiscard]] static engine::Result<UrlInfo> Parse(std::string_view text);
};

// A game's name made into one file-name component: ":" and path separators become "-". Empty
// when what is left cannot name a file or folder of its own ("", ".", "..", control characters,
// longer than 200 bytes).
[[nodiscard]] std::string CrossSafeGameName(std::string_view gameName);
[[nodiscard]] bool CrossIsSafeComponent(std::string_view name);

// True for an absolute http or https address with a host.
[[nodiscard]] bool CrossIsHttpUrl(std::string_view url);
