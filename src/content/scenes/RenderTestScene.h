#pragma once
#include <functional>

namespace engine {
class Scene;
}

namespace content {

// Registers the renderer's test scene under "RenderTest": hilly terrain with trees, rocks, grass
// and clouds under a sky gradient with fog, rain, a smoke plume, a spinning block and a walking
// animal made of posed parts, floating damage numbers, interface quads, and a map camera drawing
// into a render texture shown as a picture in the picture. N (or SetRenderTestNightVision)
// switches the night-vision look.
// `decorate` adds to the scene after it is built (the program adds its interface layer).
void RegisterRenderTestScene(std::function<void(engine::Scene&)> decorate = {});

// Switches the night-vision look of the loaded test scene; false when it is not loaded.
bool SetRenderTestNightVision(bool on);

// Triangles of the meshes the test scene draws (its mesh renderers' meshes and posed parts).
[[nodiscard]] int RenderTestSceneTriangles();

}  // namespace content
