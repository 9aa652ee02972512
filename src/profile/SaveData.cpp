/*
 * Holds the process's one player profile, fills it from the save file on first use and converts it
 * to and from JSON. A load decodes and parses the file, FromJson builds a separate SaveData, and
 * Replace moves that into the shared object so that references and subscribers survive. The load
 * also leaves static state behind for later saves: a protected file makes PrepareStoredFileForSave
 * refuse, and a held original text makes it write a copy first. That call has to succeed before a
 * save replaces the stored file.
 */
#include "profile/SaveData.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "battle/EventCenter.h"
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
  // The shortest form of a float stays far below 32 characters; -1.17549435e-38, one of the
  // longest, takes 15.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double wide = value;
  if (ec == std::errc()) {
    // The text is parsed as a double, not as a float: the double nearest to 0.3 prints as 0.3,
    // while 0.3f widened directly prints its rounding error. The widened value remains the
    // fallback if either conversion fails.
    double parsed = 0;
    if (std::from_chars(buffer, end, parsed).ec == std::errc()) wide = parsed;
  }
  return wide;
}

// Goes through 64 bits so that a number too large for int is refused and does not wrap: 2147483648
// gives nullopt, 2147483647 is kept.
std::optional<int> ToInt(const Ordered& v) {
  auto n = Json::ToInt64(v);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*n);
}

// Accepts only JSON true and false. A 0 or 1 gives nullopt, which makes Pairs drop the whole
// entry.
std::optional<bool> ToBool(const Ordered& v) {
  if (!v.is_boolean()) return std::nullopt;
  return v.get<bool>();
}

// Reads the members of a stored profile and notes, by member name, each one that is not read as
// it stands: of the wrong type, out of range, or with elements dropped.
class FieldReader {
 public:
  // Both arguments are kept by reference or pointer and must outlive the reader. With a null
  // problem list the values read the same and Note does nothing.
  FieldReader(const Ordered& json, std::vector<std::string>* problems) : json_(json), problems_(problems) {}

  // The readers below take null as "member absent", which gives the default without a note; a
  // member that is present but unusable is noted.
  [[nodiscard]] const Ordered* Find(const char* key) const { return Json::Find(json_, key); }

  void Note(const char* key, const std::string& what) {
    if (problems_) problems_->push_back(fmt::format("{} {}", key, what));
  }
  // "Money holds "3000", not an integer that fits; read as 0"
  void Wrong(const char* key, const Ordered& value, const char* expected, const std::string& readAs) {
    Note(key, fmt::format("holds {}, not {}; read as {}", Shown(value), expected, readAs));
  }

