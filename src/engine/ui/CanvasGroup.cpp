/*
 * Combines the settings of the enabled groups on an object and its ancestors, walking from the
 * object upwards through ForEachGroup. Alpha is a product over the whole walk, while the two
 * permission checks stop at the first group that refuses. With no groups the results are 1 and
 * true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// f returns false to end the walk at once. A group that ignores its parents still counts itself,
// as do the other groups on its object; only the objects above are left out.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
  for (const GameObject* g = go; g; g = g->parent()) {
    bool stop = false;
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!f(*group)) return;
      if (group->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("alpha", alpha);
  r.Field("interactable", interactable);
  r.Field("blocksRaycasts", blocksRaycasts);
  r.Field("ignoreParentGroups", ignoreParentGroups);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // Clamped before multiplying, so an alpha above 1 can't brighten what another group fades: 2
    // and 0.5 give 0.5.
    a *= Mathf::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    if (!g.interactable) allowed = false;
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts) allowed = false;
    return allowed;
  });
  return allowed;
}

}  // namespace engine
