/*
 * Turns the endpoint's answer into typed records and checks strings that are to serve as file
 * names or addresses. UrlInfo::Parse passes each element of "data" to CrossPackageNeed::FromJson
 * and gives up at the first one refused, so a caller gets the whole list or none of it. ToJson
 * writes the same keys that FromJson reads. Parsing does not apply the name and address checks;
 * callers run them separately.
 */
#include "crosspromo/CrossPackageNeed.h"

#include <cctype>

#include "engine/platform/Json.h"

const char* CrossCampaignName(CrossCampaign campaign) {
  return campaign == CrossCampaign::reward ? "reward" : "interstitial";
}

nlohmann::ordered_json CrossPackageNeed::ToJson() const {
  return {{"package_name", package_name},
          {"platform", platform},
          {"status", status},
          {"game_name", game_name},
          {"desc", desc},
          {"game_download_url", game_download_url},
          {"gif_download_url", gif_download_url},
          {"download_url", download_url},
          {"adjust_name", adjust_name}};
}

namespace {

// A missing key and a value of another type both read as empty, so a "desc" of 5 gives "" and does
// not throw.
std::string Text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

}  // namespace

engine::Result<CrossPackageNeed> CrossPackageNeed::FromJson(const nlohmann::json& value) {
  if (!value.is_object())
    return engine::Result<CrossPackageNeed>::Failure("a game entry is not a JSON object");
  CrossPackageNeed need;
  need.package_name = Text(value, "package_name");
  need.platform = Text(value, "platform");
  need.status = engine::Json::GetInt(value, "status", 0);
  need.game_name = Text(value, "game_name");
  need.desc = Text(value, "desc");
  need.game_download_url = Text(value, "game_download_url");
  need.gif_download_url = Text(value, "gif_download_url");
  need.download_url = Text(value, "download_url");
  need.adjust_name = Text(value, "adjust_name");
  return need;
}

engine::Result<UrlInfo> UrlInfo::Parse(std::string_view text) {
  auto parsed = engine::Json::Parse(text);
  if (!parsed) return engine::Result<UrlInfo>::Failure("not JSON: " + parsed.error());
  const nlohmann::json& root = *parsed;
  if (!root.is_object()) return engine::Result<UrlInfo>::Failure("the answer is not a JSON object");
  UrlInfo info;
  info.code = engine::Json::GetInt(root, "code", 0);
  auto data = root.find("data");
  // A missing or null "data" counts as an empty list; the caller still has `code` to judge the
  // answer by.
  if (data == root.end() || data->is_null()) return info;
  if (!data->is_array()) return engine::Result<UrlInfo>::Failure("\"data\" is not a list");
  for (size_t i = 0; i < data->size(); ++i) {
    auto need = CrossPackageNeed::FromJson((*data)[i]);
    if (!need) return engine::Result<UrlInfo>::Failure("entry " + std::to_string(i) + ": " + need.error());
    info.data.push_back(std::move(*need));
  }
  return info;
}

bool CrossIsSafeComponent(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  // Unsigned bytes matter here: as negative chars, the UTF-8 bytes of a non-Latin name would fall
  // below 0x20 and be refused.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string CrossSafeGameName(std::string_view gameName) {
  std::string out(gameName);
  for (char& c : out) {
    // "Run: A/B" becomes "Run- A-B". Different names can meet in one result: "A:B" and "A/B" both
    // give "A-B".
    if (c == ':' || c == '/' || c == '\\') c = '-';
  }
  return CrossIsSafeComponent(out) ? out : std::string();
}

bool CrossIsHttpUrl(std::string_view url) {
  auto lower = [](std::string_view s) {
    std::string o(s);
    for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return o;
  };
  size_t hostAt = 0;
  // substr shortens the count to what is there, so an address of under eight characters is
  // compared without going out of range.
  if (lower(url.substr(0, 8)) == "https://") {
    hostAt = 8;
  } else if (lower(url.substr(0, 7)) == "http://") {
    hostAt = 7;
  } else {
    return false;
  }
  if (hostAt >= url.size() || url[hostAt] == '/') return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
}
