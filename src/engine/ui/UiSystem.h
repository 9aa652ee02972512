#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

// The interface's per-engine service. After LateUpdate (OnLateUpdateDone) it runs the canvas
// pass: root canvases take the screen size, rectangles follow their parents, layout groups and
// size fitters arrange their children, selectables update their transitions. It draws the
// canvases into the renderer's UiOverlay (order 0, below the combat text at 100) when the
// renderer builds the frame's list, so the quads reflect the objects alive at draw time, and it
// answers raycasts for the event system.
class UiSystem final : public Subsystem {
 public:
  // One graphic in drawing order, as the canvas pass saw it.
  struct Entry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas it is drawn with (root, or nested with overrideSorting)
    Matrix4x4 localToWorld;
    Rect rect;  // local
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool raycastable = false;  // its canvas has an enabled GraphicRaycaster
    bool ignoreReversed = true;
    bool drawn = true;        // false for a Mask's hidden graphic
    bool hasEffects = false;  // mesh effects (shadow, outline) on the object
    bool clip = false;
    Rect clipRect;  // screen pixels
    float pixelsPerUnit = 1.0f;
    int sortingOrder = 0;
    int depth = 0;
  };

  UiSystem() = default;
  ~UiSystem() override;

  // The current engine's service (added on first use), or null without an engine.
  [[nodiscard]] static UiSystem* Current();
  // The service if it exists already (for unregistering, which must not create it).
  [[nodiscard]] static UiSystem* Existing();

  void OnLateUpdateDone() override;

  // The canvas pass, now.
  void UpdateCanvases();
  // Every drawn graphic of the enabled canvases, in drawing order (bottom first).
  [[nodiscard]] std::vector<Entry> CollectGraphics();
  // Appends the canvases' quads to `list`, in drawing order.
  void BuildDrawList(UiDrawList& list);
  // Graphics that catch pointer events at a screen point, topmost first.
  [[nodiscard]] std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition);

  // Engine side.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  void RegisterSelectable(Selectable* selectable);
  void UnregisterSelectable(Selectable* selectable);
  [[nodiscard]] std::vector<Selectable*> selectables() const;
  [[nodiscard]] std::vector<Canvas*> canvases() const;

 private:
  struct Batch;
  struct WalkState;
  void EnsureProducers();
  void Walk(GameObject* go, const Matrix4x4& parentWorld, const Rect* parentRect, WalkState state,
            size_t batch, std::vector<Batch>& batches, bool isRoot);
  void DrawCombatText(UiDrawList& list);

  std::vector<Handle<Canvas>> canvases_;
  std::vector<Handle<Selectable>> selectables_;
  int canvasProducer_ = 0;
  int combatTextProducer_ = 0;
  UiMesh scratch_;
};

}  // namespace engine
