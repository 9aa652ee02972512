#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects, in order. The engine keeps the active scene and the
// "DontDestroyOnLoad" scene that holds the objects surviving scene loads.
class Scene final {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int buildIndex() const { return buildIndex_; }
  [[nodiscard]] bool isLoaded() const { return loaded_; }
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
  [[nodiscard]] int rootCount() const { return static_cast<int>(roots_.size()); }

  // Engine side.
  std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }

 private:
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
