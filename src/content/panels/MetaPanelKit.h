#pragma once
#include <memory>
#include <string>

#include "content/panels/PanelKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/Slider.h"

// Pieces the meta screens share, in the interface's look.
namespace content::panels::meta {

// The panel layout every stack panel follows: root (stretched) → backdrop (dim, full size) →
// body (a rounded dialog of `size`). Returns the body; the root is the template.
engine::GameObject* Dialog(engine::GameObject* root, engine::Vector2 size, const std::string& titleId);
// A rounded button with a centred label; `textId` is a language id, or a literal when `literal`.
engine::Button* TextButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                           engine::Vector2 size, const std::string& text, bool literal, bool primary,
                           engine::Text** label = nullptr);
// A round close button in the body's top-right corner.
engine::Button* CloseButton(engine::GameObject* body, const std::string& name = "close");
// A thin bar (a slider without a handle, or with one when `interactive`).
engine::Slider* Bar(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                    engine::Vector2 size, const engine::Color& fill, bool interactive);

// A vertical recycling list on `go`, with its content child made here (a template never runs the
// list's Awake, which would make it).
engine::LoopListView* VerticalList(engine::GameObject* go, float padding);

}  // namespace content::panels::meta
