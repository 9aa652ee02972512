#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Overrides the sizes an element offers to layout (values below 0 are unset), or takes it out of
// its group's layout altogether with ignoreLayout.
class LayoutElement final : public Behaviour, public ILayoutElement {
 public:
  void Reflect(Reflector& r) override;

  bool ignoreLayout = false;
  float minWidthValue = -1.0f;
  float minHeightValue = -1.0f;
  float preferredWidthValue = -1.0f;
  float preferredHeightValue = -1.0f;
  float flexibleWidthValue = -1.0f;
  float flexibleHeightValue = -1.0f;
  int priority = 1;

  [[nodiscard]] float minWidth() const override { return minWidthValue; }
  [[nodiscard]] float preferredWidth() const override { return preferredWidthValue; }
  [[nodiscard]] float flexibleWidth() const override { return flexibleWidthValue; }
  [[nodiscard]] float minHeight() const override { return minHeightValue; }
  [[nodiscard]] float preferredHeight() const override { return preferredHeightValue; }
  [[nodiscard]] float flexibleHeight() const override { return flexibleHeightValue; }
  [[nodiscard]] int layoutPriority() const override { return priority; }
};

}  // namespace engine
