#pragma once
#include <string>

namespace engine {

// Renders `frames` frames (at least one) of the registered scene `sceneName` at width × height
// and writes the last frame, interface included, as a PNG to `path` (atomically). Runs on the
// current engine, which must have the scene registered; when the engine has no window backend
// yet, a hidden one is installed (offscreen without a display) and stays. False with the
// reason in `error` on any failure.
bool RenderSceneToPng(const std::string& sceneName, int width, int height, int frames,
                      const std::string& path, std::string* error);

}  // namespace engine
