/*
 * Runs a full-screen promotion from Init to a single onClosed call. Init stores the portrait or
 * landscape widgets in the unprefixed handles the other methods use, collects the playable games
 * in ready_, builds thumbnails, starts a random game's video and then the countdown. Update drives
 * the clock, while a coroutine flips each thumbnail's frames. Game indices are positions in
 * packageNeeds, and ImageDic and crossGifItems run parallel to it, so the list must not change
 * after Init. Clicking a thumbnail changes videoSetNum, which decides the game that DownloadUrl
 * reports and opens.
 */
#include "crosspromo/CrossPrefab.h"

#include <fmt/format.h>
#include <algorithm>

#include "crosspromo/CrossDownManager.h"
#include "crosspromo/CrossGifItem.h"
#include "crosspromo/CrossSaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Texture2D.h"
#include "engine/platform/UrlBuilder.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/random/Random.h"
#include "engine/render/Screen.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "services/ConfigManager.h"

using engine::Log;
using Kind = CrossDownManager::Kind;

namespace {

engine::Handle<CrossPrefab>& OpenHandle() {
  static engine::Handle<CrossPrefab> handle;
  return handle;
}

template <class T>
void SetActive(const engine::Handle<T>& h, bool on) {
  if (T* t = h.Get()) t->gameObject()->SetActive(on);
}

}  // namespace

void CrossPrefab::Reflect(engine::Reflector& r) {
  r.Field("VerticalPrefab", VerticalPrefab);
  r.Field("VerVideo", VerVideo);
  r.Field("VerVideoMask", VerVideoMask);
  r.Field("Image_VerCountDown", Image_VerCountDown);
  r.Field("Text_VerCountDown", Text_VerCountDown);
  r.Field("btn_VerClose", btn_VerClose);
  r.Field("VerContent", VerContent);
  r.Field("text_VerTitle", text_VerTitle);
  r.Field("btn_VerDownload", btn_VerDownload);
  r.Field("HorizontalPrefab", HorizontalPrefab);
  r.Field("HorVideo", HorVideo);
  r.Field("HorVideoMask", HorVideoMask);
  r.Field("Image_HorCountDown", Image_HorCountDown);
  r.Field("Text_HorCountDown", Text_HorCountDown);
  r.Field("btn_HorClose", btn_HorClose);
  r.Field("HorContent", HorContent);
  r.Field("text_HorTitle", text_HorTitle);
  r.Field("btn_HorDownload", btn_HorDownload);
  r.Field("Prefab", Prefab);
  r.Field("Video", Video);
  r.Field("VideoMask", VideoMask);
  r.Field("Image_CountDown", Image_CountDown);
  r.Field("Text_CountDown", Text_CountDown);
  r.Field("btn_Close", btn_Close);
  r.Field("Content", Content);
  r.Field("text_Title", text_Title);
  r.Field("btn_Download", btn_Download);
  r.Field("crossScreenEnum", crossScreenEnum);
  r.Field("crossCampaign", crossCampaign);
  r.Field("CloneNum", CloneNum);
  r.Field("crossGifItems", crossGifItems);
  // The games as JSON texts, one per entry: the engine's fields hold no records.
  packageNeedsView_.clear();
  for (const auto& need : packageNeeds) packageNeedsView_.push_back(engine::Json::Dump(need.ToJson()));
  r.Field("packageNeeds", packageNeedsView_);
  r.Field("ImageDic", ImageDic);
  r.Field("PackageName", PackageName);
  r.Field("gifitem", gifitem);
  r.Field("videoSetNum", videoSetNum);
  r.Field("CanCountDown", CanCountDown);
  r.Field("CountDownTime", CountDownTime);
  r.Field("ReduceTime", ReduceTime);
  r.Field("LastSelect", LastSelect);
  r.Field("CanGetCallBack", CanGetCallBack);
  r.Field("videoFile", videoFile);
  r.Field("videoFrame", videoFrame);
  r.Field("videoPlaying", videoPlaying);
}