  // An integer that fits; absent or unusable, `fallback`.
  int Int(const char* key, int fallback = 0) {
    const Ordered* v = Find(key);
    if (!v) return fallback;
    if (auto n = ToInt(*v)) return *n;
    Wrong(key, *v, "an integer that fits", std::to_string(fallback));
    return fallback;
  }
  // An integer kept inside [low, high]; a value outside is read as the nearest end, an absent or
  // unusable one as 0.
  int BoundedInt(const char* key, int low, int high) {
    const Ordered* v = Find(key);
    // The two returns of 0 skip the clamp, so the range a caller passes should contain 0.
    if (!v) return 0;
    auto n = ToInt(*v);
    if (!n) {
      Wrong(key, *v, "an integer that fits", "0");
      return 0;
    }
    // With the range 0 to 100000 used for CompleteLevel, 250000 becomes 100000 and -4 becomes 0,
    // each with a note.
    const int kept = std::clamp(*n, low, high);
    if (kept != *n) Note(key, fmt::format("holds {}, outside {} to {}; read as {}", *n, low, high, kept));
    return kept;
  }
  bool Bool(const char* key) {
    const Ordered* v = Find(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    Wrong(key, *v, "true or false", "false");
    return false;
  }
  std::string Text(const char* key) {
    const Ordered* v = Find(key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    Wrong(key, *v, "a text", "\"\"");
    return {};
  }
  // A number that fits a float, kept inside [low, high]; anything else (a text, 1e300) reads as
  // `fallback`. An absent member is `absent`.
  float Float(const char* key, float absent, float fallback, float low, float high) {
    const Ordered* v = Find(key);
    if (!v) return absent;
    // The type is tested before get<double>, which throws on a text or a list. The 0.0 is only a
    // placeholder, since the next check turns such a value away.
    const double d = v->is_number() ? v->get<double>() : 0.0;
    // The size is checked while the value is still a double, because converting one beyond float's
    // range to float is undefined behaviour.
    if (!v->is_number() || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      Wrong(key, *v, "a number that fits a float", Shown(FloatToJson(fallback)));
      return fallback;
    }
    const float f = static_cast<float>(d);
    const float kept = std::clamp(f, low, high);
    // Compared with f and not with d, so that only clamping is noted. Comparing with d would
    // report a stored 0.3 as changed just because float rounds it.
    if (kept != f) {
      Note(key, fmt::format("holds {}, outside {} to {}; read as {}", Shown(*v), Shown(FloatToJson(low)),
                            Shown(FloatToJson(high)), Shown(FloatToJson(kept))));
    }
    return kept;
  }

  // Elements of an array member read one by one; a missing member or one that is not an array is
  // an empty list.
  template <class T, class Convert>
  std::vector<std::optional<T>> Elements(const char* key, Convert convert) {
    std::vector<std::optional<T>> out;
    const Ordered* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
      Wrong(key, *v, "a list", "an empty list");
      return out;
    }
    out.reserve(v->size());
    // A bad element is stored as nullopt instead of being skipped, so positions still match the
    // JSON array. Pairs needs this to match ids with values.
    for (const auto& e : *v) out.push_back(convert(e));
    return out;
  }

  // An id list and its value list: entry i is kept when both sides hold a good value at i.
  template <class V, class Convert>
  void Pairs(const char* idKey, const char* valueKey, Convert convert, std::vector<int>& ids,
             std::vector<V>& values) {
    auto rawIds = Elements<int>(idKey, ToInt);
    auto rawValues = Elements<V>(valueKey, convert);
    // Surplus entries of the longer list count as dropped from the start. Ids [1, 2, "x", 4] with
    // values [3, 1, 2] give n = 3 and dropped = 1; position 2 then fails, so the pairs (1,3) and
    // (2,1) remain and dropped is 2. If one list is missing, n is 0 and the other list is dropped
    // whole.
    const size_t n = std::min(rawIds.size(), rawValues.size());
    size_t dropped = std::max(rawIds.size(), rawValues.size()) - n;
    for (size_t i = 0; i < n; ++i) {
      if (!rawIds[i] || !rawValues[i]) {
        ++dropped;
        continue;
      }
      ids.push_back(*rawIds[i]);
      values.push_back(*rawValues[i]);
    }
    // The note uses ids.size() as the number of pairs, which holds because callers pass empty
    // vectors.
    if (dropped > 0) {
      Note(idKey, fmt::format("and {} hold {} ids and {} values of which {} pair up; {} entries dropped", valueKey,
                              rawIds.size(), rawValues.size(), ids.size(), dropped));
    }
  }

  static std::string Shown(const Ordered& value) {
    std::string text = Json::Dump(value);
    // Cuts to 37 bytes plus three dots, 40 in total, so a damaged member holding a long list
    // cannot fill the log.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }

 private:
  const Ordered& json_;
  std::vector<std::string>* problems_;
};

// The online-time log reads a damaged value as 0 and a damaged interval as an empty one; say so.
void NoteOnlineLogDamage(FieldReader& r, const Ordered& log) {
  // OnlineTimeLogdata::FromJson reports nothing itself, so the raw JSON is tested again here. A
  // change in how that function reads a member needs a matching change in these checks, or the
  // notes will not fit the values.
  if (const Ordered* v = Json::Find(log, "OnlineTimeLogSendTime"); v && !Json::ToInt64(*v))
    r.Note("OnlineTimeLog", fmt::format("member OnlineTimeLogSendTime holds {}; read as 0", FieldReader::Shown(*v)));
  if (const Ordered* v = Json::Find(log, "online_time_log_index"); v && !ToInt(*v))
    r.Note("OnlineTimeLog", fmt::format("member online_time_log_index holds {}; read as 0", FieldReader::Shown(*v)));
  const Ordered* list = Json::Find(log, "time_log_list");
  if (!list) return;
  if (!list->is_array()) {
    r.Note("OnlineTimeLog", fmt::format("member time_log_list holds {}; read as an empty list", FieldReader::Shown(*list)));
    return;
  }
  size_t damaged = 0;
  for (const auto& e : *list) {
    // Counts intervals, not values: an entry with both "start" and "end" unreadable adds one.
    bool bad = !e.is_object();
    if (!bad) {
      for (auto it = e.begin(); it != e.end(); ++it) bad = bad || !Json::ToInt64(it.value());
    }
    damaged += bad ? 1 : 0;
  }
  if (damaged > 0) {
    r.Note("OnlineTimeLog", fmt::format("member time_log_list has {} damaged interval(s); their damaged values are "
                                        "dropped", damaged));
  }
}

Ordered IntArray(const std::vector<int>& list) {
  // Starting from array() makes an empty list come out as []. A default-constructed value would be
  // null, which Elements rejects as not a list.
  Ordered out = Ordered::array();
  for (int v : list) out.push_back(v);
  return out;
}

// What the player is told when the save could not be read this time.
constexpr const char* kUnreadableTip =
    "Your saved progress could not be read. This session starts fresh and will not overwrite it.";

}  // namespace

SaveData& SaveData::TheProfile() {
  // Makes a zero-valued object without loading anything. Later loads and resets assign into this
  // object and do not reallocate it, which keeps references from Instance() valid.
  if (!instance_) instance_ = std::make_unique<SaveData>();
  return *instance_;
}

SaveData& SaveData::Instance() {
  // Each path through LoadFromDevice ends in Replace, which sets loaded_, so the file is read once
  // until ResetInstance clears the flag.
  if (!loaded_) LoadFromDevice();
  return TheProfile();
}

// Tests loaded_ and not instance_, since the object outlives ResetInstance.
bool SaveData::HasInstance() { return loaded_; }

bool SaveData::StoredFileProtected() { return storedFileProtected_; }

const std::string& SaveData::StoredFileProblem() { return storedFileProblem_; }

void SaveData::ResetInstance() {
  if (instance_) {
    // The subscribers go too (they belong to the run that ends); their tokens are not reused.
    EventHandlers<const std::string&> subscribers = std::move(instance_->propertyChanged_);
    subscribers.Clear();
    *instance_ = SaveData();
    instance_->propertyChanged_ = std::move(subscribers);
  }
  // These members describe the file as the last load found it. An original still waiting to be
  // copied is dropped too; the next load picks it up again if the file still has damaged fields.
  loaded_ = false;
  storedFileProtected_ = false;
  storedFileProblem_.clear();
  originalToKeep_.reset();
  // The object keeps its address, so the counter is what tells a view that the contents it was
  // built over are gone.
  ++generation_;
}

uint64_t SaveData::InstanceGeneration() { return generation_; }

SaveData& SaveData::Replace(SaveData profile) {
  SaveData& target = TheProfile();
  // The move assignment below would overwrite the subscribers with those of the incoming profile,
  // so they are taken out first and put back after. No PropertyChanged is raised for the new
  // values; the generation counter signals the change.
  EventHandlers<const std::string&> subscribers = std::move(target.propertyChanged_);
  target = std::move(profile);
  target.propertyChanged_ = std::move(subscribers);
  loaded_ = true;
  ++generation_;
  return target;
}

void SaveData::Protect(std::string problem) {
  // Stays in force until ResetInstance. GetDefaultSaveData and Replace do not touch it, so
  // starting a new profile does not lift the protection.
  storedFileProtected_ = true;
  storedFileProblem_ = std::move(problem);
}

int SaveData::DrawNameNumber() {
  int number = 1;
  // Range leaves out its upper bound, so this digit is 5 to 9 and the four after it 0 to 9. Draws
  // of 7, 0, 4, 2, 9 build 17, 170, 1704, 17042 and then 170429.
  number = number * 10 + engine::Random::Range(5, 10);
  for (int i = 0; i < 4; ++i) number = number * 10 + engine::Random::Range(0, 10);
  return number;
}

SaveData& SaveData::GetDefaultSaveData() {
  SaveData p;
  // Drawn once because the name and both ranks come from it: 170429 gives "Player170429", a
  // NowRank of 170434 and a totalRank of 170439.
  const int nameNumber = DrawNameNumber();
  p.AllowUserConsent = 0;
  p.MuteBgm = false;
  p.MuteEffect = false;
  p.BgmVolume = 1;
  p.EffectVolume = 1;
  p.SensitivityVolume = 1;
  p.ResolutionVolume = 0;
  p.language = kDefaultLanguage;
  p.money_ = 3000;
  p.playerName_ = "Player" + std::to_string(nameNumber);
  p.country_ = 0;
  p.nowRank_ = nameNumber + 5;
  p.weaponGot_.emplace();
  p.RatedGame = false;
  p.nowSelectWeapon = 0;
  p.CompleteLevel = 0;
  p.totalRank = p.nowRank_ + 5;
  p.lastTotalStar = 0;
  p.gotDailyFreeGift = LocalDateTime::FromCivil(2020, 1, 1).value();
  p.superget = 0;
  // Changes memory only. Whether the new profile may be written to the file is decided in
  // LoadFromDevice.
  return Replace(std::move(p));
}

void SaveData::LoadFromDevice() {
  const std::string path = GameDefines::SAVEDATA_FILENAME();
  if (!engine::Files::Exists(path)) {
    engine::Log::Info("No profile at {}; a new one is started", path);
    GetDefaultSaveData();
    return;
  }
  auto bytes = engine::Files::ReadAll(path);
  if (!bytes) {
    // A passing fault (permissions, a failing disk) says nothing about what the file holds: it
    // stays as it is and this run never writes over it.
    engine::Log::Error(
        "The profile {} could not be read ({}); it is left as it is, this run uses a new profile and "
        "will not save over it",
        path, bytes.error());
    // The new profile and the protection are in place before the tip is broadcast, so a handler
    // that calls Instance() gets this profile and does not start a second load.
    GetDefaultSaveData();
    Protect("the profile " + path + " could not be read (" + bytes.error() + ")");
    if (EventCenter::HasEntry(EventTypeEnum::ShowTips))
      EventCenter::Broadcast(EventTypeEnum::ShowTips, std::string(kUnreadableTip));
    return;
  }
  std::vector<std::string> problems;
  // A failed decode, text that is not JSON and a top level that is not an object all become one
  // failed result and share the move-aside path below. Damaged members are no failure: they only
  // fill `problems`.
  auto loaded = [&]() -> engine::Result<SaveData> {
    auto json = IOHelper::DecodeText(*bytes);
    if (!json) return engine::Result<SaveData>::Failure(json.error());
    auto parsed = Json::ParseOrdered(*json);
    if (!parsed) return engine::Result<SaveData>::Failure("not JSON: " + parsed.error());
    return FromJson(*parsed, &problems);
  }();
  if (loaded) {
    Replace(std::move(loaded).value());
    if (!problems.empty()) {
      for (const auto& p : problems) engine::Log::Warn("The profile {}: {}", path, p);
      engine::Log::Warn("The profile {} had {} damaged field(s); a copy of it as it was is kept beside it "
                        "before it is next saved",
                        path, problems.size());
      // Holds the bytes as read from the file, before decoding. Nothing is written now, so a run
      // that never saves leaves no copy behind.
      originalToKeep_ = std::move(bytes).value();
    }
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
    Protect("the unreadable profile " + path + " could not be moved aside (" + aside.error() + ")");
    return;
  }
  // Reached only once the old file has been moved away, so there is nothing to overwrite. A failed
  // write is just logged, and the run goes on with the profile in memory.
  if (engine::Status s = IOHelper::SetData(path, fresh); !s) {
    engine::Log::Error("Could not write the new profile to {}: {}", path, s.error());
  }
}

engine::Status SaveData::PrepareStoredFileForSave() {
  if (storedFileProtected_) return engine::Status::Failure(storedFileProblem_);
  if (!originalToKeep_) return engine::Status::Success();
  const std::string path = GameDefines::SAVEDATA_FILENAME();
  auto copy = IOHelper::CopyAside(path, "original", *originalToKeep_);
  // originalToKeep_ is still set on this return, so the next save tries the copy again.
  if (!copy) {
    return engine::Status::Failure("the profile as it was could not be copied beside " + path + " (" +
                                   copy.error() + "), so it is not replaced");
  }
  engine::Log::Info("The profile {} as it was before its damaged fields were repaired is kept as {}", path, *copy);
  // Cleared only after the copy exists. Later saves in this run then pass straight through, and
  // one load leads to at most one copy.
  originalToKeep_.reset();
  return engine::Status::Success();
}

nlohmann::ordered_json SaveData::ToJson() const {
  // An ordered object keeps insertion order, so the order of these assignments is the order in the
  // file. Each key must match the one FromJson looks up, including its letter case.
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

engine::Result<SaveData> SaveData::FromJson(const nlohmann::ordered_json& json, std::vector<std::string>* problems) {
  if (!json.is_object())
    return engine::Result<SaveData>::Failure(std::string("a profile is a JSON object, not ") +
                                             json.type_name());
  FieldReader r(json, problems);
  // Built apart from the shared object, so a read that fails leaves the loaded profile untouched.
  SaveData p;
  p.AllowUserConsent = r.Int("AllowUserConsent");
  p.MuteBgm = r.Bool("MuteBgm");
  p.MuteEffect = r.Bool("MuteEffect");
  // Absent volumes are zero; present but unusable ones are full, so a damaged value never mutes.
  p.BgmVolume = r.Float("BgmVolume", 0.0f, 1.0f, 0.0f, 1.0f);
  // The arguments after the key are absent, fallback, low and high. A text gives 1, 1.7 gives 1,
  // -0.2 gives 0 and a missing member gives 0; only the missing one goes without a note.
  p.EffectVolume = r.Float("EffectVolume", 0.0f, 1.0f, 0.0f, 1.0f);
  p.SensitivityVolume = r.Float("SensitivityVolume", 0.0f, 1.0f, 0.0f, 1.0f);
  p.ResolutionVolume = r.Int("ResolutionVolume");
  // Int returns its fallback for absent and unusable members alike, so Find separates them:
  // missing gives 0, unusable gives kDefaultLanguage.
  p.language = r.Find("language") ? r.Int("language", kDefaultLanguage) : 0;
  p.money_ = r.Int("Money");
  p.playerName_ = r.Text("PlayerName");
  // A negative number cannot be a list index and becomes 0; upwards the only limit is that of int.
  p.country_ = r.BoundedInt("Country", 0, std::numeric_limits<int>::max());
  p.nowRank_ = r.Int("NowRank");
  r.Pairs<bool>("list_TrophyGet_levelid", "list_TrophyGet_bool", ToBool, p.list_TrophyGet_levelid,
                p.list_TrophyGet_bool);
  r.Pairs<int>("list_LevelStarCount_levelid", "list_LevelStarCount_count", ToInt, p.list_LevelStarCount_levelid,
               p.list_LevelStarCount_count);
  p.DeepLinkUri = r.Text("DeepLinkUri");
  if (const Ordered* log = r.Find("OnlineTimeLog")) {
    if (log->is_object()) {
      p.OnlineTimeLog = OnlineTimeLogdata::FromJson(*log);
      NoteOnlineLogDamage(r, *log);
    } else {
      r.Wrong("OnlineTimeLog", *log, "an object", "an empty log");
    }
  }
  r.Pairs<int>("list_trophytime_id", "list_trophytime_time", ToInt, p.list_trophytime_id, p.list_trophytime_time);
  if (r.Find("List_WeaponGot")) {
    std::vector<int> ids;
    // For a member that is not a list, Elements adds the note and returns nothing. The sizes
    // compared below are then both 0, so no second note follows. A stored [] still creates the
    // list, which is how HasList_WeaponGot tells it from a missing member.
    const auto elements = r.Elements<int>("List_WeaponGot", ToInt);
    for (const auto& id : elements) {
      if (id) ids.push_back(*id);
    }
    if (ids.size() != elements.size()) {
      r.Note("List_WeaponGot", fmt::format("holds {} elements that are not weapon ids; they are dropped",
                                           elements.size() - ids.size()));
    }
    // A member that is not a list reads as absent: the list is made empty on its first use.
    if (r.Find("List_WeaponGot")->is_array()) p.weaponGot_.emplace(std::move(ids));
  }
  p.RatedGame = r.Bool("RatedGame");
  p.nowSelectWeapon = r.Int("nowSelectWeapon");
  p.CompleteLevel = r.BoundedInt("CompleteLevel", 0, kMaxCompleteLevel);
  p.totalRank = r.Int("totalRank");
  p.lastTotalStar = r.Int("lastTotalStar");
  if (const Ordered* date = r.Find("gotDailyFreeGift")) {
    // Stays empty both for a value that is not a text and for a text that does not parse, so the
    // two cases share one note and the date keeps its default.
    std::optional<LocalDateTime> parsed;
    if (date->is_string()) parsed = LocalDateTime::Parse(date->get<std::string>());
    if (parsed) p.gotDailyFreeGift = *parsed;
    else r.Wrong("gotDailyFreeGift", *date, "an ISO 8601 date and time", "none");
  }
  // The upper bound is float's own maximum, so the clamp only affects negatives: -2.5 is read as
  // 0.
  p.superget = r.Float("superget", 0.0f, 0.0f, 0.0f, std::numeric_limits<float>::max());
  return p;
}

void SaveData::SetMoney(int value) {
  // Besides sparing an event, this check ends the recursion when a handler sets the same value
  // again.
  if (value == money_) return;
  money_ = value;
  RaisePropertyChanged("Money");
}

void SaveData::SetPlayerName(std::string value) {
  if (value == playerName_) return;
  // Stored before the event is raised, so a handler that calls PlayerName() sees the new name. The
  // other setters keep the same order.
  playerName_ = std::move(value);
  RaisePropertyChanged("PlayerName");
}

void SaveData::SetCountry(int value) {
  if (value == country_) return;
  // Changes memory only and takes the value as given; the lower bound of 0 is applied when a
  // profile is read, not here.
  country_ = value;
  RaisePropertyChanged("Country");
}

void SaveData::SetNowRank(int value) {
  if (value == nowRank_) return;
  nowRank_ = value;
  RaisePropertyChanged("NowRank");
}

PList<int>& SaveData::List_WeaponGot() {
  // A first read changes state: HasList_WeaponGot answers true from then on. The stored JSON stays
  // the same, since ToJson writes [] in both cases.
  if (!weaponGot_) weaponGot_.emplace();
  return *weaponGot_;
}

void SaveData::RaisePropertyChanged(const char* name) const {
  // Avoids building the name string when nobody is subscribed.
  if (propertyChanged_.empty()) return;
  propertyChanged_.Raise(std::string(name));
}
