/*
 * Passes resolution requests from game code to the backend through a single pending slot; width()
 * and height() keep their old values until the backend calls SetSize.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetResolution(int width, int height, bool fullScreen) {
  requested_ = true;
  // A later request overwrites a pending one, and 0 × 720 is stored as 1 × 720.
  requestWidth_ = std::max(1, width);
  requestHeight_ = std::max(1, height);
  requestFullScreen_ = fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) { SetResolution(width_, height_, fullScreen); }

void Screen::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

bool Screen::TakeRequest(int& width, int& height, bool& fullScreen) {
  if (!requested_) return false;
  requested_ = false;
  width = requestWidth_;
  height = requestHeight_;
  fullScreen = requestFullScreen_;
  return true;
}

void Screen::ResetForTesting() {
  width_ = 1280;
  height_ = 720;
  dpi_ = 96.0f;
  fullScreen_ = false;
  requested_ = false;
}

}  // namespace engine
