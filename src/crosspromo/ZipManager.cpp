/*
 * Extraction runs on the worker, but its results reach State only in the posted main-thread task,
 * so the getters need no lock. The worker uses copies and the shared State, never the manager
 * itself.
 */
#include "crosspromo/ZipManager.h"

#include "engine/core/MainThreadQueue.h"

ZipManager::ZipManager(std::string name, std::string path, engine::ZipLimits limits, Callback callback)
    : name_(std::move(name)), path_(std::move(path)), state_(std::make_shared<State>()) {
  state_->callback = std::move(callback);
  state_->owner = this;
  worker_ = std::thread([state = state_, zip = name_, folder = path_, limits] {
    auto result = engine::ZipArchive::ExtractTo(zip, folder, limits);
    std::string error = result ? std::string() : result.error();
    if (error.empty() && result->empty()) error = "the archive holds no files";
    std::vector<std::string> files = result ? std::move(*result) : std::vector<std::string>();
    engine::MainThreadQueue::Post([state, error = std::move(error), files = std::move(files)]() mutable {
      state->done = true;
      state->error = std::move(error);
      state->files = std::move(files);
      if (auto callback = std::move(state->callback); callback && state->owner) callback(*state->owner);
    });
  });
}

ZipManager::~ZipManager() {
  // Clearing the owner first means a result still queued is written to State without a callback;
  // the shared pointer lets State outlive the manager.
  state_->owner = nullptr;
  state_->callback = nullptr;
  if (worker_.joinable()) worker_.join();
}
