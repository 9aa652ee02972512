/*
 * Builds a clip name from a weapon id: a table lookup gives the base, and `num` picks the suffix.
 */
#include "weapons/EWeaponName.h"

#include <array>

std::string_view EWeaponNameOf(int id) {
  // The order must follow the EWeaponName values, since the id is the index: 5 gives ShotGun01.
  static constexpr std::array<std::string_view, 10> names = {"SR01",      "SR02",      "SR03",      "SR04",
                                                             "SR05",      "ShotGun01", "ShotGun02", "ShotGun03",
                                                             "ShotGun04", "ShotGun05"};
  if (id < 0 || id >= static_cast<int>(names.size())) return {};
  return names[static_cast<size_t>(id)];
}

std::string WeaponSoundName(int id, int num) {
  const std::string_view base = EWeaponNameOf(id);
  if (base.empty()) return {};
  std::string name(base);
  switch (num) {
    case 1: name += "_换弹"; break;
    case 2: name += "_上膛"; break;
    case 3: name += "_瞄准"; break;
    // Any other `num` yields the bare base name.
    default: break;
  }
  return name;
}
