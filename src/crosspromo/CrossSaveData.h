#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "crosspromo/CrossPackageNeed.h"

// The cross-promotion progress record, one per install, read from its file at first use. The
// counters only move forward: DownLoadVideo >= ZipVideoUnpackNum and DownLoadGif >=
// ZipGifUnpackNum. A counter counts the entries dealt with, downloaded or given up on; the ones
// given up on are listed in SkippedVideo / SkippedGif.
class CrossSaveData final {
 public:
  // The record of this run, read from CrossGameDefines::SAVEDATA_FILENAME() at the first call.
  // A file that is empty or not a JSON object is moved aside (a log line says where) and the
  // record starts over.
  [[nodiscard]] static CrossSaveData& Instance();
  // Forgets the loaded record (tests; a new data folder).
  static void ResetInstance();

  [[nodiscard]] nlohmann::ordered_json ToJson() const;
  // Members of the wrong type read as their defaults; the counters are brought into range.
  [[nodiscard]] static CrossSaveData FromJson(const nlohmann::json& json);

  // Writes the record atomically; false (logged) when it could not.
  bool Save() const;

  std::vector<CrossPackageNeed> packageNeeds;
  int DownLoadVideo = 0;
  int DownLoadGif = 0;
  int ZipVideoUnpackNum = 0;
  int ZipGifUnpackNum = 0;
  bool NeedOpenOtherGame = false;
  bool ad_cache_start = false;
  bool ad_cache_end = false;
  std::vector<int> SkippedVideo;
  std::vector<int> SkippedGif;

 private:
  static std::unique_ptr<CrossSaveData>& Slot();
  static CrossSaveData Load();
};
