#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The objects that live for the whole run: the managers and the interface. Built once at start,
// in the start-up order; each part is a named step so that a part that fails to start is logged
// and the game goes on with the others.
class PersistentRoot final {
 public:
  struct Part {
    std::string name;
    std::function<void()> build;
  };

  // Builds every part in order (the engine's lifecycle calls wait until all are built, so every
  // Awake sees the whole root). Returns the names of the parts that failed.
  static std::vector<std::string> Build();
  // The start-up order; later subsystems add their parts here.
  [[nodiscard]] static std::vector<Part> Parts();
  // A root object kept across scene loads.
  static engine::GameObject* MakeRootObject(const std::string& name);
};
