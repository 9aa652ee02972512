#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ZipArchive.h"

// Unpacks one zip into a folder on a worker thread. The folder appears only once every entry is
// out (the archive is unpacked under a staging name first); an archive with an entry that would
// leave the folder (absolute, "..", a link) or beyond the limits is refused as a whole. The
// result and the callback are handed to the main thread. Destroying the manager waits for the
// worker.
class ZipManager final {
 public:
  using Callback = std::function<void(ZipManager&)>;

  ZipManager(std::string name, std::string path, engine::ZipLimits limits, Callback callback = {});
  ~ZipManager();
  ZipManager(const ZipManager&) = delete;
  ZipManager& operator=(const ZipManager&) = delete;

  // Main thread.
  [[nodiscard]] bool isDone() const { return state_->done; }
  [[nodiscard]] bool succeeded() const { return state_->done && state_->error.empty(); }
  [[nodiscard]] const std::string& error() const { return state_->error; }
  [[nodiscard]] const std::vector<std::string>& files() const { return state_->files; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  struct State {
    bool done = false;
    std::string error;
    std::vector<std::string> files;
    Callback callback;
    ZipManager* owner = nullptr;
  };

  std::string name_;
  std::string path_;
  std::shared_ptr<State> state_;
  std::thread worker_;
};
