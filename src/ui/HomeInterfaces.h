#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Object;
}

// A home page with views of its own that close when the player leaves the page (the hook page).
class IClosableViews {
 public:
  virtual ~IClosableViews() = default;
  virtual void CloseAll() = 0;
};

// The trophy gallery's display models, whose camera images the hub's trophy fly-in shows.
class ITrophyDisplays {
 public:
  virtual ~ITrophyDisplays() = default;
  // The image rendered for display model `index` (0-based); null when there is none.
  [[nodiscard]] virtual engine::Object* DisplayTexture(int index) = 0;

  [[nodiscard]] static ITrophyDisplays* Current() { return dynamic_cast<ITrophyDisplays*>(current_.Get()); }
  static void Register(engine::Component* self) { current_ = self; }

 private:
  static inline engine::Handle<engine::Component> current_;
};
