#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

// The interface's shared look: one palette, one type scale, rounded cards, and the small widget
// makers every panel layout uses. Positions are in the 1920×1080 reference units.
namespace content::panels {

namespace palette {
inline const engine::Color kInk(0.08f, 0.10f, 0.09f, 1);
inline const engine::Color kCream(0.98f, 0.95f, 0.86f, 1);
inline const engine::Color kGold(1.0f, 0.78f, 0.22f, 1);
inline const engine::Color kGoldDark(0.80f, 0.52f, 0.10f, 1);
inline const engine::Color kForestTop(0.16f, 0.42f, 0.27f, 1);
inline const engine::Color kForestBottom(0.07f, 0.22f, 0.15f, 1);
inline const engine::Color kGlassTop(0.05f, 0.09f, 0.07f, 0.78f);
inline const engine::Color kGlassBottom(0.02f, 0.05f, 0.04f, 0.86f);
inline const engine::Color kDanger(0.88f, 0.24f, 0.18f, 1);
inline const engine::Color kNight(0.38f, 0.95f, 0.55f, 1);
inline const engine::Color kMuted(0.60f, 0.66f, 0.60f, 1);
inline const engine::Color kBrass(0.86f, 0.66f, 0.28f, 1);
}  // namespace palette

// Font sizes of the type scale.
namespace type {
inline constexpr int kDisplay = 120;
inline constexpr int kTitle = 64;
inline constexpr int kLarge = 46;
inline constexpr int kBody = 36;
inline constexpr int kSmall = 28;
}  // namespace type

engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
                         engine::Vector2 pivot = engine::Vector2(0.5f, 0.5f));
// Anchored at one point of the parent (0..1 both ways).
engine::GameObject* At(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size);
engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);

// A rounded card with a vertical gradient, stretched by nine-slicing.
engine::Image* Card(engine::GameObject* go, const engine::Color& top, const engine::Color& bottom, float radius,
                    bool raycast = false, float border = 0, const engine::Color& borderColor = engine::Color::white());
engine::Image* Picture(engine::GameObject* go, const std::shared_ptr<engine::Sprite>& sprite,
                       const engine::Color& tint = engine::Color::white(), bool raycast = false);
engine::Text* Label(engine::GameObject* go, const std::string& text, int size, const engine::Color& color,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, bool bold = false);
// A label filled from the language table by id when it starts.
engine::Text* LocalLabel(engine::GameObject* go, const std::string& id, int size, const engine::Color& color,
                         engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, bool bold = false);
// A soft dark shadow under a text or icon, for legibility over the 3D scene.
void Shade(engine::GameObject* go, float distance = 3);

}  // namespace content::panels
