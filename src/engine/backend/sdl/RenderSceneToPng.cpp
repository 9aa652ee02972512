/*
 * Checks the request, makes sure a window backend of the wanted size exists, loads the scene,
 * steps the engine and saves the last frame's pixels. The checks that need no window come first,
 * so a bad request fails before one is created or resized.
 */
#include "engine/backend/sdl/RenderSceneToPng.h"

#include <optional>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

namespace engine {

bool RenderSceneToPng(const std::string& sceneName, int width, int height, int frames,
                      const std::string& path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return fail("no engine");
  if (!engine->HasScene(sceneName)) return fail("no scene named '" + sceneName + "'");
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    return fail("size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
  }
  SdlBackend* sdl = engine->GetSubsystem<SdlBackend>();
  if (!sdl) {
    SdlWindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    options.resizable = false;
    std::string why;
    sdl = SdlBackend::Install(*engine, options, &why);
    if (!sdl) return fail(why);
  } else {
    sdl->SetWindowSize(width, height);
  }
  if (!engine->LoadSceneNow(sceneName)) return fail("scene '" + sceneName + "' did not load");
  auto step = [&] {
    if (engine->virtualClock()) {
      engine->Step(1);
    } else {
      engine->Tick();
    }
  };
  // One step is held back for the capture below: with frames = 3 this loop runs twice, and with 1
  // or less not at all, so a frame is still rendered.
  for (int i = 1; i < frames; ++i) step();
  std::optional<FrameCapture> shot;
  // Requested before the final step so that step can fill it; shot stays empty if the callback has
  // not run by the time step returns.
  sdl->renderer().RequestCapture([&shot](FrameCapture&& c) { shot = std::move(c); });
  step();
  if (!shot) return fail("the frame was not rendered");
  std::string why;
  if (!GlRenderer::WritePng(*shot, path, &why)) return fail("writing " + path + ": " + why);
  return true;
}

}  // namespace engine