CrossPrefab* CrossPrefab::Open() { return OpenHandle().Get(); }

void CrossPrefab::Awake() { OpenHandle() = this; }

// Clears the open handle only if it still points here, since a newer panel may have taken it over
// in its Awake. A panel destroyed without ClosePrefab still runs onClosed, so the caller is not
// left waiting.
void CrossPrefab::OnDestroy() {
  if (OpenHandle().Get() == this) OpenHandle() = nullptr;
  if (!closed_) {
    closed_ = true;
    if (auto done = std::move(onClosed)) done();
  }
}

std::string CrossPrefab::StorePageUrl(const std::string& packageName) {
  std::string base = engine::Json::GetString(ConfigManager::Instance().JsonNode, "cross_promotion_store_url");
  if (base.empty()) base = "https://play.google.com/";
  if (!base.ends_with('/')) base += '/';
  // A '?' or '#' in the base would turn the appended path into part of a query or fragment, so
  // such a base gives an empty result, which DownloadUrl takes as nothing to open.
  if (!engine::Application::IsOpenableUrl(base) || base.find_first_of("?#") != std::string::npos) return {};
  return engine::UrlBuilder(base + "store/apps/details").Add("id", packageName).str();
}

// Works once per panel, as a second call would add the button listeners again. A PackageName or
// packageNeeds set beforehand is kept; empty ones are filled from the app's identifier and the
// saved record.
void CrossPrefab::Init(CrossCampaign cross) {
  if (initialised_) return;
  initialised_ = true;
  engine::Object::DontDestroyOnLoad(gameObject());
  crossCampaign = cross;

  // A square screen counts as horizontal: 1000×1000 gets the 1280×720 reference and the Hor
  // widgets, 720×1280 the Ver ones.
  const bool horizontal = engine::Screen::width() >= engine::Screen::height();
  crossScreenEnum = horizontal ? CrossScreenEnum::Horizontal : CrossScreenEnum::Vertical;
  if (auto* scaler = GetComponent<engine::CanvasScaler>()) {
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = horizontal ? engine::Vector2(1280, 720) : engine::Vector2(720, 1280);
    scaler->matchWidthOrHeight = horizontal ? 1.0f : 0.0f;
  }
  if (horizontal) {
    Prefab = HorizontalPrefab;
    Video = HorVideo;
    VideoMask = HorVideoMask;
    Image_CountDown = Image_HorCountDown;
    Text_CountDown = Text_HorCountDown;
    btn_Close = btn_HorClose;
    Content = HorContent;
    text_Title = text_HorTitle;
    btn_Download = btn_HorDownload;
  } else {
    Prefab = VerticalPrefab;
    Video = VerVideo;
    VideoMask = VerVideoMask;
    Image_CountDown = Image_VerCountDown;
    Text_CountDown = Text_VerCountDown;
    btn_Close = btn_VerClose;
    Content = VerContent;
    text_Title = text_VerTitle;
    btn_Download = btn_VerDownload;
  }
  SetActive(HorizontalPrefab, false);
  SetActive(VerticalPrefab, false);

  if (PackageName.empty()) PackageName = engine::Application::identifier();
  if (packageNeeds.empty())
    packageNeeds = CrossDownManager::ListWithout(CrossSaveData::Instance().packageNeeds, PackageName);
  // ready_ must be filled before ShowGifItem and SetVideo run below, because both ask IsShown,
  // which looks only there.
  for (int i = 0; i < static_cast<int>(packageNeeds.size()); ++i) {
    if (CrossDownManager::IsGameReady(packageNeeds, i)) ready_.push_back(i);
  }

  engine::Handle<CrossPrefab> self = this;
  if (engine::Button* b = btn_Download.Get())
    b->onClick.AddListener([self] {
      if (CrossPrefab* p = self.Get()) p->DownloadUrl();
    });
  if (engine::Button* b = btn_Close.Get())
    b->onClick.AddListener([self] {
      if (CrossPrefab* p = self.Get()) p->ClosePrefab();
    });

  gifitem = engine::Resources::LoadPrefab(kGifItemResource);
  ImageDic.assign(packageNeeds.size(), {});
  crossGifItems.assign(packageNeeds.size(), nullptr);
  ShowGifItem();
  if (!ready_.empty()) {
    // The random number is a place in ready_, not a game index: with ready_ = {0, 2, 5}, place 1
    // picks game 2.
    const int pick = ready_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ready_.size())))];
    SetVideo(pick);
    SetSelect(pick);
  } else {
    // The panel still opens without a ready game: videoSetNum stays -1, so DownloadUrl returns at
    // once, while the countdown brings the close button as usual.
    Log::Error("广告未准备好");
  }
  SetActive(Prefab, true);
  StartCountDown();
}

