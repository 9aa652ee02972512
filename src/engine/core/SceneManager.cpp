/*
 * Forwards scene calls to the engine that is current at the time of the call; no scene state is
 * kept here.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"

namespace engine {

// Destroying a joinable std::thread ends the program, so this waits for the worker to finish. The
// members it writes are still alive then, because they are destroyed after this body.
AsyncOperation::~AsyncOperation() {
  if (worker.joinable()) worker.join();
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder, ScenePreparation prepare) {
  Engine::Current().RegisterScene(name, std::move(builder), std::move(prepare));
}

bool SceneManager::HasScene(const std::string& name) { return Engine::Current().HasScene(name); }

std::vector<std::string> SceneManager::RegisteredScenes() { return Engine::Current().SceneNames(); }

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestLoad(name); }

AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().RequestLoadAsync(name);
}

Scene* SceneManager::GetActiveScene() { return &Engine::Current().activeScene(); }

// Counts the active scene alone, not the one holding DontDestroyOnLoad objects.
int SceneManager::sceneCount() { return 1; }

int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> listener) {
  return Engine::Current().AddSceneLoaded(std::move(listener));
}

void SceneManager::RemoveSceneLoaded(int id) { Engine::Current().RemoveSceneLoaded(id); }

}  // namespace engine
