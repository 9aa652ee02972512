/*
 * Connects an SDL window and its GL context to the engine: it presents frames, keeps Screen and
 * the renderer at the drawable's size, and turns SDL events into input and application
 * notifications. Install builds everything in dependency order and hands the renderer and the
 * backend to the engine. Each frame then applies Screen's pending request in OnInput, and at its
 * end swaps buffers and polls events. The mouse and the fingers share one set of pointer slots, so
 * mouseDown_ and fingers_ together decide who owns pointer 0.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/backend/gl/GlApi.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlKeyMap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/UiOverlay.h"

namespace engine {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

InputSystem& Feed() { return Engine::Current().GetOrAddSubsystem<InputSystem>(); }

}  // namespace

SdlBackend* SdlBackend::Install(Engine& engine, const SdlWindowOptions& options, std::string* error) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  // A driver named in the environment wins; offscreen is chosen only when none is named and no
  // display is found.
  const bool offscreen = !(chosen && *chosen) && !HasDisplay();
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touch events come as fingers; the mouse copies SDL makes of them are dropped below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Made only once SDL has started, because the destructor shuts the SDL subsystems down; from
  // here on every early return cleans up through it.
  std::unique_ptr<SdlBackend> self(new SdlBackend());
  // -1 marks a free slot; PointerForFinger relies on it.
  self->fingers_.fill(-1);
  const char* driver = SDL_GetCurrentVideoDriver();
  self->driver_ = driver ? driver : "";
  // Read back from SDL, so it also holds when the environment rather than the hint picked the
  // driver.
  self->offscreen_ = self->driver_ == "offscreen";

  // Context attributes must be set before the window and context are created, or they have no
  // effect on them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // With high DPI allowed the drawable can have more pixels than the window has units, which is
  // why UpdateSize asks for the drawable size and ToScreen scales.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, options.width), std::max(1, options.height), flags);
  if (!self->window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;  // the destructor releases SDL
  }
  self->context_ = SDL_GL_CreateContext(self->window_);
  if (!self->context_) {
    if (error)
      *error =
          std::string(options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(self->window_, self->context_);
  SDL_GL_SetSwapInterval(options.vsync && !self->offscreen_ ? 1 : 0);
  self->fullscreen_ = options.fullscreen;

  std::string glError;
  std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(&glError, options.gles);
  if (!renderer) {
    if (error) *error = "renderer: " + glError;
    return nullptr;  // the destructor closes the window
  }
  // Set before UpdateSize so the renderer receives its first size too. The pointer does not own:
  // the engine takes the renderer over below.
  self->renderer_ = renderer.get();
  self->UpdateSize();
  Log::Info("Window {}x{} on the '{}' video driver, {}", Screen::width(), Screen::height(), self->driver_,
            self->renderer_->rendererName());
  // Services the renderer and the event loop use exist before them: adding a subsystem from
  // inside one of the engine's subsystem loops would disturb that loop.
  engine.GetOrAddSubsystem<InputSystem>();
  engine.GetOrAddSubsystem<RenderWorld>();
  engine.GetOrAddSubsystem<UiOverlay>();
  // The renderer goes before this backend: it draws before the frame is presented, and it is
  // destroyed while the context still exists.
  engine.AddSubsystem(std::move(renderer));
  // Taken before the move, which leaves self empty.
  SdlBackend* raw = self.get();
  engine.AddSubsystem(std::move(self));
  // Delivers the events queued while the window was being created, now that the input system they
  // may feed exists.
  raw->PumpEvents();
  return raw;
}

SdlBackend::~SdlBackend() {
  // The context goes before its window, and SDL's subsystems last. The null checks let this run
  // after an Install that stopped halfway.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Falls back to window units when no drawable size is reported.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  Screen::SetSize(w, h);
  Screen::SetFullScreenState(fullscreen_);
  if (renderer_) renderer_->SetDrawableSize(Screen::width(), Screen::height());
}

void SdlBackend::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    // On failure fullscreen_ keeps its old value, so it still describes the window and a later
    // request for the same mode is tried again.
    Log::Warn("Full screen switch failed: {}", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  UpdateSize();
}

void SdlBackend::SetWindowSize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
  UpdateSize();
}

void SdlBackend::OnInput() {
  int w = 0, h = 0;
  bool fs = false;
  if (Screen::TakeRequest(w, h, fs)) {
    // Full screen is left before the size is applied, so the size reaches a normal window. When
    // full screen is requested, w and h are ignored because the desktop sets the size.
    if (fs != fullscreen_) SetFullscreen(fs);
    if (!fs) SetWindowSize(w, h);
  }
}

void SdlBackend::OnEndOfFrame() {
  SDL_GL_SwapWindow(window_);
  // An offscreen surface's swap hands nothing to the driver: a flush sends the frame's work to
  // the rasteriser, which draws it while the next frame is simulated (a finish here would keep
  // the two apart). Whoever reads the pixels (captures, readbacks) waits for them there.
  if (offscreen_) glFlush();
  // Polled after the swap, so these events are in the input system before the next frame starts.
  PumpEvents();
}

void SdlBackend::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Maps window units to Screen pixels with a bottom-left origin. With a 640x360 window and a
// 1280x720 Screen both scales are 2, so (100, 90) becomes (200, 720 - 180) = (200, 540).
Vector2 SdlBackend::ToScreen(float windowX, float windowY) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
  const float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
  // SDL counts from the top; the engine from the bottom.
  return {windowX * sx, static_cast<float>(Screen::height()) - windowY * sy};
}

// Returns the slot that serves as the finger's pointer index, or -1 if the finger is unknown or no
// slot is free. Only a finger-down passes create, so motion or release of an untracked finger is
// dropped. A finger keeps its slot until it lifts or focus is lost, even when lower slots become
// free.
int SdlBackend::PointerForFinger(long long fingerId, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == fingerId) return static_cast<int>(i);
  }
  if (!create) return -1;
  // Slot 0 is the mouse's while its button is held.
  for (size_t i = mouseDown_ ? 1 : 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) {
      fingers_[i] = fingerId;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Application::RaiseFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Releases that happen while another window has focus may not arrive, so everything held
          // is let go here. A finger still down loses its slot, and its later motion is ignored
          // until it touches again.
          Feed().ReleaseAll();
          mouseDown_ = false;
          fingers_.fill(-1);
          Application::RaiseFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // minimized_ pairs the calls: a pause is raised once, and the shown or maximized event
          // of a window that was not minimized raises no resume.
          if (!minimized_) Application::RaisePause(true);
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimized_) Application::RaisePause(false);
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // With the left button held, motion is a drag of pointer 0; otherwise it only moves the
      // cursor.
      if (mouseDown_) {
        Feed().PointerMove(p, 0);
      } else {
        Feed().MouseMove(p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        // A finger already holds pointer 0: the mouse waits its turn.
        if (down && fingers_[0] != -1) break;
        if (down) {
          // An up counts only after a down that was accepted, so a click refused because a finger
          // held pointer 0 cannot lift that finger's pointer.
          Feed().PointerDown(p, 0);
        } else if (mouseDown_) {
          Feed().PointerUp(p, 0);
        }
        mouseDown_ = down;
      } else {
        // Right is 1 and middle is 2; any other button becomes -1 and is dropped.
        const int button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        if (button < 0) break;
        if (down) {
          Feed().MouseButtonDown(button, p);
        } else {
          Feed().MouseButtonUp(button, p);
        }
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      Feed().Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates run from 0 to 1 from the top left, so they scale by Screen directly: y
      // = 0.25 at height 720 gives 540 from the bottom.
      const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                      (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
      const long long id = static_cast<long long>(e.tfinger.fingerId);
      const int pointer = PointerForFinger(id, e.type == SDL_FINGERDOWN);
      if (pointer < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        Feed().PointerDown(p, pointer);
      } else if (e.type == SDL_FINGERMOTION) {
        Feed().PointerMove(p, pointer);
      } else {
        Feed().PointerUp(p, pointer);
        // Freed only after PointerUp has used the index, so the next finger can take it.
        fingers_[static_cast<size_t>(pointer)] = -1;
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      // The full-screen shortcuts are consumed here and send no key-down on. Repeats are swallowed
      // too, or holding the key would flip the mode back and forth.
      if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (!e.key.repeat) ToggleFullscreen();
        break;
      }
      const KeyCode code = KeyCodeFromSdl(k);
      if (code == KeyCode::None) break;
      if (e.key.repeat) {
        Feed().KeyRepeat(code);
      } else {
        Feed().KeyDown(code);
      }
      break;
    }
    case SDL_KEYUP: {
      const KeyCode code = KeyCodeFromSdl(e.key.keysym.sym);
      if (code != KeyCode::None) Feed().KeyUp(code);
      break;
    }
    case SDL_TEXTINPUT:
      Feed().Text(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace engine