bool CrossPrefab::IsShown(int num) const {
  return std::find(ready_.begin(), ready_.end(), num) != ready_.end();
}

void CrossPrefab::ShowGifItem() {
  engine::GameObject* tmpl = gifitem.Get();
  engine::Transform* parent = Content.Get();
  if (!tmpl || !parent) {
    Log::Error("Cross-promotion: the panel has no thumbnail template or strip");
    return;
  }
  // CloneNum remembers the next index across calls and also counts skipped games. With 5 games,
  // ZipGifUnpackNum 3 and CloneNum 0, games 0 to 2 are visited; a later call with ZipGifUnpackNum
  // 5 goes on with 3 and 4.
  const int last =
      std::min<int>(CrossSaveData::Instance().ZipGifUnpackNum, static_cast<int>(packageNeeds.size()));
  for (int k = CloneNum; k < last; ++k) {
    ++CloneNum;
    // Only games whose material is all there get a thumbnail.
    if (!IsShown(k)) continue;
    engine::GameObject* go = engine::Object::Instantiate(tmpl, parent, false);
    go->SetName(fmt::format("GifItem{}", k));
    auto* item = go->GetComponent<CrossGifItem>();
    if (!item) {
      Log::Error("Cross-promotion: the template {} has no CrossGifItem", kGifItemResource);
      engine::Object::Destroy(go);
      continue;
    }
    item->gameIndex = k;
    crossGifItems[k] = item;
    ImageDic[k].clear();
    SetImage(item, k);
  }
}

// The caller must pass a valid index of packageNeeds, as num is not checked here. A frame that
// cannot be used is left out and the later ones move up, so frame numbers need not match file
// positions.
void CrossPrefab::SetImage(CrossGifItem* tf, int num) {
  const std::string folder = CrossDownManager::FolderOf(Kind::Gif, packageNeeds[num].game_name);
  std::vector<std::string> files = CrossDownManager::MaterialFiles(folder);
  Log::Info("{}  files 长度", files.size());
  if (files.size() > static_cast<size_t>(kMaxFrames)) {
    Log::Warn("Cross-promotion: {} holds {} frames; the first {} are shown", folder, files.size(),
              kMaxFrames);
    files.resize(kMaxFrames);
  }
  for (const auto& name : files) {
    const std::string path = engine::Files::Join(folder, name);
    const int64_t size = engine::Files::FileSize(path);
    // Checked before reading, so an oversized file is not loaded into memory; the limit is 8388608
    // bytes, and a file of exactly that size is still taken.
    if (size <= 0 || size > kMaxFrameBytes) {
      Log::Warn("Cross-promotion: frame {} left out ({} bytes)", path, size);
      continue;
    }
    auto bytes = engine::Files::ReadAll(path);
    if (!bytes) continue;
    auto texture = std::make_unique<engine::Texture2D>(100, 100);
    std::string error;
    if (!texture->LoadImage(*bytes, &error)) {
      Log::Warn("Cross-promotion: frame {} left out: {}", path, error);
      continue;
    }
    if (texture->width() > kMaxFrameSide || texture->height() > kMaxFrameSide) {
      Log::Warn("Cross-promotion: frame {} left out ({}×{} is larger than {} a side)", path, texture->width(),
                texture->height(), kMaxFrameSide);
      continue;
    }
    texture->Apply();
    // ImageDic holds handles only, while textures_ owns the textures and keeps them for the
    // panel's lifetime. The pointer is taken before the move below empties it.
    ImageDic[num].push_back(texture.get());
    textures_.push_back(std::move(texture));
  }
  engine::Button* button = tf->MyButton();
  // An inactive button marks a thumbnail not yet set up, so the click listener is added once even
  // if SetImage runs again for the same item.
  if (button && !button->gameObject()->activeSelf()) {
    tf->gameObject()->SetActive(true);
    tf->GifInit(packageNeeds[num]);
    engine::Handle<CrossPrefab> self = this;
    button->onClick.AddListener([self, num] {
      if (CrossPrefab* p = self.Get()) p->ClickGif(num);
    });
    button->gameObject()->SetActive(true);
  }
  StartCoroutine(PlayGif(tf, num));
}

