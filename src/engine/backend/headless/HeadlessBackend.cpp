#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GL.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/UiOverlay.h"

namespace engine {

HeadlessBackend& HeadlessBackend::Install(Engine& engine, int width, int height) {
  if (HeadlessBackend* existing = engine.GetSubsystem<HeadlessBackend>()) {
    existing->SetScreenSize(width, height);
    return *existing;
  }
  // Made first: adding a subsystem from inside one of the engine's subsystem loops would disturb it.
  engine.GetOrAddSubsystem<InputSystem>();
  engine.GetOrAddSubsystem<RenderWorld>();
  engine.GetOrAddSubsystem<UiOverlay>();
  auto& b = engine.GetOrAddSubsystem<HeadlessBackend>();
  b.SetScreenSize(width, height);
  return b;
}

void HeadlessBackend::SetScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  Screen::SetSize(width_, height_);
}

InputSystem& HeadlessBackend::input() { return *Input::System(); }

void HeadlessBackend::OnInput() {
  // A request through Screen is granted at once, as a resizable window would.
  int w = 0, h = 0;
  bool fs = false;
  if (Screen::TakeRequest(w, h, fs)) {
    width_ = w;
    height_ = h;
    Screen::SetFullScreenState(fs);
  }
  Screen::SetSize(width_, height_);
}

void HeadlessBackend::OnRender() {
  // The scripts' render step runs as with a window (the immediate-mode recording starts afresh
  // first). No interface list is built: nothing draws it here, and whoever wants to inspect one
  // asks UiOverlay::Build for it.
  GL::Clear();
  Engine::Current().RunRenderObjectHooks();
}

}  // namespace engine
