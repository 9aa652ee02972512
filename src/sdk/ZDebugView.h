#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace Zelk {

// The developer menu of test devices: a corner button that opens the list of ZDebug's entries;
// pressing an entry runs it (a switch flips) and relabels it.
class ZDebugView final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;
  void Awake() override;

  void SetOpen(bool open);
  // Makes one row per menu entry (the entries may have grown since the last time).
  void Rebuild();

  engine::Handle<engine::Button> toggle;
  engine::Handle<engine::GameObject> list;
  engine::Handle<engine::GameObject> rowTemplate;
  std::vector<engine::Handle<engine::GameObject>> rows;
  bool isOpen = false;

 private:
  void Press(size_t index);
};

}  // namespace Zelk