// Waits until the game has a frame, then loops until the thumbnail is gone. The item is fetched
// again after each wait, as it may have been destroyed meanwhile.
engine::Routine CrossPrefab::PlayGif(engine::Handle<CrossGifItem> tf, int num) {
  const engine::WaitUntil framesThere([this, num] { return !ImageDic[num].empty(); });
  co_await framesThere;
  if (CrossGifItem* item = tf.Get(); item && item->MyIcon()) item->MyIcon()->gameObject()->SetActive(true);
  for (;;) {
    for (size_t i = 0; i < ImageDic[num].size(); ++i) {
      CrossGifItem* item = tf.Get();
      if (!item) co_return;
      if (engine::RawImage* icon = item->MyIcon()) icon->SetTexture(ImageDic[num][i].Get());
      item->frameShown = static_cast<int>(i);
      ++item->framesShownTotal;
      co_await engine::WaitForSeconds(kFrameSeconds);
    }
    // This extra wait keeps the last frame up twice as long: 3 frames take about 0.4 s a round. It
    // also keeps the endless loop yielding should the frame list be empty.
    co_await engine::WaitForSeconds(kFrameSeconds);
  }
}

void CrossPrefab::ClickGif(int num) {
  SetVideo(num);
  SetSelect(num);
}

void CrossPrefab::ShowVideo(int shownum) { ClickGif(shownum); }

// Choosing the current game again changes nothing, so its video is not restarted. videoSetNum is
// set only after the checks, so a refused game leaves the old video, title and download target
// together.
void CrossPrefab::SetVideo(int num) {
  if (num == videoSetNum) return;
  if (!IsShown(num)) {
    Log::Warn("Cross-promotion: game {} has no complete material; the video stays", num);
    return;
  }
  const std::string folder = CrossDownManager::FolderOf(Kind::Video, packageNeeds[num].game_name);
  const std::vector<std::string> files = CrossDownManager::MaterialFiles(folder);
  Log::Info("{}  files 长度", files.size());
  if (files.empty()) return;
  videoSetNum = num;
  if (engine::Text* title = text_Title.Get()) title->SetText(packageNeeds[num].game_name);
  videoFile = engine::Files::Join(
      folder, files[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(files.size())))]);
  if (engine::VideoPlayer* player = Video.Get()) {
    player->isLooping = true;
    player->url = videoFile;
    player->Play();
  }
  SetActive(VideoMask, false);
}

