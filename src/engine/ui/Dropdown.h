#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Image;
class RectTransform;
class Text;
class Toggle;

// A choice among options (each a text and an optional sprite), shown in captionText. A click
// opens a list made from `templateRect` (kept inactive): a copy of it with one copy of its item
// (the first Toggle below it) per option, drawn above everything, and a full-screen blocker
// behind it. Choosing an item sets value and closes the list; a click anywhere else closes it.
class Dropdown final : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    Sprite* image = nullptr;
  };

  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  void OnPointerClick(PointerEventData& eventData) override;

  [[nodiscard]] int value() const { return value_; }
  // Clamped to the options; notifies when it changed.
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }

  [[nodiscard]] std::vector<OptionData> options() const;
  [[nodiscard]] int optionCount() const { return static_cast<int>(optionTexts_.size()); }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  [[nodiscard]] bool IsExpanded() const { return list_.Get() != nullptr; }
  // The open list, or null.
  [[nodiscard]] GameObject* list() const { return list_.Get(); }

  Handle<RectTransform> templateRect;
  Handle<Text> captionText;
  Handle<Image> captionImage;
  Handle<Text> itemText;
  Handle<Image> itemImage;
  UIEvent<int> onValueChanged;

 private:
  void Set(int v, bool sendCallback);
  void OnSelectItem(int index);
  void DestroyList();

  std::vector<std::string> optionTexts_;
  std::vector<Handle<Sprite>> optionImages_;
  int value_ = 0;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
};

}  // namespace engine
