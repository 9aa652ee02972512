#pragma once
#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

// Makes the walkable input of a scene. Plain-data work only (generate the terrain heights, list
// the obstacle boxes): it runs on the background-load worker thread, never touching scene objects.
using NavMeshSource = std::function<NavMeshBuildInput()>;

// Says "this scene's navmesh comes from this input". A scene registered here gets its navmesh
// built during LoadSceneAsync (the scene's preparation step, off the main thread) and cached per
// scene name and input hash; when the scene becomes active the mesh is made current before any
// Start runs, and the scene's agents are placed on it. A scene loaded at once (LoadScene) builds
// on the main thread if the cache has nothing for it. Unloading the scene clears the current mesh.
class NavMeshSurface final {
 public:
  static void RegisterScene(const std::string& name, SceneBuilder builder, NavMeshSource source,
                            const NavMeshBuildSettings& settings = {});
};

}  // namespace engine
