#pragma once
#include <functional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// Collects the interface of each rendered frame. Producers (the UI toolkit's canvases, the
// combat-text display, debug overlays) register a function that appends their quads; the
// renderer calls Build after the cameras and draws the result, producers in increasing order
// (equal orders in registration order). Building at draw time keeps texture pointers valid.
class UiOverlay final : public Subsystem {
 public:
  using Producer = std::function<void(UiDrawList&)>;

  // The current engine's overlay (added on first use), or null without an engine.
  [[nodiscard]] static UiOverlay* Current();

  // Returns an id for RemoveProducer.
  int AddProducer(int order, Producer producer);
  void RemoveProducer(int id);

  // Clears the list and runs every producer for a screen of this size.
  const UiDrawList& Build(int width, int height);
  [[nodiscard]] const UiDrawList& list() const { return list_; }

 private:
  struct Entry {
    int id;
    int order;
    Producer producer;
  };
  std::vector<Entry> producers_;
  UiDrawList list_;
  int nextId_ = 1;
};

}  // namespace engine
