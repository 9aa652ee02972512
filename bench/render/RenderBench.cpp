// Renders the renderer's test scene offscreen and prints frames per second and what was drawn.
//   tw_render_bench [--frames N] [--width W] [--height H] [--low] [--night] [--no-map] [--png FILE]
// Run it pinned to the machine it is compared on, e.g. `taskset -c 0,1 tw_render_bench`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "content/scenes/BattleScene.h"
#include "content/scenes/RenderTestScene.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"

int main(int argc, char** argv) {
  int frames = 300, width = 1280, height = 720;
  bool low = false, night = false, noMap = false;
  std::string png, scene = "RenderTest", weather;
  for (int i = 1; i < argc; ++i) {
    auto next = [&](int fallback) { return i + 1 < argc ? std::atoi(argv[++i]) : fallback; };
    if (!std::strcmp(argv[i], "--frames"))
      frames = next(frames);
    else if (!std::strcmp(argv[i], "--width"))
      width = next(width);
    else if (!std::strcmp(argv[i], "--height"))
      height = next(height);
    else if (!std::strcmp(argv[i], "--low"))
      low = true;
    else if (!std::strcmp(argv[i], "--night"))
      night = true;
    else if (!std::strcmp(argv[i], "--no-map"))
      noMap = true;
    else if (!std::strcmp(argv[i], "--png") && i + 1 < argc)
      png = argv[++i];
    else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc)  // a battle scene, e.g. 场景3
      scene = argv[++i];
    else if (!std::strcmp(argv[i], "--weather") && i + 1 < argc)  // rain, snow or sand
      weather = argv[++i];
    else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  engine::Engine engine;
  engine::SdlWindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  engine::SdlBackend* sdl = engine::SdlBackend::Install(engine, options, &error);
  if (!sdl) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  engine::QualitySettings::SetLowQuality(low);
  content::RegisterRenderTestScene();
  content::RegisterBattleScenes();
  if (!engine.LoadSceneNow(scene)) return 1;
  if (night) content::SetRenderTestNightVision(true);
  if (noMap) {
    if (engine::GameObject* map = engine::GameObject::Find("RenderTest/Map Camera")) map->SetActive(false);
  }
  // Warm-up: uploads and the first frames' allocations are not what is measured.
  for (int i = 0; i < 10; ++i) engine.Step(1);
  // After the first frames: a battle scene's wave manager picks the level's weather at its start.
  if (!weather.empty()) {
    // (inactive objects are found through their parent)
    engine::GameObject* rig = engine::GameObject::Find("SceneCamera");
    if (engine::Transform* w = rig ? rig->transform()->Find(weather) : nullptr) w->gameObject()->SetActive(true);
  }

  engine::GlRenderer& gl = sdl->renderer();
  long long triangles = 0, drawCalls = 0, particles = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    engine.Step(1);
    triangles += gl.lastFrameStats().triangles;
    drawCalls += gl.lastFrameStats().drawCalls;
    particles += gl.lastFrameStats().particles;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("renderer: %s\n", gl.rendererName().c_str());
  std::printf("%d frames at %dx%d%s%s in %.2f s: %.1f fps (%.2f ms/frame)\n", frames, width, height,
              low ? " low quality" : "", night ? " night vision" : "", seconds, frames / seconds,
              1000.0 * seconds / frames);
  std::printf("scene triangles: %d; drawn per frame: %lld triangles, %lld draw calls, %lld particles\n",
              content::RenderTestSceneTriangles(), triangles / frames, drawCalls / frames, particles / frames);
  if (!png.empty()) {
    std::optional<engine::FrameCapture> shot;
    gl.RequestCapture([&](engine::FrameCapture&& c) { shot = std::move(c); });
    engine.Step(1);
    if (!shot || !engine::GlRenderer::WritePng(*shot, png, &error)) {
      std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s\n", png.c_str());
  }
  return 0;
}
