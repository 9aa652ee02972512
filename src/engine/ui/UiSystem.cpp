/*
 * Keeps lists of canvases and selectables and turns the live canvases into draw quads and pointer
 * hits. OnLateUpdateDone lays out the root canvases; BuildDrawList, called by the overlay, and
 * RaycastAll then each gather the graphics anew through CollectGraphics. That walks every live
 * root canvas, sorts the batches and returns entries from back to front, so what is drawn on top
 * is also hit first. Combat numbers come from a second overlay producer with a higher order. The
 * lists hold handles, so objects that are gone drop out when a list is read.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CombatText.h"
#include "engine/render/Screen.h"
#include "engine/render/UiOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiNodePart.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Disjoint inputs give a zero size rather than a negative one: 0..10 and 20..30 give x0 = 20 and
  // a right edge of max(20, 10) = 20. BuildDrawList skips entries with such a clip.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Screen-space bounds of a local rectangle.
Rect Bounds(const Matrix4x4& m, const Rect& r) {
  // All four corners are needed because the matrix may rotate: a square of side 10 turned by 45
  // degrees gets bounds about 14.14 wide.
  const Vector3 c[4] = {
      m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0)), m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0)),
      m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0)), m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0))};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

template <class T>
T* EnabledComponent(const GameObject* go) {
  for (T* c : go->GetComponents<T>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace

// State handed down the tree. Walk takes it by value, so a node's changes reach its own graphic
// and its descendants but not its siblings.
struct UiSystem::WalkState {
  float alpha = 1.0f;
  bool blocks = true;
  bool clip = false;
  Rect clipRect;
};

// One sorting unit: a root canvas, or a nested canvas that overrides sorting. Its entries stay in
// tree order; only whole batches are sorted against each other.
struct UiSystem::Batch {
  Canvas* canvas = nullptr;
  int modeRank = 1;  // camera-mode canvases (0) draw below overlays (1)
  float cameraDepth = 0.0f;
  int order = 0;
  int sequence = 0;
  bool raycast = false;
  bool ignoreReversed = true;
  float pixelsPerUnit = 1.0f;
  std::vector<Entry> entries;
};

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  UiSystem& ui = e->GetOrAddSubsystem<UiSystem>();
  ui.EnsureProducers();
  return &ui;
}

UiSystem* UiSystem::Existing() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSubsystem<UiSystem>() : nullptr;
}

void UiSystem::EnsureProducers() {
  // 0 means not registered yet: a call made while there is no overlay leaves it at 0, and the next
  // call to Current tries again.
  if (canvasProducer_ != 0) return;
  UiOverlay* overlay = UiOverlay::Current();
  if (!overlay) return;
  canvasProducer_ = overlay->AddProducer(0, [this](UiDrawList& list) { BuildDrawList(list); });
  // Just above the combat-text display's own producer, which steps aside once we draw its numbers.
  combatTextProducer_ = overlay->AddProducer(100, [this](UiDrawList& list) { DrawCombatText(list); });
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
  for (const auto& h : canvases_) {
    if (h.Get() == canvas) return;
  }
  canvases_.emplace_back(canvas);
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
  // Also drops handles whose object is gone, which keeps the list from filling up with dead
  // entries.
  canvases_.erase(
      std::remove_if(canvases_.begin(), canvases_.end(),
                     [canvas](const Handle<Canvas>& h) { return h.Get() == canvas || h.Get() == nullptr; }),
      canvases_.end());
}

void UiSystem::RegisterSelectable(Selectable* selectable) {
  for (const auto& h : selectables_) {
    if (h.Get() == selectable) return;
  }
  selectables_.emplace_back(selectable);
}

void UiSystem::UnregisterSelectable(Selectable* selectable) {
  selectables_.erase(std::remove_if(selectables_.begin(), selectables_.end(),
                                    [selectable](const Handle<Selectable>& h) {
                                      return h.Get() == selectable || h.Get() == nullptr;
                                    }),
                     selectables_.end());
}

// Returns a snapshot of raw pointers, so a loop over it is not disturbed when something registers
// or unregisters meanwhile. Use it at once and do not store it.
std::vector<Selectable*> UiSystem::selectables() const {
  std::vector<Selectable*> out;
  for (const auto& h : selectables_) {
    if (Selectable* s = h.Get()) out.push_back(s);
  }
  return out;
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const auto& h : canvases_) {
    if (Canvas* c = h.Get()) out.push_back(c);
  }
  return out;
}

void UiSystem::OnLateUpdateDone() {
  UpdateCanvases();
  // Clearing drawDigits hands the numbers over to DrawCombatText, which returns early while the
  // flag is set, so only one of the two displays draws them. Without fonts the flag stays set.
  if (CombatText* ct = CombatText::Instance(); ct && ct->drawDigits && UiFonts::Shared().available()) {
    ct->drawDigits = false;
  }
}

void UiSystem::UpdateCanvases() {
  for (Canvas* c : canvases()) {
    if (!c->isActiveAndEnabled() || c->IsMarkedForDestroy() || !c->isRootCanvas()) continue;
    // The root rectangle must be current before the rectangles below sync to it, and the layout
    // rebuild then works on the synced tree.
    c->UpdateRootRect();
    RectTransform* rt = c->rectTransform();
    if (!rt) continue;
    rt->SyncChangedRectTransforms();
    LayoutRebuilder::RebuildTree(rt);
  }
  for (Selectable* s : selectables()) s->RefreshState(false);
}

void UiSystem::Walk(GameObject* go, const Matrix4x4& parentWorld, const Rect* parentRect, WalkState st,
                    size_t batch, std::vector<Batch>& batches, bool isRoot) {
  if (!go->activeSelf() || go->IsMarkedForDestroy()) return;
  Transform* t = go->transform();
  RectTransform* rt = RectTransform::Of(t);
  Rect myRect;
  if (rt) myRect = rt->SyncWithParent(parentRect);
  // Scaled to nothing (a closed panel): nothing below can be seen or hit.
  const Vector3 scale = t->localScale();
  if (!isRoot && (scale.x == 0 || scale.y == 0)) return;
  const Matrix4x4 world = isRoot
                              ? t->localToWorldMatrix()
                              : parentWorld * Matrix4x4::TRS(t->localPosition(), t->localRotation(), scale);

  // One pass over the components, sorting out the interface parts.
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  RectMask2D* rectMask = nullptr;
  Mask* mask = nullptr;
  GraphicRaycaster* raycaster = nullptr;
  bool effects = false;
  for (const auto& c : go->components()) {
    UiNodePart* part = c->uiNodePart();
    if (!part || c->IsMarkedForDestroy()) continue;
    switch (part->uiNodeRole()) {
      case UiNodeRole::CanvasGroup: {
        auto* g = static_cast<CanvasGroup*>(part);
        if (!g->enabled()) break;
        const float a = std::clamp(g->alpha, 0.0f, 1.0f);
        // Groups multiply, so 0.5 inside 0.5 leaves 0.25, and one group with blocksRaycasts off
        // stops hits on everything below it. A group that ignores its parents starts afresh from
        // its own values.
        if (g->ignoreParentGroups) {
          st.alpha = a;
          st.blocks = g->blocksRaycasts;
        } else {
          st.alpha *= a;
          st.blocks = st.blocks && g->blocksRaycasts;
        }
        break;
      }
      case UiNodeRole::Graphic:
        if (!graphic) graphic = static_cast<Graphic*>(part);
        break;
      case UiNodeRole::Canvas:
        if (!canvas) canvas = static_cast<Canvas*>(part);
        break;
      case UiNodeRole::RectMask2D:
        if (!rectMask && static_cast<RectMask2D*>(part)->enabled()) rectMask = static_cast<RectMask2D*>(part);
        break;
      case UiNodeRole::Mask:
        if (!mask && static_cast<Mask*>(part)->enabled()) mask = static_cast<Mask*>(part);
        break;
      case UiNodeRole::MeshEffect:
        effects = true;
        break;
      case UiNodeRole::GraphicRaycaster:
        if (!raycaster && static_cast<GraphicRaycaster*>(part)->enabled())
          raycaster = static_cast<GraphicRaycaster*>(part);
        break;
      default:
        break;
    }
  }

  if (!isRoot && canvas) {
    if (!canvas->enabled()) return;  // a disabled canvas hides what it holds
    // Without overrideSorting a nested canvas stays in the enclosing batch, with that batch's
    // order and raycast settings. With it, mode rank, camera depth and scale are inherited while
    // order and raycaster are its own: lacking an enabled raycaster, its graphics draw but take no
    // hits.
    if (canvas->overrideSorting) {
      Batch b;
      b.canvas = canvas;
      b.modeRank = batches[batch].modeRank;
      b.cameraDepth = batches[batch].cameraDepth;
      b.order = canvas->sortingOrder;
      b.sequence = static_cast<int>(batches.size());
      b.pixelsPerUnit = batches[batch].pixelsPerUnit;
      b.raycast = raycaster != nullptr;
      b.ignoreReversed = raycaster ? raycaster->ignoreReversedGraphics : true;
      batches.push_back(std::move(b));
      // An index is passed on rather than a pointer, because push_back may move the batches.
      batch = batches.size() - 1;
    }
  }

  bool hideOwnGraphic = false;
  if (rt) {
    if (rectMask) {
      // Padding x, y, z and w trim the left, bottom, right and top: width 100 with x = 10 and z =
      // 5 moves the left edge by 10 and leaves 85.
      Rect r = myRect;
      r.x += rectMask->padding.x;
      r.y += rectMask->padding.y;
      r.width -= rectMask->padding.x + rectMask->padding.z;
      r.height -= rectMask->padding.y + rectMask->padding.w;
      const Rect b = Bounds(world, r);
      st.clipRect = st.clip ? Intersect(st.clipRect, b) : b;
      st.clip = true;
    }
    if (mask) {
      // The clip is the bounds of the rectangle, not the shape of the mask's graphic.
      // showMaskGraphic affects drawing only: a hidden mask graphic still gets an entry and can be
      // hit.
      const Rect b = Bounds(world, myRect);
      st.clipRect = st.clip ? Intersect(st.clipRect, b) : b;
      st.clip = true;
      hideOwnGraphic = !mask->showMaskGraphic;
    }
    if (graphic && graphic->enabled()) {
      // The entry is added before the children are walked, so a parent lies behind them. This
      // reference must not be kept past the block, because walking the children may grow the
      // vector.
      Batch& b = batches[batch];
      Entry e;
      e.graphic = graphic;
      e.canvas = b.canvas;
      e.localToWorld = world;
      e.rect = myRect;
      e.alpha = st.alpha;
      e.blocksRaycasts = st.blocks;
      e.raycastable = b.raycast;
      e.ignoreReversed = b.ignoreReversed;
      e.drawn = !hideOwnGraphic;
      e.hasEffects = effects;
      e.clip = st.clip;
      e.clipRect = st.clipRect;
      e.pixelsPerUnit = b.pixelsPerUnit;
      e.sortingOrder = b.order;
      b.entries.push_back(e);
    }
  }

  for (const auto& child : go->children())
    Walk(child.get(), world, rt ? &myRect : nullptr, st, batch, batches, false);
}

std::vector<UiSystem::Entry> UiSystem::CollectGraphics() {
  std::vector<Batch> batches;
  int sequence = 0;
  for (Canvas* c : canvases()) {
    if (!c->isActiveAndEnabled() || c->IsMarkedForDestroy() || !c->isRootCanvas()) continue;
    GameObject* go = c->gameObject();
    if (!go || go->isTemplate()) continue;
    c->UpdateRootRect();
    Batch b;
    b.canvas = c;
    b.order = c->sortingOrder;
    b.sequence = sequence++;
    if (c->renderMode == RenderMode::ScreenSpaceCamera) {
      b.modeRank = 0;
      if (const Camera* cam = c->worldCamera.Get()) b.cameraDepth = cam->depth;
    }
    b.pixelsPerUnit = c->scaleFactor();
    GraphicRaycaster* gr = EnabledComponent<GraphicRaycaster>(go);
    b.raycast = gr != nullptr;
    b.ignoreReversed = gr ? gr->ignoreReversedGraphics : true;
    batches.push_back(std::move(b));
    Walk(go, Matrix4x4::identity(), nullptr, WalkState{}, batches.size() - 1, batches, true);
  }
  std::vector<size_t> order(batches.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Compares mode, then camera depth, then order, so a camera-mode canvas with order 50 still lies
  // below an overlay with order 0. The stable sort leaves ties in walk order, which puts a nested
  // canvas above its parent when their orders are equal.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Batch& x = batches[a];
    const Batch& y = batches[b];
    return std::tie(x.modeRank, x.cameraDepth, x.order) < std::tie(y.modeRank, y.cameraDepth, y.order);
  });
  std::vector<Entry> out;
  for (size_t i : order) {
    for (Entry& e : batches[i].entries) {
      e.depth = static_cast<int>(out.size());
      out.push_back(e);
    }
  }
  return out;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
  const auto entries = CollectGraphics();
  for (const Entry& e : entries) {
    if (!e.drawn || e.alpha <= 0.0f) continue;
    if (e.clip && (e.clipRect.width <= 0 || e.clipRect.height <= 0)) continue;
    // The one scratch mesh serves every entry, so its quads must be used up before the next
    // BuildMesh.
    e.graphic->BuildMesh(scratch_, e.rect, e.pixelsPerUnit, e.hasEffects);
    for (UiQuad q : scratch_.quads) {
      for (auto& c : q.corners) {
        const Vector3 p = e.localToWorld.MultiplyPoint3x4(Vector3(c.x, c.y, 0));
        c = Vector2(p.x, p.y);
      }
      q.color.a *= e.alpha;
      if (q.color.a <= 0.0f) continue;
      if (e.clip) {
        q.clipRect = q.clip ? Intersect(q.clipRect, e.clipRect) : e.clipRect;
        q.clip = true;
      }
      list.AddQuad(q);
    }
  }
}

std::vector<RaycastResult> UiSystem::RaycastAll(const Vector2& screenPosition) {
  std::vector<RaycastResult> out;
  const auto entries = CollectGraphics();
  // Walked from front to back, so the first result is the topmost. Neither drawn nor alpha is
  // tested: a graphic faded to nothing can still be hit while its raycast flags are on.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Entry& e = *it;
    if (!e.raycastable || !e.blocksRaycasts || !e.graphic->raycastTarget) continue;
    if (e.clip && !(screenPosition.x >= e.clipRect.xMin() && screenPosition.x <= e.clipRect.xMax() &&
                    screenPosition.y >= e.clipRect.yMin() && screenPosition.y <= e.clipRect.yMax())) {
      continue;
    }
    // The plane z = 0 of the graphic maps onto the screen by the 2D part of its matrix; a graphic
    // scaled to nothing (a closed panel) has no area to hit.
    const Matrix4x4& m = e.localToWorld;
    const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-9f) continue;
    // Takes off the translation, then applies the inverse of the 2 x 2 part. With scale 2 and
    // offset (100, 50), the point (110, 70) gives px = 10, py = 20, det = 4 and the local point
    // (5, 10).
    const float px = screenPosition.x - m(0, 3), py = screenPosition.y - m(1, 3);
    const Vector2 local((d * px - b * py) / det, (-c * px + a * py) / det);
    if (!e.graphic->Raycast(local, e.rect)) continue;
    if (e.ignoreReversed) {
      const Vector3 forward = e.graphic->transform()->rotation() * Vector3::forward();
      if (forward.z <= 0.0f) continue;
    }
    RaycastResult r;
    r.gameObject = e.graphic->gameObject();
    r.graphic = e.graphic;
    r.sortingOrder = e.sortingOrder;
    r.depth = e.depth;
    r.screenPosition = screenPosition;
    out.push_back(r);
  }
  return out;
}

void UiSystem::DrawCombatText(UiDrawList& list) {
  CombatText* ct = CombatText::Instance();
  if (!ct || ct->drawDigits || !ct->isActiveAndEnabled()) return;
  const Camera* cam = Camera::main();
  if (!cam) {
    // Falls back to a camera without a target texture; the loop does not stop early, so the last
    // such camera in the list is taken.
    for (Camera* c : Camera::allCameras()) {
      if (!c->targetTexture()) cam = c;
    }
  }
  UiFonts& fonts = UiFonts::Shared();
  if (!cam || !fonts.available()) return;
  // The display's sizes are given for a 720-pixel-high screen.
  const float k = static_cast<float>(Screen::height()) / 720.0f;
  for (const CombatText::Item& item : ct->items()) {
    const Vector3 p = ct->ScreenPosition(item, *cam);
    if (p.z <= cam->nearClipPlane || item.alpha <= 0) continue;
    TextSettings s;
    // On a screen 1080 pixels high k is 1.5, so a size of 20 at scale 1 becomes 30. The floor of 1
    // keeps a tiny scale from giving a size near zero.
    s.fontSize = std::max(1.0f, ct->fontSize * item.scale * k);
    s.bold = true;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.horizontalAlignment = HorizontalAlignment::Center;
    s.verticalAlignment = VerticalAlignment::Middle;
    s.width = s.fontSize * 8;
    s.height = s.fontSize * 2;
    const auto layout = fonts.layout().Layout(item.text, s);
    if (!layout) continue;
    // Centres the layout box, 8 font sizes wide and 2 high, on the projected point; the centred
    // alignment then puts the text itself there.
    const float ox = p.x - s.width * 0.5f;
    const float oy = p.y - s.height * 0.5f;
    Color shadow(0, 0, 0, 0.6f * item.alpha);
    Color color = item.color;
    color.a *= item.alpha;
    const float off = std::max(1.0f, s.fontSize / 16.0f);
    // The shadow pass covers the whole text first, so no glyph's shadow falls on its neighbour's
    // face. The shadow moves right and down by a sixteenth of the font size, at least one pixel:
    // size 48 gives 3.
    for (int pass = 0; pass < 2; ++pass) {
      for (const GlyphQuad& g : layout->quads) {
        UiQuad q;
        const float dx = pass == 0 ? off : 0.0f, dy = pass == 0 ? -off : 0.0f;
        const float x0 = ox + g.rect.xMin() + dx, x1 = ox + g.rect.xMax() + dx;
        const float y0 = oy + g.rect.yMin() + dy, y1 = oy + g.rect.yMax() + dy;
        q.corners[0] = {x0, y0};
        q.corners[1] = {x0, y1};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x1, y0};
        // Corner 0 is the bottom left and takes v1, so v0 belongs to the glyph's top edge;
        // swapping them would turn the text upside down.
        q.uvs[0] = {g.u0, g.v1};
        q.uvs[1] = {g.u0, g.v0};
        q.uvs[2] = {g.u1, g.v0};
        q.uvs[3] = {g.u1, g.v1};
        q.color = pass == 0 ? shadow : color;
        q.texture = fonts.PageTexture(g.page);
        list.AddQuad(q);
      }
    }
  }
}

}  // namespace engine
