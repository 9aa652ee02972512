/*
 * Runs the layout pass by first flattening the tree into a list of nodes and then walking that
 * list four times. Collect gathers the usable groups and fitters of each active object, parents
 * before children. RebuildTree walks the list backwards to compute inputs and forwards to apply
 * sizes, once per axis, while rectangle propagation is held; the root is synchronised at the end.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodePart.h"

namespace engine {
namespace {

struct Node {
  std::vector<ILayoutElement*> groups;          // layout groups (inputs)
  std::vector<ILayoutController*> controllers;  // fitters first, then groups
};

// Components that are not Behaviours have no enabled flag and count as usable.
bool Usable(Component* c) {
  if (c->IsMarkedForDestroy()) return false;
  auto* b = dynamic_cast<Behaviour*>(c);
  return !b || b->enabled();
}

// An inactive object cuts off its whole subtree, while an active one without layout components
// adds no node but still has its children visited. The reported role decides the static_cast, so a
// part must return the role that matches its type. Only the first usable fitter is kept.
void Collect(GameObject* go, std::vector<Node>& out) {
  if (!go->activeSelf() || go->IsMarkedForDestroy()) return;
  Node n;
  ILayoutController* fitter = nullptr;
  for (const auto& c : go->components()) {
    UiNodePart* part = c->uiNodePart();
    if (!part || !Usable(c.get())) continue;
    if (part->uiNodeRole() == UiNodeRole::SizeFitter && !fitter) {
      fitter = static_cast<ContentSizeFitter*>(part);
    } else if (part->uiNodeRole() == UiNodeRole::LayoutGroup) {
      auto* g = static_cast<LayoutGroup*>(part);
      n.groups.push_back(g);
      n.controllers.push_back(g);
    }
  }
  // A fitter sizes its own rectangle before a group on the same object arranges inside it.
  if (fitter) n.controllers.insert(n.controllers.begin(), fitter);
  if (!n.groups.empty() || !n.controllers.empty()) out.push_back(std::move(n));
  for (const auto& child : go->children()) Collect(child.get(), out);
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform* root) {
  if (!root || !root->gameObject()) return;
  std::vector<Node> nodes;  // pre-order: parents before children
  Collect(root->gameObject(), nodes);
  if (nodes.empty()) return;
  RectTransform::HoldPropagation(true);
  SafeCall("UI layout", [&] {
    // For a chain A > B > C the list is A, B, C, so the reverse walk computes C, B, A and a parent
    // reads finished child inputs.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      for (ILayoutElement* e : it->groups) e->CalculateLayoutInputHorizontal();
    }
    for (auto& n : nodes) {
      for (ILayoutController* c : n.controllers) c->SetLayoutHorizontal();
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
      for (ILayoutElement* e : it->groups) e->CalculateLayoutInputVertical();
    }
    for (auto& n : nodes) {
      for (ILayoutController* c : n.controllers) c->SetLayoutVertical();
    }
  });
  RectTransform::HoldPropagation(false);
  root->SyncChangedRectTransforms();
}

}  // namespace engine
