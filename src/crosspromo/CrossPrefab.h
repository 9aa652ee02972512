#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crosspromo/CrossPackageNeed.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Texture2D;
class Transform;
class VideoPlayer;
}  // namespace engine

class CrossGifItem;

enum class CrossScreenEnum { Vertical = 0, Horizontal = 1 };

// The full-screen promotion panel: a video of one advertised game, a strip of animated
// thumbnails to switch games, a download button that reports the click and opens the store
// page, and a close button that appears after the campaign's countdown. It shows only games
// whose videos and frames are completely unpacked.
class CrossPrefab final : public engine::MonoBehaviour {
 public:
  // Frames a thumbnail plays at most, and the largest frame image taken (bytes, pixels a side).
  static constexpr int kMaxFrames = 240;
  static constexpr int64_t kMaxFrameBytes = 8 << 20;
  static constexpr int kMaxFrameSide = 1024;
  static constexpr float kFrameSeconds = 0.1f;
  static constexpr const char* kGifItemResource = "Cross/GifItem";

  void Reflect(engine::Reflector& r) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The panel on screen, or null.
  [[nodiscard]] static CrossPrefab* Open();
  // The store page of a package: the configuration's "cross_promotion_store_url" (default
  // https://play.google.com/) + "store/apps/details?id=" + the encoded package name; empty when
  // that address is not https.
  [[nodiscard]] static std::string StorePageUrl(const std::string& packageName);

  void Init(CrossCampaign cross);
  void ClickGif(int num);
  void ShowVideo(int shownum);
  void Complete() { CanGetCallBack = true; }
  void InterstitialComplete() {}
  void RewardComplete() {}
  void ShowGifItem();
  void SetImage(CrossGifItem* tf, int num);
  void SetVideo(int num);
  void SetSelect(int num);
  void StartCountDown();
  void DownloadUrl();
  void ClosePrefab();

  engine::Handle<engine::GameObject> VerticalPrefab;
  engine::Handle<engine::VideoPlayer> VerVideo;
  engine::Handle<engine::GameObject> VerVideoMask;
  engine::Handle<engine::Image> Image_VerCountDown;
  engine::Handle<engine::Text> Text_VerCountDown;
  engine::Handle<engine::Button> btn_VerClose;
  engine::Handle<engine::Transform> VerContent;
  engine::Handle<engine::Text> text_VerTitle;
  engine::Handle<engine::Button> btn_VerDownload;

  engine::Handle<engine::GameObject> HorizontalPrefab;
  engine::Handle<engine::VideoPlayer> HorVideo;
  engine::Handle<engine::GameObject> HorVideoMask;
  engine::Handle<engine::Image> Image_HorCountDown;
  engine::Handle<engine::Text> Text_HorCountDown;
  engine::Handle<engine::Button> btn_HorClose;
  engine::Handle<engine::Transform> HorContent;
  engine::Handle<engine::Text> text_HorTitle;
  engine::Handle<engine::Button> btn_HorDownload;

  engine::Handle<engine::GameObject> Prefab;
  engine::Handle<engine::VideoPlayer> Video;
  engine::Handle<engine::GameObject> VideoMask;
  engine::Handle<engine::Image> Image_CountDown;
  engine::Handle<engine::Text> Text_CountDown;
  engine::Handle<engine::Button> btn_Close;
  engine::Handle<engine::Transform> Content;
  engine::Handle<engine::Text> text_Title;
  engine::Handle<engine::Button> btn_Download;

  CrossScreenEnum crossScreenEnum = CrossScreenEnum::Horizontal;
  CrossCampaign crossCampaign = CrossCampaign::interstitial;
  int CloneNum = 0;
  std::vector<engine::Handle<CrossGifItem>> crossGifItems;
  std::vector<CrossPackageNeed> packageNeeds;
  std::vector<std::vector<engine::Handle<engine::Texture2D>>> ImageDic;
  std::string PackageName;
  engine::Handle<engine::GameObject> gifitem;
  int videoSetNum = -1;
  bool CanCountDown = true;
  float CountDownTime = 0;
  float ReduceTime = 0;
  engine::Handle<engine::Transform> LastSelect;
  bool CanGetCallBack = false;
  // The video file playing and the frame on show, for the automation protocol.
  std::string videoFile;
  int64_t videoFrame = -1;
  bool videoPlaying = false;

  // Runs once when the panel closes (the caller's "after the ad").
  std::function<void()> onClosed;

 private:
  engine::Routine PlayGif(engine::Handle<CrossGifItem> tf, int num);
  void ShowVideoTexture();
  [[nodiscard]] bool IsShown(int num) const;

  std::vector<std::unique_ptr<engine::Texture2D>> textures_;
  std::vector<int> ready_;
  std::vector<std::string> packageNeedsView_;
  bool initialised_ = false;
  bool closed_ = false;
};
