#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as a bit mask, and the project-wide table of layer names. Layers 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the game names the
// others with SetLayerName.
struct LayerMask final {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}
  constexpr operator int() const { return value; }

  // The index of the named layer, or -1.
  [[nodiscard]] static int NameToLayer(std::string_view name);
  // The name of a layer, or "" for an unnamed or out-of-range one.
  [[nodiscard]] static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  [[nodiscard]] static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // Names a user layer (3 and 6..31; the built-in names can be changed too). An empty name clears it.
  // Returns false for an index outside 0..31.
  static bool SetLayerName(int layer, std::string_view name);
  // Puts the built-in names back and clears the others (tests).
  static void ResetNames();
};

}  // namespace engine
