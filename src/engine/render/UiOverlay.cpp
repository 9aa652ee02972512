#include "engine/render/UiOverlay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SafeCall.h"

namespace engine {

UiOverlay* UiOverlay::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->GetOrAddSubsystem<UiOverlay>() : nullptr;
}

int UiOverlay::AddProducer(int order, Producer producer) {
  const int id = nextId_++;
  Entry e{id, order, std::move(producer)};
  auto at = std::upper_bound(producers_.begin(), producers_.end(), order,
                             [](int o, const Entry& x) { return o < x.order; });
  producers_.insert(at, std::move(e));
  return id;
}

void UiOverlay::RemoveProducer(int id) {
  producers_.erase(
      std::remove_if(producers_.begin(), producers_.end(), [id](const Entry& e) { return e.id == id; }),
      producers_.end());
}

const UiDrawList& UiOverlay::Build(int width, int height) {
  list_.Clear();
  list_.width = width;
  list_.height = height;
  // A copy: a producer may add or remove producers.
  const auto producers = producers_;
  for (const auto& p : producers) {
    SafeCall("UI draw list", [&] { p.producer(list_); });
    // A producer that forgot a PopClip must not clip the next one.
    while (list_.hasClip()) list_.PopClip();
  }
  return list_;
}

}  // namespace engine
