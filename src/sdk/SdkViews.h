#pragma once

namespace engine {
class GameObject;
}

namespace Zelk {

// Resources of the framework's screens.
inline constexpr const char* kTipsCanvasResource = "TipsCanvas";
inline constexpr const char* kDebugViewResource = "ZDebugViewCanvas";

// Drawing order of the framework's canvases above the game's interface.
// The developer menu lies under the ads, so a full-screen ad covers it as it covers the game.
inline constexpr int kDebugViewOrder = 750;
inline constexpr int kAdCanvasOrder = 800;
inline constexpr int kTipsCanvasOrder = 900;

// Registers the tips canvas and the developer menu view (once).
void RegisterSdkViews();
// The ad layer's canvas "MaxAds": "Banner", "MRec" and "Fullscreen" (with "Card", "Countdown",
// "Close"), all hidden; a root object kept across scene loads.
engine::GameObject* BuildMaxAdsCanvas();

}  // namespace Zelk
