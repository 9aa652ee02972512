#pragma once
#include <string>
#include <string_view>

// Names the sound clips of a weapon by its id. The rocket launcher has no member: nothing looks
// its sounds up by name.
enum class EWeaponName {
  SR01 = 0,
  SR02 = 1,
  SR03 = 2,
  SR04 = 3,
  SR05 = 4,
  ShotGun01 = 5,
  ShotGun02 = 6,
  ShotGun03 = 7,
  ShotGun04 = 8,
  ShotGun05 = 9,
};

// The member's name for a weapon id, empty when the id has no member.
[[nodiscard]] std::string_view EWeaponNameOf(int id);
// The clip name `PlayWeaponFireAudio(num)` plays for weapon `id`: the base name, then "_换弹"
// (1), "_上膛" (2) or "_瞄准" (3); empty when the id has no member.
[[nodiscard]] std::string WeaponSoundName(int id, int num);
