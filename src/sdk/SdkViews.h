#pragma once

namespace engine {
class GameObject;
}

namespace Zelk {

// Resources of the framework's screens.
inline constexpr const char* kTipsCanvasResource = "TipsCanvas";
inline constexpr const char* kDebugViewResource = "ZDebugViewCanvas";

// Drawing order of the framework's canvases above the game's interface.
inline constexpr int kAdCanvasOrder = 800;
inline constexpr int kDebugViewOrder = 850;
inline constexpr int kTipsCanvasOrder = 900;

// Registers the tips canvas and the developer menu view (once).
void RegisterSdkViews();
// The ad layer's canvas "MaxAds": "Banner", "MRec" and "Fullscreen" (with "Card", "Countdown",
// "Close"), all hidden; a root object kept across scene loads.
engine::GameObject* BuildMaxAdsCanvas();

}  // namespace Zelk
