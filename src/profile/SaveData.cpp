#include "profile/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "data/GameDefines.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/random/Random.h"
#include "profile/IOHelper.h"

namespace {

using engine::Json;
using Ordered = nlohmann::ordered_json;

// A float written as the shortest decimal that reads back as the same float, so 0.3f is stored
// as 0.3 and not as 0.30000001192092896.
Ordered FloatToJson(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double wide = value;
  if (ec == std::errc()) {
    double parsed = 0;
    if (std::from_chars(buffer, end, parsed).ec == std::errc()) wide = parsed;
  }
  return wide;
}

// A number that fits a float; anything else (a text, 1e300) is the fallback.
float ReadFloat(const Ordered& json, const char* key, float fallback) {
  const Ordered* v = Json::Find(json, key);
  if (!v || !v->is_number()) return fallback;
  const double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fallback;
  return static_cast<float>(d);
}

float ReadVolume(const Ordered& json, const char* key) {
  return std::clamp(ReadFloat(json, key, 1.0f), 0.0f, 1.0f);
}

std::optional<int> ToInt(const Ordered& v) {
  auto n = Json::ToInt64(v);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<bool> ToBool(const Ordered& v) {
  if (!v.is_boolean()) return std::nullopt;
  return v.get<bool>();
}

// Elements of an array member read one by one; a missing member or one that is not an array is
// an empty list.
template <class T, class Convert>
std::vector<std::optional<T>> ReadElements(const Ordered& json, const char* key, Convert convert) {
  std::vector<std::optional<T>> out;
  const Ordered* v = Json::Find(json, key);
  if (!v || !v->is_array()) return out;
  out.reserve(v->size());
  for (const auto& e : *v) out.push_back(convert(e));
  return out;
}

// An id list and its value list: entry i is kept when both sides hold a good value at i.
template <class V, class Convert>
void ReadPairs(const Ordered& json, const char* idKey, const char* valueKey, Convert convert,
               std::vector<int>& ids, std::vector<V>& values) {
  auto rawIds = ReadElements<int>(json, idKey, ToInt);
  auto rawValues = ReadElements<V>(json, valueKey, convert);
  const size_t n = std::min(rawIds.size(), rawValues.size());
  for (size_t i = 0; i < n; ++i) {
    if (!rawIds[i] || !rawValues[i]) continue;
    ids.push_back(*rawIds[i]);
    values.push_back(*rawValues[i]);
  }
}

Ordered IntArray(const std::vector<int>& list) {
  Ordered out = Ordered::array();
  for (int v : list) out.push_back(v);
  return out;
}

}  // namespace

SaveData& SaveData::Instance() {
  if (!instance_) LoadFromDevice();
  return *instance_;
}

bool SaveData::HasInstance() { return instance_ != nullptr; }

bool SaveData::StoredFileProtected() { return storedFileProtected_; }

void SaveData::ResetInstance() {
  instance_.reset();
  storedFileProtected_ = false;
  ++generation_;
}

uint64_t SaveData::InstanceGeneration() { return generation_; }

SaveData& SaveData::Replace(std::unique_ptr<SaveData> profile) {
  instance_ = std::move(profile);
  ++generation_;
  return *instance_;
}

int SaveData::DrawNameNumber() {
  int number = 1;
  number = number * 10 + engine::Random::Range(5, 10);
  for (int i = 0; i < 4; ++i) number = number * 10 + engine::Random::Range(0, 10);
  return number;
}

SaveData& SaveData::GetDefaultSaveData() {
  auto p = std::make_unique<SaveData>();
  const int nameNumber = DrawNameNumber();
  p->AllowUserConsent = 0;
  p->MuteBgm = false;
  p->MuteEffect = false;
  p->BgmVolume = 1;
  p->EffectVolume = 1;
  p->SensitivityVolume = 1;
  p->ResolutionVolume = 0;
  p->language = kDefaultLanguage;
  p->money_ = 3000;
  p->playerName_ = "Player" + std::to_string(nameNumber);
  p->country_ = 0;
  p->nowRank_ = nameNumber + 5;
  p->weaponGot_.emplace();
  p->RatedGame = false;
  p->nowSelectWeapon = 0;
  p->CompleteLevel = 0;
  p->totalRank = p->nowRank_ + 5;
  p->lastTotalStar = 0;
  p->gotDailyFreeGift = LocalDateTime::FromCivil(2020, 1, 1).value();
  p->superget = 0;
  return Replace(std::move(p));
}

void SaveData::LoadFromDevice() {
  const std::string path = GameDefines::SAVEDATA_FILENAME();
  if (!engine::Files::Exists(path)) {
    engine::Log::Info("No profile at {}; a new one is started", path);
    GetDefaultSaveData();
    return;
  }
  auto loaded = IOHelper::GetData<SaveData>(path);
  if (loaded) {
    Replace(std::make_unique<SaveData>(std::move(loaded).value()));
    return;
  }
  // The player's progress may still be in there (a bug of ours, a key change): keep the file.
  auto aside = IOHelper::MoveAside(path);
  if (aside) {
    engine::Log::Error(
        "The profile {} could not be read ({}); it was moved to {} and a new profile was started", path,
        loaded.error(), *aside);
  } else {
    engine::Log::Error(
        "The profile {} could not be read ({}) and could not be moved aside ({}); a new profile "
        "was started",
        path, loaded.error(), aside.error());
  }
  SaveData& fresh = GetDefaultSaveData();
  if (!aside) {
    // Saving would write over the only copy; this run keeps its changes in memory.
    storedFileProtected_ = true;
    return;
  }
  if (engine::Status s = IOHelper::SetData(path, fresh); !s) {
    engine::Log::Error("Could not write the new profile to {}: {}", path, s.error());
  }
}

nlohmann::ordered_json SaveData::ToJson() const {
  Ordered j = Ordered::object();
  j["AllowUserConsent"] = AllowUserConsent;
  j["MuteBgm"] = MuteBgm;
  j["MuteEffect"] = MuteEffect;
  j["BgmVolume"] = FloatToJson(BgmVolume);
  j["EffectVolume"] = FloatToJson(EffectVolume);
  j["SensitivityVolume"] = FloatToJson(SensitivityVolume);
  j["ResolutionVolume"] = ResolutionVolume;
  j["language"] = language;
  j["Money"] = money_;
  j["PlayerName"] = playerName_;
  j["Country"] = country_;
  j["NowRank"] = nowRank_;
  j["list_TrophyGet_levelid"] = IntArray(list_TrophyGet_levelid);
  Ordered got = Ordered::array();
  for (bool b : list_TrophyGet_bool) got.push_back(b);
  j["list_TrophyGet_bool"] = std::move(got);
  j["list_LevelStarCount_levelid"] = IntArray(list_LevelStarCount_levelid);
  j["list_LevelStarCount_count"] = IntArray(list_LevelStarCount_count);
  j["DeepLinkUri"] = DeepLinkUri;
  j["OnlineTimeLog"] = OnlineTimeLog.ToJson();
  j["list_trophytime_id"] = IntArray(list_trophytime_id);
  j["list_trophytime_time"] = IntArray(list_trophytime_time);
  // Written as the list a read would create.
  j["List_WeaponGot"] = weaponGot_ ? IntArray(weaponGot_->items()) : Ordered::array();
  j["RatedGame"] = RatedGame;
  j["nowSelectWeapon"] = nowSelectWeapon;
  j["CompleteLevel"] = CompleteLevel;
  j["totalRank"] = totalRank;
  j["lastTotalStar"] = lastTotalStar;
  j["gotDailyFreeGift"] = gotDailyFreeGift.ToIso8601();
  j["superget"] = FloatToJson(superget);
  return j;
}

engine::Result<SaveData> SaveData::FromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object())
    return engine::Result<SaveData>::Failure(std::string("a profile is a JSON object, not ") +
                                             json.type_name());
  SaveData p;
  p.AllowUserConsent = Json::GetInt(json, "AllowUserConsent");
  p.MuteBgm = Json::GetBool(json, "MuteBgm");
  p.MuteEffect = Json::GetBool(json, "MuteEffect");
  // Absent volumes are zero; present but unusable ones are full, so a damaged value never mutes.
  if (Json::Find(json, "BgmVolume")) p.BgmVolume = ReadVolume(json, "BgmVolume");
  if (Json::Find(json, "EffectVolume")) p.EffectVolume = ReadVolume(json, "EffectVolume");
  if (Json::Find(json, "SensitivityVolume")) p.SensitivityVolume = ReadVolume(json, "SensitivityVolume");
  p.ResolutionVolume = Json::GetInt(json, "ResolutionVolume");
  if (Json::Find(json, "language")) p.language = Json::GetInt(json, "language", kDefaultLanguage);
  p.money_ = Json::GetInt(json, "Money");
  p.playerName_ = Json::GetString(json, "PlayerName");
  p.country_ = std::max(0, Json::GetInt(json, "Country"));
  p.nowRank_ = Json::GetInt(json, "NowRank");
  ReadPairs<bool>(json, "list_TrophyGet_levelid", "list_TrophyGet_bool", ToBool, p.list_TrophyGet_levelid,
                  p.list_TrophyGet_bool);
  ReadPairs<int>(json, "list_LevelStarCount_levelid", "list_LevelStarCount_count", ToInt,
                 p.list_LevelStarCount_levelid, p.list_LevelStarCount_count);
  p.DeepLinkUri = Json::GetString(json, "DeepLinkUri");
  if (const Ordered* log = Json::Find(json, "OnlineTimeLog"); log && log->is_object())
    p.OnlineTimeLog = OnlineTimeLogdata::FromJson(*log);
  ReadPairs<int>(json, "list_trophytime_id", "list_trophytime_time", ToInt, p.list_trophytime_id,
                 p.list_trophytime_time);
  if (const Ordered* weapons = Json::Find(json, "List_WeaponGot"); weapons && weapons->is_array()) {
    std::vector<int> ids;
    for (const auto& e : *weapons) {
      if (auto id = ToInt(e)) ids.push_back(*id);
    }
    p.weaponGot_.emplace(std::move(ids));
  }
  p.RatedGame = Json::GetBool(json, "RatedGame");
  p.nowSelectWeapon = Json::GetInt(json, "nowSelectWeapon");
  p.CompleteLevel = std::max(0, Json::GetInt(json, "CompleteLevel"));
  p.totalRank = Json::GetInt(json, "totalRank");
  p.lastTotalStar = Json::GetInt(json, "lastTotalStar");
  if (auto date = LocalDateTime::Parse(Json::GetString(json, "gotDailyFreeGift"))) p.gotDailyFreeGift = *date;
  p.superget = std::max(0.0f, ReadFloat(json, "superget", 0.0f));
  return p;
}

void SaveData::SetMoney(int value) {
  if (value == money_) return;
  money_ = value;
  RaisePropertyChanged("Money");
}

void SaveData::SetPlayerName(std::string value) {
  if (value == playerName_) return;
  playerName_ = std::move(value);
  RaisePropertyChanged("PlayerName");
}

void SaveData::SetCountry(int value) {
  if (value == country_) return;
  country_ = value;
  RaisePropertyChanged("Country");
}

void SaveData::SetNowRank(int value) {
  if (value == nowRank_) return;
  nowRank_ = value;
  RaisePropertyChanged("NowRank");
}

PList<int>& SaveData::List_WeaponGot() {
  if (!weaponGot_) weaponGot_.emplace();
  return *weaponGot_;
}

void SaveData::RaisePropertyChanged(const char* name) const {
  if (propertyChanged_.empty()) return;
  propertyChanged_.Raise(std::string(name));
}
