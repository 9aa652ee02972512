#pragma once
#include "crosspromo/CrossPackageNeed.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
}  // namespace engine

// One thumbnail of the promotion panel's strip: the game's animation frames, a button that
// switches the panel to the game, and a selection marker.
class CrossGifItem final : public engine::MonoBehaviour {
 public:
  void Reflect(engine::Reflector& r) override;

  // Stores the game and shows the button.
  void GifInit(const CrossPackageNeed& packageNeed);
  [[nodiscard]] engine::Button* MyButton() const { return btn_Click.Get(); }
  [[nodiscard]] engine::RawImage* MyIcon() const { return Icon.Get(); }
  [[nodiscard]] engine::GameObject* MySelect() const { return Select.Get(); }

  engine::Handle<engine::Button> btn_Click;
  engine::Handle<engine::RawImage> Icon;
  engine::Handle<engine::GameObject> Select;
  CrossPackageNeed packageNeed;
  // The game index and the frame on show, for the automation protocol.
  int gameIndex = -1;
  int frameShown = -1;
  int framesShownTotal = 0;

 private:
  std::string packageNeedView_;
};
