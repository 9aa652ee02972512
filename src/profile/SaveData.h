#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "profile/EventHandlers.h"
#include "profile/LocalDateTime.h"
#include "profile/OnlineTimeLogdata.h"
#include "profile/PList.h"

// The player profile: one per process, reached through Instance(). Members are declared in the
// order of the stored JSON object and carry its key names. A SaveData made by the constructor
// has every member at its zero or empty value (what a stored file that lacks a member reads as);
// GetDefaultSaveData() makes the profile of a new player.
class SaveData final {
 public:
  using PropertyChangedHandler = std::function<void(const std::string& propertyName)>;

  // System-language number of English, the language of a new profile.
  static constexpr int kDefaultLanguage = 10;

  SaveData() = default;
  SaveData(const SaveData&) = delete;
  SaveData& operator=(const SaveData&) = delete;
  SaveData(SaveData&&) noexcept = default;
  SaveData& operator=(SaveData&&) noexcept = default;

  // Highest CompleteLevel a stored profile may hold; a larger one is read as this. Reaching it
  // at a level a minute would take more than two months of play without a break, the derived
  // levels stop changing except for their strength long before, and it keeps "level + 1" and
  // the stage list's neighbours far from the end of int.
  static constexpr int kMaxCompleteLevel = 100000;

  // The profile: one object for the whole run, so references and subscriptions stay valid
  // across a reload. The first call loads it from the save file. A missing file gives a new
  // profile; one that was read but does not decrypt or parse is moved aside (see
  // IOHelper::MoveAside) and a new profile is started and written; one that cannot be read at
  // all (no permission, an I/O error) stays where it is, the run goes on with a new profile, and
  // nothing is saved over it (StoredFileProtected). Fields of the wrong type or range are logged
  // by name and read as described at FromJson; the file as it was is copied beside it before the
  // first save (PrepareStoredFileForSave).
  [[nodiscard]] static SaveData& Instance();
  // Loads a new player's profile into the one object (subscribers kept) and returns it.
  static SaveData& GetDefaultSaveData();
  // Whether a profile is loaded.
  [[nodiscard]] static bool HasInstance();
  // Forgets the loaded profile and its subscribers, so the next Instance() loads again (tests, a
  // second engine); the object itself stays.
  static void ResetInstance();
  // True when saving must not replace the stored file: it could not be read, or it could not be
  // read as a profile and could not be moved aside. StoredFileProblem says why.
  [[nodiscard]] static bool StoredFileProtected();
  [[nodiscard]] static const std::string& StoredFileProblem();
  // Called before every save: when the loaded file had fields that were repaired on reading, a
  // copy of it as it was is written beside it first ("<file>.original-<UTC time>"). A failure
  // means the save must not go ahead, since it would replace the only copy.
  [[nodiscard]] static engine::Status PrepareStoredFileForSave();
  // Changes whenever a profile is loaded into the object; views built over it compare it.
  [[nodiscard]] static uint64_t InstanceGeneration();

  // "Player" followed by the six-digit number (150000 to 199999) drawn from engine::Random.
  [[nodiscard]] static int DrawNameNumber();

  // The stored JSON object, members in declared order.
  [[nodiscard]] nlohmann::ordered_json ToJson() const;
  // Reads a profile from its JSON object; fails only when `json` is not an object. Missing
  // members keep their zero or empty value. A member of the wrong type is read as if absent,
  // except: BgmVolume, EffectVolume, SensitivityVolume read as 1 and are clamped to 0..1;
  // language reads as 10; a negative Country, CompleteLevel or superget reads as 0, a
  // CompleteLevel above kMaxCompleteLevel as that; numbers too large for their member are of the
  // wrong type. In the lists a bad element is dropped, and in the id/value list pairs the whole
  // entry (both positions) goes, so the pairs stay aligned. Each member read otherwise than it
  // stands adds a line naming it to `problems`.
  [[nodiscard]] static engine::Result<SaveData> FromJson(const nlohmann::ordered_json& json,
                                                         std::vector<std::string>* problems = nullptr);

  // Change-notified properties: a different value is stored and then PropertyChanged is raised
  // with the property's name; the same value does nothing.
  [[nodiscard]] int Money() const { return money_; }
  void SetMoney(int value);
  [[nodiscard]] const std::string& PlayerName() const { return playerName_; }
  void SetPlayerName(std::string value);
  // Index into the player-info screen's country list.
  [[nodiscard]] int Country() const { return country_; }
  void SetCountry(int value);
  [[nodiscard]] int NowRank() const { return nowRank_; }
  void SetNowRank(int value);

  // Subscription to the change event; the token is what RemovePropertyChanged takes.
  int AddPropertyChanged(PropertyChangedHandler handler) { return propertyChanged_.Add(std::move(handler)); }
  bool RemovePropertyChanged(int token) { return propertyChanged_.Remove(token); }

  // The owned weapons; an empty list is created (and kept) on the first read when there is none.
  [[nodiscard]] PList<int>& List_WeaponGot();
  void SetList_WeaponGot(PList<int> list) { weaponGot_ = std::move(list); }
  [[nodiscard]] bool HasList_WeaponGot() const { return weaponGot_.has_value(); }

  void SetCompleteLevel(int levelid) { CompleteLevel = levelid; }

  int AllowUserConsent = 0;
  bool MuteBgm = false;
  bool MuteEffect = false;
  float BgmVolume = 0;
  float EffectVolume = 0;
  float SensitivityVolume = 0;
  int ResolutionVolume = 0;
  // A system-language number (1 Arabic, 6 Chinese, 10 English, 15 German, ...).
  int language = 0;
  // The six parallel lists below are written only through SaveData2, which keeps each id list
  // free of repeats and the same length as its value list.
  std::vector<int> list_TrophyGet_levelid;
  std::vector<bool> list_TrophyGet_bool;
  std::vector<int> list_LevelStarCount_levelid;
  std::vector<int> list_LevelStarCount_count;
  std::string DeepLinkUri;
  OnlineTimeLogdata OnlineTimeLog;
  std::vector<int> list_trophytime_id;
  std::vector<int> list_trophytime_time;
  bool RatedGame = false;
  int nowSelectWeapon = 0;
  // Highest level completed; the next playable level is this + 1.
  int CompleteLevel = 0;
  int totalRank = 0;
  int lastTotalStar = 0;
  LocalDateTime gotDailyFreeGift;
  float superget = 0;

 private:
  static void LoadFromDevice();
  // The run's one object, made at the first use.
  static SaveData& TheProfile();
  // Moves `profile` into the run's object, keeping its subscribers.
  static SaveData& Replace(SaveData profile);
  static void Protect(std::string problem);
  void RaisePropertyChanged(const char* name) const;

  int money_ = 0;
  std::string playerName_;
  int country_ = 0;
  int nowRank_ = 0;
  std::optional<PList<int>> weaponGot_;
  EventHandlers<const std::string&> propertyChanged_;

  static inline std::unique_ptr<SaveData> instance_;
  static inline bool loaded_ = false;
  static inline uint64_t generation_ = 0;
  static inline bool storedFileProtected_ = false;
  static inline std::string storedFileProblem_;
  // The stored file's text as it was read, while a copy of it is owed before the first save.
  static inline std::optional<std::string> originalToKeep_;
};
