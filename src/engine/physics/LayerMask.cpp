/*
 * Keeps one process-wide table of 32 layer names behind a mutex and translates between names,
 * indices and bit masks.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct LayerTable {
  std::mutex mutex;
  std::array<std::string, 32> names;
  LayerTable() { Reset(); }
  void Reset() {
    names.fill({});
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  for (int i = 0; i < 32; ++i) {
    if (t.names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  // The copy is made under the lock, so a later rename cannot affect the returned string.
  return t.names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    // NameToLayer takes the non-recursive mutex itself, so it must not be held here. "Default" and
    // "Water" give 1 | 16 = 17.
    const int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer > 31) return false;
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  t.names[layer] = std::string(name);
  return true;
}

void LayerMask::ResetNames() {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  t.Reset();
}

}  // namespace engine
