/*
 * Adds a text layer to the renderer's test scene. The callback given to the scene's registration
 * builds a canvas, scales it against a 1920 by 1080 reference, and hangs one centred text object
 * on it for each row of a small table.
 */
#include "content/RenderTestOverlay.h"

#include "engine/core/GameObject.h"
#include "content/scenes/RenderTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::Vector2;

void RegisterRenderTestSceneWithOverlay() {
  content::RegisterRenderTestScene([](engine::Scene&) {
    GameObject* canvas = GameObject::Create("TestOverlay");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1920, 1080);
    scaler->matchWidthOrHeight = 0.5f;
    struct Line {
      const char* name;
      const char* text;
      float y;
    };
    const Line lines[] = {
        {"Latin", "Tarnwick — Hunt Ready!", 430},
        {"Arabic", "مرحبا أيها الصياد", 360},
        {"Chinese", "猎人的奖杯 · 开始狩猎", 290},
    };
    for (const Line& l : lines) {
      GameObject* go = GameObject::Create(l.name, canvas->transform());
      auto* rt = go->AddComponent<engine::RectTransform>();
      // Both anchors sit at the canvas centre, so y counts up from the middle: 430 lies near the
      // top edge at 540.
      rt->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
      // The rows are 70 high and 70 apart (430, 360, 290), so they touch without overlapping.
      rt->SetSizeDelta(Vector2(1200, 70));
      rt->SetAnchoredPosition(Vector2(0, l.y));
      auto* text = go->AddComponent<engine::Text>();
      text->SetText(l.text);
      text->fontSize = 52;
      text->alignment = engine::TextAnchor::MiddleCenter;
      text->color = engine::Color(1, 1, 1, 1);
    }
  });
}
