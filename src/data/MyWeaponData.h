#pragma once
#include <string>

// One weapon, a row of "Datas/WeaponData" read by column position.
struct MyWeaponData {
  int id = 0;
  std::string name;
  int bulletCount = 0;
  float power = 0;
  int money = 0;
  std::string Type;  // WeaponType member name, parsed by the weapon
  float influenceLength = 0;
  std::string prefab_name;
};
