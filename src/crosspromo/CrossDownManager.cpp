/*
 * Fetches a list of games from a configured endpoint, downloads a video zip and a frame zip for
 * each, unpacks them under the persistent data path and opens a promotion panel over the games
 * that have both. Start leads through StartUp to the list request and then to Pipeline, where a
 * downloading and an unpacking coroutine run side by side, first for videos, then for Gifs. They
 * coordinate through counters in CrossSaveData that hold the next position to handle, so a
 * position must keep meaning the same game from run to run. Click reports take their own path
 * through SendDownGame, with a limited number of tries.
 */
#include "crosspromo/CrossDownManager.h"

#include <algorithm>
#include <cctype>

#include "crosspromo/CrossDownload.h"
#include "crosspromo/CrossPrefab.h"
#include "crosspromo/CrossSaveData.h"
#include "crosspromo/CrossSaveManager.h"
#include "crosspromo/ZipManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/UrlBuilder.h"
#include "engine/platform/WebRequest.h"
#include "engine/routine/Waits.h"
#include "sdk/Adjust.h"
#include "sdk/ZAdMgrEx.h"
#include "services/ConfigManager.h"

using engine::Files;
using engine::Log;

namespace {

engine::Handle<CrossDownManager>& InstanceHandle() {
  static engine::Handle<CrossDownManager> handle;
  return handle;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes of
// non-ASCII file names can be when char is signed.
std::string Lower(std::string_view s) {
  std::string o(s);
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

const engine::ZipLimits CrossDownManager::kVideoLimits{512ull << 20, 256ull << 20, 32};
const engine::ZipLimits CrossDownManager::kGifLimits{128ull << 20, 8ull << 20, 512};

void CrossDownManager::Reflect(engine::Reflector& r) {
  r.Field("App_Name", App_Name);
  r.Field("adid", adid);
  r.Field("savepath", savepath);
  // The games as JSON texts, one per entry: the engine's fields hold no records.
  packageNeedsView_.clear();
  // The view is rebuilt from packageNeeds on each call, so a text changed through the reflector is
  // not parsed back into the list here.
  for (const auto& need : packageNeeds) packageNeedsView_.push_back(engine::Json::Dump(need.ToJson()));
  r.Field("packageNeeds", packageNeedsView_);
  r.Field("isUnpack", isUnpack);
  r.Field("skippedCount", skippedCount);
  r.Field("finished", finished_);
}

CrossDownManager* CrossDownManager::Instance() { return InstanceHandle().Get(); }

void CrossDownManager::Awake() {
  InstanceHandle() = this;
  // The panel opens in place of an interstitial the network cannot fill, once material is ready.
  engine::Handle<CrossDownManager> self = this;
  // The lambda holds a handle, not this, so it declines once the manager is gone. It returns true
  // only if a panel really opened. Testing readiness and an open panel first keeps an ordinary
  // refusal from logging the errors and warnings of ShowPrefab.
  Zelk::ZAdMgrEx::SetNoFillStandIn([self](const std::string& des, std::function<void()> ivCallBack) {
    CrossDownManager* manager = self.Get();
    if (!manager || !IsReady() || CrossPrefab::Open()) return false;
    Log::Info("Cross-promotion: no interstitial to show at {}; the promotion panel stands in", des);
    return manager->ShowPrefab(CrossCampaign::interstitial, std::move(ivCallBack)) != nullptr;
  });
  savepath = engine::Application::persistentDataPath();
  const std::string setting =
      engine::Json::GetString(ConfigManager::Instance().JsonNode, "cross_promotion_url");
  endpoint_ = EndpointFromSetting(setting);
  if (endpoint_.empty()) {
    // An absent setting is a normal way to run without promotion and is logged as information; a
    // setting that was given but rejected is an error.
    if (setting.empty()) {
      Log::Info(
          "Cross-promotion: no cross_promotion_url in the configuration; no promotional material is fetched");
    } else {
      Log::Error(
          "Cross-promotion: cross_promotion_url \"{}\" is not an http or https address; no promotional "
          "material is "
          "fetched",
          setting);
    }
  }
}

// The identifier and the list are requested independently. The list does not wait for the
// identifier, so an early request can carry an empty "ifa".
void CrossDownManager::Start() {
  if (!enabled()) return;
  if (adid.empty()) StartCoroutine(RequestIdentifier());
  StartCoroutine(StartUp());
}

void CrossDownManager::OnDestroy() {
  *alive_ = false;
  if (active_) active_->Stop();
  active_.reset();
  if (InstanceHandle().Get() == this) {
    InstanceHandle() = nullptr;
    Zelk::ZAdMgrEx::SetNoFillStandIn(nullptr);
  }
}

// Returns an empty string for a setting that cannot be used. A setting ending in "/api" becomes
// "/api/", so that ListUrl and ClickUrl can append "adjust/..." directly.
std::string CrossDownManager::EndpointFromSetting(const std::string& setting) {
  if (!CrossIsHttpUrl(setting)) return {};
  // Paths are appended to it: a query or a fragment would end up in the wrong place.
  if (setting.find_first_of("?#") != std::string::npos) return {};
  std::string out = setting;
  if (out.back() != '/') out += '/';
  return out;
}

// Drops the first entry with that package name and keeps the order of the rest. Counters and skip
// lists use positions in this filtered list: from [A, own app, B] comes [A, B], so B is 1, not 2.
// Code that indexes games must filter the same way first.
std::vector<CrossPackageNeed> CrossDownManager::ListWithout(const std::vector<CrossPackageNeed>& list,
                                                            const std::string& packageName) {
  std::vector<CrossPackageNeed> out = list;
  auto it = std::find_if(out.begin(), out.end(),
                         [&](const CrossPackageNeed& n) { return n.package_name == packageName; });
  if (it != out.end()) out.erase(it);
  return out;
}

// The name goes into the path as it is, so check it with CrossIsSafeComponent first, as
// IsGameReady and FetchZip do.
std::string CrossDownManager::FolderOf(Kind kind, const std::string& gameName) {
  return engine::Application::persistentDataPath() + (kind == Kind::Video ? "/Video/" : "/Gif/") + gameName;
}

std::string CrossDownManager::ZipOf(Kind kind, const std::string& gameName) {
  return FolderOf(kind, gameName) + ".zip";
}

// A folder that cannot be listed gives an empty result, which IsGameReady takes as not ready. The
// suffix test ignores case, so "clip.META" is left out too.
std::vector<std::string> CrossDownManager::MaterialFiles(const std::string& folder) {
  std::vector<std::string> out;
  auto names = Files::List(folder, true);
  if (!names) return out;
  for (const auto& n : *names) {
    if (n.size() >= 5 && Lower(n.substr(n.size() - 5)) == ".meta") continue;
    out.push_back(n);
  }
  return out;
}

// The index is a position in the filtered list, and the counters are counts: game 2 needs both to
// be at least 3. Skipped games are counted as well, hence the separate look at the skip lists. The
// folders are checked last because the saved numbers alone do not prove that the files are still
// there.
bool CrossDownManager::IsGameReady(const std::vector<CrossPackageNeed>& list, int index) {
  const CrossSaveData& s = CrossSaveData::Instance();
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  if (index >= s.ZipVideoUnpackNum || index >= s.ZipGifUnpackNum) return false;
  if (Contains(s.SkippedVideo, index) || Contains(s.SkippedGif, index)) return false;
  const std::string name = list[index].game_name;
  if (!CrossIsSafeComponent(name)) return false;
  return !MaterialFiles(FolderOf(Kind::Video, name)).empty() &&
         !MaterialFiles(FolderOf(Kind::Gif, name)).empty();
}

// Works from the saved list rather than the packageNeeds member, so material from an earlier run
// can be shown before a new list has arrived. The results index the filtered list.
std::vector<int> CrossDownManager::ReadyGames() {
  const auto list = ListWithout(CrossSaveData::Instance().packageNeeds, engine::Application::identifier());
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (IsGameReady(list, i)) out.push_back(i);
  }
  return out;
}

// All four counters must agree, so this is false while a batch is under way. With videos at 3/3
// and Gifs at 1/1 it stays false until Gifs reach 3/3. With everything at zero the counters agree,
// but ReadyGames is empty and the answer is still false.
bool CrossDownManager::IsReady() {
  const CrossSaveData& s = CrossSaveData::Instance();
  const bool counters = s.ZipGifUnpackNum == s.DownLoadGif && s.ZipVideoUnpackNum == s.DownLoadVideo &&
                        s.ZipGifUnpackNum == s.ZipVideoUnpackNum;
  return counters && !ReadyGames().empty();
}

// Returns null if no panel was opened; onClosed is then dropped without being called here, so the
// caller must continue by itself.
CrossPrefab* CrossDownManager::ShowPrefab(CrossCampaign crossCampaign, std::function<void()> onClosed) {
  if (!IsReady()) {
    Log::Error("广告未准备好");
    return nullptr;
  }
  if (CrossPrefab* open = CrossPrefab::Open()) {
    Log::Warn("Cross-promotion: the panel is already open");
    (void)open;
    return nullptr;
  }
  engine::GameObject* tmpl = engine::Resources::LoadPrefab(kPanelResource);
  if (!tmpl) {
    Log::Error("Cross-promotion: no panel template at {}", kPanelResource);
    return nullptr;
  }
  engine::GameObject* panel = engine::Object::Instantiate(tmpl);
  auto* prefab = panel->GetComponent<CrossPrefab>();
  if (!prefab) {
    Log::Error("Cross-promotion: the template {} has no CrossPrefab", kPanelResource);
    // The instance already exists at this point and would stay in the scene if it were not
    // destroyed.
    engine::Object::Destroy(panel);
    return nullptr;
  }
  // Set before Init, so the callback is in place whatever Init does.
  prefab->onClosed = std::move(onClosed);
  prefab->Init(crossCampaign);
  return prefab;
}

std::string CrossDownManager::ListUrl() const {
  return engine::UrlBuilder(endpoint_ + "adjust/cache_cross_video")
      .Add("ifa", adid)
      .Add("app_name", App_Name)
      .Add("os", "android")
      .str();
}

// Here "app_name" is the promoted game and "media_source" is this app, whereas ListUrl sends this
// app as "app_name".
std::string CrossDownManager::ClickUrl(const std::string& openname, const std::string& thisname,
                                       CrossCampaign cross) const {
  return engine::UrlBuilder(endpoint_ + "adjust/onelink_click")
      .Add("ifa", adid)
      .Add("app_name", openname)
      .Add("media_source", thisname)
      .Add("os", "android")
      .Add("campaign", CrossCampaignName(cross))
      .str();
}

void CrossDownManager::SendDownGame(const std::string& openname, CrossCampaign cross) {
  if (!enabled()) {
    Log::Warn("Cross-promotion: no endpoint; the click on {} is not reported", openname);
    return;
  }
  StartCoroutine(WaitSend(openname, App_Name, cross));
}

void CrossDownManager::AskIdentifier() {
  // Each request is a thread of the attribution layer, kept until the run ends; one that has not
  // started answers with nothing, so it is not asked.
  if (identifierAsked_ || identifierRequests_ >= kMaxIdentifierRequests ||
      !Zelk::AdjustSdk::Adjust::isStarted())
    return;
  ++identifierRequests_;
  identifierAsked_ = true;
  // The answering thread only copies the flag and the handle into the queue; both are examined on
  // the main thread, where the manager may have been destroyed in the meantime.
  std::weak_ptr<bool> alive = alive_;
  engine::Handle<CrossDownManager> self = this;
  Zelk::AdjustSdk::Adjust::getGoogleAdId([alive, self](const std::string& id) {
    // The answer comes on another thread.
    engine::MainThreadQueue::Post([alive, self, id] {
      auto a = alive.lock();
      CrossDownManager* m = self.Get();
      if (!a || !*a || !m) return;
      // Cleared for an empty answer too, so that a later call can ask again until
      // kMaxIdentifierRequests is reached.
      m->identifierAsked_ = false;
      Log::Info("advertisingId {} {} {}", id, id.empty() ? "False" : "True", id.empty() ? "no id yet" : "");
      if (!id.empty()) m->adid = id;
    });
  });
}

// AskIdentifier returns at once while an answer is pending, so polling every two seconds does not
// pile up requests.
engine::Routine CrossDownManager::RequestIdentifier() {
  while (adid.empty()) {
    AskIdentifier();
    co_await engine::WaitForSeconds(2);
  }
}

engine::Routine CrossDownManager::StartUp() {
  co_await engine::WaitForSeconds(3);
  if (!GetComponent<CrossSaveManager>()) gameObject()->AddComponent<CrossSaveManager>();
  StartCoroutine(GetUrlAndDownLoadImage());
}

// Merges by position: with 3 entries saved and 5 received, entries 3 and 4 are appended; with 2
// received, nothing is added. Replacing or reordering saved entries would make the counters and
// skip lists point at other games.
void CrossDownManager::TakeList(const UrlInfo& info) {
  CrossSaveData& s = CrossSaveData::Instance();
  // The endpoint's list only grows: entries already known stay as they were saved.
  for (size_t i = s.packageNeeds.size(); i < info.data.size(); ++i) s.packageNeeds.push_back(info.data[i]);
  // Names become folder and zip names, so separators are replaced before a path is built: "A: B/C"
  // becomes "A- B-C". Running over entries cleaned earlier changes nothing.
  for (auto& need : s.packageNeeds) {
    if (need.game_name.find_first_of(":/\\") != std::string::npos) {
      std::string safe = need.game_name;
      for (char& c : safe) {
        if (c == ':' || c == '/' || c == '\\') c = '-';
      }
      Log::Info("wwwwwwwwwww");
      Log::Info("{}    ===", safe);
      need.game_name = safe;
    }
    Log::Info("{}", need.game_name);
  }
  // The saved list keeps this app's own entry; only the working copy leaves it out.
  packageNeeds = ListWithout(s.packageNeeds, engine::Application::identifier());
}

// Repeats without a limit until a response has status 200 and can be parsed, then starts Pipeline
// once. The address is rebuilt on each pass, so an identifier that arrives between tries is
// included.
engine::Routine CrossDownManager::GetUrlAndDownLoadImage() {
  for (;;) {
    savepath = engine::Application::persistentDataPath();
    if (adid.empty()) AskIdentifier();
    auto request = engine::WebRequest::Get(ListUrl());
    request->timeout = 30;
    auto op = request->Send();
    co_await op;
    if (request->responseCode() != 200) {
      Log::Error("请求错误,等待之后重新请求");
      co_await engine::WaitForSeconds(5);
      Log::Info("等待结束");
      continue;
    }
    Log::Info("请求成功");
    const std::string& text = request->downloadHandler().text();
    Log::Info("{}", text);
    auto info = UrlInfo::Parse(text);
    if (!info) {
      Log::Error("Cross-promotion: the game list cannot be read ({}); nothing changed, asking again in 5 s",
                 info.error());
      co_await engine::WaitForSeconds(5);
      continue;
    }
    CrossSaveData& s = CrossSaveData::Instance();
    s.ad_cache_start = true;
    for (Kind kind : {Kind::Video, Kind::Gif}) {
      const std::string folder = savepath + (kind == Kind::Video ? "/Video" : "/Gif");
      if (engine::Status st = Files::CreateDirectories(folder); !st)
        Log::Error("Cross-promotion: {}", st.error());
    }
    TakeList(*info);
    // Saved before Pipeline starts, so that counters written later refer to a list that has been
    // stored as well.
    s.Save();
    listFetched_ = true;
    break;
  }
  StartCoroutine(Pipeline());
}

// The downloads are started but not awaited, while the unpacking is. UnpackLoop ends when its
// counter reaches the list size, which requires each video to have been downloaded or skipped, so
// Gifs begin only after that.
engine::Routine CrossDownManager::Pipeline() {
  StartCoroutine(DownloadLoop(Kind::Video));
  co_await UnpackLoop(Kind::Video);
  co_await engine::NextFrame();
  Log::Info("视频解压数量已最大 可以开始处理Gif了");
  StartCoroutine(DownloadLoop(Kind::Gif));
  co_await UnpackLoop(Kind::Gif);
  finished_ = true;
}

// Keeps the list sorted and free of duplicates, while skippedCount rises on each call. It does not
// save; DownloadLoop and UnpackLoop do so after their step.
void CrossDownManager::Skip(Kind kind, int index, const std::string& why) {
  CrossSaveData& s = CrossSaveData::Instance();
  auto& list = kind == Kind::Video ? s.SkippedVideo : s.SkippedGif;
  if (!Contains(list, index)) list.push_back(index);
  std::sort(list.begin(), list.end());
  ++skippedCount;
  const std::string name =
      index < static_cast<int>(packageNeeds.size()) ? packageNeeds[index].game_name : "?";
  Log::Error("Cross-promotion: gave up on the {} zip of game {} (\"{}\"): {}",
             kind == Kind::Video ? "video" : "frame", index, name, why);
}

// Reports through completed, which must outlive the coroutine; both callers await it with a local
// variable. If it ends false, Skip has already been called for this index.
engine::Routine CrossDownManager::FetchZip(Kind kind, int index, bool* completed) {
  *completed = false;
  // Copied, because the coroutine suspends many times and a reference into packageNeeds would
  // depend on the vector staying unchanged.
  const CrossPackageNeed need = packageNeeds[index];
  const std::string url = kind == Kind::Video ? need.download_url : need.gif_download_url;
  if (!CrossIsSafeComponent(need.game_name)) {
    Skip(kind, index, "the game name cannot be a file name");
    co_return;
  }
  if (!CrossIsHttpUrl(url)) {
    Skip(kind, index, "the address \"" + url + "\" is not an http or https address");
    co_return;
  }
  const std::string target = ZipOf(kind, need.game_name);
  int refusals = 0;
  float backoff = kFirstBackoff;
  for (;;) {
    Log::Info("{}", url);
    Log::Info("{}{}", kind == Kind::Video ? "开始下载 " : "开始下载Gif ", index);
    auto download = CrossDownload::Start(url, target, true);
    active_ = download;
    // A named wait with a plain pointer: g++ 12 destroys captures of a temporary awaited in place
    // twice. `download` outlives the wait.
    const engine::WaitUntil transferred([d = download.get()] { return d->isDone(); });
    co_await transferred;
    // A repeat download from UnpackLoop can overlap one from DownloadLoop, and both set active_.
    // The comparison keeps the one that finishes first from clearing the other's entry.
    if (active_ == download) active_.reset();
    if (download->succeeded()) {
      Log::Info("下载完成 {}", index);
      *completed = true;
      co_return;
    }
    // Only permanent failures raise refusals, since the right side is not evaluated otherwise.
    // Other failures are retried without limit, with the wait doubling up to kMaxBackoff.
    if (download->permanentFailure() && ++refusals >= kMaxAttempts) {
      Skip(kind, index, download->error());
      co_return;
    }
    Log::Warn(
        "Cross-promotion: the download of {} failed ({}); the {} bytes held are kept, trying again in {} s",
        url, download->error(), std::max<int64_t>(0, Files::FileSize(target)), backoff);
    co_await engine::WaitForSeconds(backoff);
    backoff = std::min(backoff * 2, kMaxBackoff);
  }
}

// Starts at the saved counter, so games finished in an earlier run are not fetched again. The
// counter moves only after FetchZip returns, so an interrupted download is taken up at the same
// index.
engine::Routine CrossDownManager::DownloadLoop(Kind kind) {
  CrossSaveData& s = CrossSaveData::Instance();
  for (;;) {
    int& count = kind == Kind::Video ? s.DownLoadVideo : s.DownLoadGif;
    const int i = count;
    if (i >= static_cast<int>(packageNeeds.size())) {
      if (kind == Kind::Video) {
        Log::Info("全部下载完毕");
        // Set when the videos are through; the Gifs have not been started yet.
        s.ad_cache_end = true;
        s.Save();
      } else {
        Log::Info("全部Gif下载完毕");
      }
      co_return;
    }
    bool completed = false;
    co_await FetchZip(kind, i, &completed);
    // Counted either way: a skipped entry is dealt with, and the unpacking passes it by.
    int& after = kind == Kind::Video ? s.DownLoadVideo : s.DownLoadGif;
    // Moves from i to i + 1, and max keeps it from ever going backwards if the counter rose while
    // this coroutine was suspended.
    after = std::max(after, i + 1);
    s.Save();
  }
}

engine::Routine CrossDownManager::UnpackLoop(Kind kind) {
  CrossSaveData& s = CrossSaveData::Instance();
  auto unpacked = [&s, kind]() -> int& {
    return kind == Kind::Video ? s.ZipVideoUnpackNum : s.ZipGifUnpackNum;
  };
  auto downloaded = [&s, kind]() -> int& { return kind == Kind::Video ? s.DownLoadVideo : s.DownLoadGif; };
  for (;;) {
    isUnpack = false;
    const int n = static_cast<int>(packageNeeds.size());
    if (unpacked() >= n) co_return;
    // Waits until the downloader is ahead: with 2 unpacked and 2 downloaded it sleeps, and a third
    // download wakes it for index 2.
    if (!(unpacked() < downloaded() && unpacked() < n)) {
      const engine::WaitUntil waiting([this, unpacked, downloaded] {
        return unpacked() < downloaded() && unpacked() < static_cast<int>(packageNeeds.size());
      });
      co_await waiting;
    }
    const int i = unpacked();
    Log::Info("{}{}", kind == Kind::Video ? "开始解压视频 " : "开始解压Gif ", i);
    const auto& skipped = kind == Kind::Video ? s.SkippedVideo : s.SkippedGif;
    const std::string name = packageNeeds[i].game_name;
    if (!Contains(skipped, i)) {
      const std::string folder = FolderOf(kind, name);
      const std::string zip = ZipOf(kind, name);
      // Unpacking fills a staging folder renamed at the end, so a folder that exists is whole.
      for (int attempt = 1; !Files::IsDirectory(folder); ++attempt) {
        // If the run ended after the folder was renamed but before the counter was saved, the loop
        // condition finds the folder, and the game is merely counted.
        auto unzip =
            std::make_shared<ZipManager>(zip, folder, kind == Kind::Video ? kVideoLimits : kGifLimits);
        const engine::WaitUntil unpackedAll([z = unzip.get()] { return z->isDone(); });
        co_await unpackedAll;
        if (unzip->succeeded()) {
          Log::Info("解压成功");
          break;
        }
        // Both are removed before fetching again. FetchZip keeps the bytes at its target between
        // tries, so a broken zip must not be left there.
        Log::Error("Cross-promotion: cannot unpack {}: {}", zip, unzip->error());
        (void)Files::RemoveAll(folder);
        (void)Files::Remove(zip);
        if (attempt >= kMaxAttempts) {
          Skip(kind, i, "its zip did not unpack after " + std::to_string(attempt) + " downloads");
          break;
        }
        // Fetched again at the same index; the counters stay where they are.
        bool completed = false;
        co_await FetchZip(kind, i, &completed);
        // FetchZip has already recorded the skip, so this leaves without calling Skip a second
        // time.
        if (!completed) break;
      }
    } else {
      Log::Info("Cross-promotion: game {} was given up on; passing it by", i);
    }
    int& count = unpacked();
    // Skipped games are counted too; otherwise the loop would stay at this index and UnpackLoop
    // would never finish.
    count = std::max(count, i + 1);
    Log::Info("{}{}", kind == Kind::Video ? "视频解压完成 " : "Gif解压完成 ", count);
    isUnpack = true;
    s.Save();
  }
}

// The strings are taken by value because the coroutine outlives the call in SendDownGame, whose
// arguments are references. Both ways out of the loop use break, so the decrement at the end
// matches the increment. There is no wait after the last attempt.
engine::Routine CrossDownManager::WaitSend(std::string openname, std::string thisname, CrossCampaign cross) {
  ++clicksInFlight_;
  if (adid.empty()) AskIdentifier();
  Log::Info("{} {}", openname, thisname);
  for (int attempt = 1;; ++attempt) {
    auto request = engine::WebRequest::Get(ClickUrl(openname, thisname, cross));
    request->timeout = 30;
    auto op = request->Send();
    co_await op;
    Log::Info("{}   {}  {}", openname, thisname, request->responseCode());
    if (request->responseCode() == 200) {
      Log::Info("发送成功");
      break;
    }
    Log::Error("发送失败");
    if (attempt >= kMaxClickAttempts) {
      Log::Error("Cross-promotion: the click report for {} was dropped after {} attempts", openname, attempt);
      break;
    }
    co_await engine::WaitForSeconds(5);
  }
  --clicksInFlight_;
}
