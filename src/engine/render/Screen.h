#pragma once

namespace engine {

// Size of the game's screen in pixels, set by the backend (a window's drawable size, or the
// size a headless run asks for; 1280 × 720 until one says otherwise).
class Screen final {
 public:
  [[nodiscard]] static int width() { return width_; }
  [[nodiscard]] static int height() { return height_; }
  [[nodiscard]] static float dpi() { return dpi_; }
  [[nodiscard]] static bool fullScreen() { return fullScreen_; }

  // Asks the backend for a new window size or mode; it applies it at the next frame.
  static void SetResolution(int width, int height, bool fullScreen);
  static void SetFullScreen(bool fullScreen);

  // Backend side.
  static void SetSize(int width, int height);
  static void SetFullScreenState(bool fullScreen) { fullScreen_ = fullScreen; }
  static void SetDpi(float dpi) { dpi_ = dpi; }
  // The pending request, if any; clears it.
  static bool TakeRequest(int& width, int& height, bool& fullScreen);
  static void ResetForTesting();

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline float dpi_ = 96.0f;
  static inline bool fullScreen_ = false;
  static inline bool requested_ = false;
  static inline int requestWidth_ = 0;
  static inline int requestHeight_ = 0;
  static inline bool requestFullScreen_ = false;
};

}  // namespace engine
