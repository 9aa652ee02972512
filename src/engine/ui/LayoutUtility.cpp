/*
 * Answers what size an object wants by asking its ILayoutElement components and letting priority
 * decide between them. The three size queries share Property and differ in the value they select;
 * the preferred size is also raised to the minimum. IgnoresLayout is the separate test a group
 * uses to leave a child out.
 */
#include "engine/ui/LayoutUtility.h"

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"

namespace engine {
namespace {

template <class Select>
float Property(const RectTransform* rect, Select select, float fallback) {
  // A higher priority wins even with a smaller value: 100 at priority 0 loses to 50 at priority 1.
  // At equal priority the larger value wins, so 50 and 80 give 80.
  if (!rect || !rect->gameObject()) return fallback;
  float value = fallback;
  int best = std::numeric_limits<int>::min();
  for (const auto& c : rect->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e || c->IsMarkedForDestroy()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
    if (auto* le = dynamic_cast<LayoutElement*>(c.get()); le && le->ignoreLayout) continue;
    const int priority = e->layoutPriority();
    if (priority < best) continue;
    const float v = select(*e);
    // An unset value is skipped before best is raised, so a high-priority component that leaves
    // this size unset does not hide a lower one that sets it.
    if (v < 0) continue;
    if (priority > best) {
      best = priority;
      value = v;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  const float min = GetMinSize(rect, axis);
  const float pref = axis == 0 ? Property(
                                     rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                               : Property(
                                     rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  // A minimum of 60 with a preferred size of 40 gives 60.
  return pref > min ? pref : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  // A missing rectangle or object counts as ignored, so callers can skip it without a check of
  // their own.
  if (!rect || !rect->gameObject()) return true;
  for (LayoutElement* le : rect->gameObject()->GetComponents<LayoutElement>()) {
    if (le->enabled() && le->ignoreLayout) return true;
  }
  return false;
}

}  // namespace engine
