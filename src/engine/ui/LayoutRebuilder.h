#pragma once

namespace engine {

class RectTransform;

// The layout pass over one tree: layout inputs bottom-up and controllers top-down, first for
// widths, then for heights (a wrapped text's height depends on the width it was given). The canvas
// pass runs it for every canvas each frame; call it directly when a layout must be right at once.
class LayoutRebuilder final {
 public:
  static void RebuildTree(RectTransform* root);
  static void ForceRebuildLayoutImmediate(RectTransform* root) { RebuildTree(root); }
};

}  // namespace engine
