#pragma once

namespace engine {
class Transform;
}
struct MyWeaponData;

// What the battle controller needs of the weapon behaviour inside a weapon object: its id, its
// table row and its camera. The weapon's behaviour implements it.
class IPlayerWeapon {
 public:
  virtual ~IPlayerWeapon() = default;
  virtual void SetWeaponData(int id, const MyWeaponData* row) = 0;
  [[nodiscard]] virtual int WeaponId() const = 0;
  // Null before SetWeaponData.
  [[nodiscard]] virtual const MyWeaponData* WeaponRow() const = 0;
  // The weapon's own camera (`gunCamera`); may be null.
  [[nodiscard]] virtual engine::Transform* GunCamera() const = 0;
};
