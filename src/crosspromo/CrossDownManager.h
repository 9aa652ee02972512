#pragma once
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/CrossPackageNeed.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/ZipArchive.h"
#include "engine/routine/Routine.h"

class CrossDownload;
class CrossPrefab;

// The cross-promotion client: fetches the list of promoted games from the configuration's
// "cross_promotion_url", downloads each game's video zip and then its frame zip one at a time
// (resuming interrupted downloads), unpacks them into the data folder, keeps its progress in
// CrossSaveData and reports clicks. Everything it changes is changed on the main thread; the
// network worker and the unpacking threads only hand results back.
class CrossDownManager final : public engine::MonoBehaviour {
 public:
  enum class Kind { Video, Gif };

  // Tries an entry gets before it is given up on (a 404, a refused address or name, a zip that
  // will not unpack), so one bad game never holds up the ones after it.
  static constexpr int kMaxAttempts = 3;
  // Seconds before the first retry of a failed download; doubled each time up to kMaxBackoff.
  static constexpr float kFirstBackoff = 2;
  static constexpr float kMaxBackoff = 60;
  // Retries of a click report (every 5 s) before it is dropped.
  static constexpr int kMaxClickAttempts = 60;
  // Requests for the advertising identifier (every 2 s while it is unknown) in one run.
  static constexpr int kMaxIdentifierRequests = 30;
  // Bounds on what a downloaded zip may unpack to.
  static const engine::ZipLimits kVideoLimits;
  static const engine::ZipLimits kGifLimits;
  // The resource of the panel.
  static constexpr const char* kPanelResource = "Cross/CrossCanvas";

  void Reflect(engine::Reflector& r) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The manager of this run, or null.
  [[nodiscard]] static CrossDownManager* Instance();

  // Opens the panel when the material is ready (see IsReady); otherwise logs "广告未准备好".
  // Returns the panel, or null. `onClosed` runs when the panel is closed.
  CrossPrefab* ShowPrefab(CrossCampaign crossCampaign, std::function<void()> onClosed = {});
  // Reports a click on game `openname` with App_Name as the source.
  void SendDownGame(const std::string& openname, CrossCampaign cross);
  void RewardCallBack() {}
  void InterstitialCallBack() {}

  // The endpoint's base address for the setting ("" when it is empty or not a usable http(s)
  // address); ends with "/".
  [[nodiscard]] static std::string EndpointFromSetting(const std::string& setting);
  // The saved list without the first entry of `packageName`.
  [[nodiscard]] static std::vector<CrossPackageNeed> ListWithout(const std::vector<CrossPackageNeed>& list,
                                                                 const std::string& packageName);
  // Game `index` of `list` has its videos and its frames completely unpacked: both counters are
  // past it, it was not given up on, and both folders hold at least one file.
  [[nodiscard]] static bool IsGameReady(const std::vector<CrossPackageNeed>& list, int index);
  // The ready games of this install's list, and whether the panel may open (every downloaded zip
  // unpacked, as many frame zips as video zips, and at least one ready game).
  [[nodiscard]] static std::vector<int> ReadyGames();
  [[nodiscard]] static bool IsReady();
  // Files of a game's folder that the panel uses (".meta" files left out), sorted.
  [[nodiscard]] static std::vector<std::string> MaterialFiles(const std::string& folder);
  [[nodiscard]] static std::string FolderOf(Kind kind, const std::string& gameName);
  [[nodiscard]] static std::string ZipOf(Kind kind, const std::string& gameName);

  // The address a click report and the list fetch go to (built from checked, encoded parts).
  [[nodiscard]] std::string ListUrl() const;
  [[nodiscard]] std::string ClickUrl(const std::string& openname, const std::string& thisname,
                                     CrossCampaign cross) const;

  [[nodiscard]] bool enabled() const { return !endpoint_.empty(); }
  [[nodiscard]] bool listFetched() const { return listFetched_; }
  // Both stages have dealt with every game of the list.
  [[nodiscard]] bool finished() const { return finished_; }
  [[nodiscard]] int clickReportsInFlight() const { return clicksInFlight_; }

  std::string App_Name;
  std::string adid;
  std::string savepath;
  std::vector<CrossPackageNeed> packageNeeds;
  bool isUnpack = false;
  // Entries given up on in this run (see kMaxAttempts).
  int skippedCount = 0;

 private:
  engine::Routine StartUp();
  engine::Routine RequestIdentifier();
  engine::Routine GetUrlAndDownLoadImage();
  engine::Routine Pipeline();
  engine::Routine DownloadLoop(Kind kind);
  engine::Routine UnpackLoop(Kind kind);
  // Downloads entry `index` of `kind` until it is complete (true in *completed) or given up on.
  engine::Routine FetchZip(Kind kind, int index, bool* completed);
  engine::Routine WaitSend(std::string openname, std::string thisname, CrossCampaign cross);
  void AskIdentifier();
  void Skip(Kind kind, int index, const std::string& why);
  // Applies a parsed list: appends the new entries, makes the names safe, builds packageNeeds.
  void TakeList(const struct UrlInfo& info);

  std::string endpoint_;
  std::vector<std::string> packageNeedsView_;
  bool listFetched_ = false;
  bool finished_ = false;
  bool identifierAsked_ = false;
  int identifierRequests_ = 0;
  int clicksInFlight_ = 0;
  std::shared_ptr<CrossDownload> active_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