// The markers are all switched off before one goes on, so at most one thumbnail looks chosen. A
// game without a thumbnail returns first and leaves the old marker.
void CrossPrefab::SetSelect(int num) {
  if (num < 0 || num >= static_cast<int>(crossGifItems.size())) return;
  CrossGifItem* item = crossGifItems[num].Get();
  if (!item || !item->MySelect()) return;
  engine::Transform* marker = item->MySelect()->transform();
  if (LastSelect.Get() == marker && marker->gameObject()->activeSelf()) return;
  for (const auto& h : crossGifItems) {
    if (CrossGifItem* other = h.Get(); other && other->MySelect()) other->MySelect()->SetActive(false);
  }
  marker->gameObject()->SetActive(true);
  LastSelect = marker;
}

// Clearing CanCountDown, despite its name, is what lets Update count; the flag is true before Init
// and again once the time has run out. Interstitials get 5 seconds, other campaigns 25.
void CrossPrefab::StartCountDown() {
  CountDownTime = ReduceTime = crossCampaign == CrossCampaign::interstitial ? 5.0f : 25.0f;
  if (engine::Text* t = Text_CountDown.Get()) t->SetText(fmt::format("{:.0f}", ReduceTime));
  if (engine::Image* image = Image_CountDown.Get()) {
    image->SetFillAmount(1);
    image->gameObject()->SetActive(true);
  }
  SetActive(btn_Close, false);
  CanCountDown = false;
}

void CrossPrefab::ShowVideoTexture() {
  engine::VideoPlayer* player = Video.Get();
  if (player) {
    videoFrame = player->frame();
    videoPlaying = player->isPlaying();
  }
  if (!player || !player->texture()) return;
  auto* raw = player->GetComponent<engine::RawImage>();
  if (raw && raw->texture() != player->texture()) raw->SetTexture(player->texture());
}

void CrossPrefab::Update() {
  ShowVideoTexture();
  if (CanCountDown) return;
  ReduceTime -= engine::Time::deltaTime();
  // The countdown ends on the first frame that takes the time below zero. Starting from 5 seconds,
  // after 2 the fill is 3 / 5 = 0.6 and the text 3; the text is rounded, so it can show 0 shortly
  // before the close button appears.
  if (ReduceTime < 0) {
    ReduceTime = 0;
    if (engine::Image* image = Image_CountDown.Get()) image->gameObject()->SetActive(false);
    SetActive(btn_Close, true);
    CanCountDown = true;
    CanGetCallBack = true;
  } else if (engine::Image* image = Image_CountDown.Get(); image && CountDownTime > 0) {
    image->SetFillAmount(ReduceTime / CountDownTime);
  }
  if (engine::Text* t = Text_CountDown.Get()) t->SetText(fmt::format("{:.0f}", ReduceTime));
}

// Acts on the game whose video is set, not on the marker; -1 means none yet. A missing manager
// costs the report but not the store page, and an empty address costs the page but not the report.
void CrossPrefab::DownloadUrl() {
  if (videoSetNum < 0 || videoSetNum >= static_cast<int>(packageNeeds.size())) return;
  const CrossPackageNeed& game = packageNeeds[videoSetNum];
  if (CrossDownManager* manager = CrossDownManager::Instance()) {
    manager->SendDownGame(game.adjust_name, crossCampaign);
  } else {
    Log::Warn("Cross-promotion: no manager; the click on {} is not reported", game.adjust_name);
  }
  const std::string url = StorePageUrl(game.package_name);
  if (url.empty()) {
    Log::Error("Cross-promotion: the store address is not an https address; the store page is not opened");
    return;
  }
  engine::Application::OpenURL(url);
}

// closed_ is set first, so neither a second click nor the later OnDestroy runs onClosed again. The
// completion hooks run before onClosed, and only if the countdown or Complete has set
// CanGetCallBack.
void CrossPrefab::ClosePrefab() {
  if (closed_) return;
  closed_ = true;
  if (CanGetCallBack) {
    CanGetCallBack = false;
    if (crossCampaign == CrossCampaign::interstitial) {
      InterstitialComplete();
    } else {
      RewardComplete();
    }
  }
  if (auto done = std::move(onClosed)) done();
  engine::Object::Destroy(gameObject());
}
