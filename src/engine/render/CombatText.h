#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class UiDrawList;

// Floating damage numbers: Show puts a number at a world position; it rises on screen and fades.
// Critical numbers are larger and coloured. The live items are data (text, world position,
// colour, scale, alpha) for whatever draws them; while `drawDigits` is set this component draws
// them itself into the UI overlay with the built-in pixel digits, seen by the main camera.
// Items age in real time, so numbers fade even while the game runs in slow motion.
class CombatText final : public MonoBehaviour {
 public:
  struct Item {
    std::string text;
    Vector3 worldPosition;
    Color color;
    float scale = 1.0f;  // multiplies fontSize
    float alpha = 1.0f;
    float rise = 0.0f;  // pixels above the projected position
    float age = 0.0f;
    float lifetime = 1.0f;
    bool critical = false;
  };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(Reflector& r) override;

  // The last display created, or null.
  [[nodiscard]] static CombatText* Instance();

  // Readies the display (clears old items); calling it again is harmless.
  void Initialize();
  [[nodiscard]] bool initialized() const { return initialized_; }
  void Show(int number, const Vector3& worldPosition, bool critical);
  [[nodiscard]] const std::vector<Item>& items() const { return items_; }
  // Where an item is drawn for `camera`: pixels from the bottom-left, z = distance in front
  // (negative: behind the camera, not drawn).
  [[nodiscard]] Vector3 ScreenPosition(const Item& item, const Camera& camera) const;
  // Advances the items by `dt` seconds (Update does it with the real frame time).
  void Tick(float dt);

  Handle<GameObject> CombatTextCanvas;
  float lifetime = 1.0f;
  float criticalLifetime = 1.4f;
  float risePixels = 90.0f;  // at a 720-pixel-high screen
  float fontSize = 30.0f;    // pixels at a 720-pixel-high screen
  float criticalScale = 1.6f;
  Color normalColor{1.0f, 0.96f, 0.82f, 1.0f};
  Color criticalColor{1.0f, 0.32f, 0.12f, 1.0f};
  int maxItems = 64;
  bool drawDigits = true;

 private:
  void Draw(UiDrawList& list) const;

  static inline Handle<CombatText> instance_;
  std::vector<Item> items_;
  int producerId_ = 0;
  bool initialized_ = false;
};

}  // namespace engine
