#pragma once
#include <string>

// One animal kind, a row of "Datas/EnemyData" read by column position.
struct MyEnemyData {
  int id = 0;
  std::string name;  // model resource name
  int atk = 0;       // danger class: spawned on levels whose atkMax is at least this
  int fleeRatio = 0;
  int attackRatio = 0;  // percent of full health below which a wounded animal charges
  int maxHp = 0;
  bool bird = false;
  std::string describe;
  std::string chineseName;
  std::string englishName;
  int money = 0;
  bool big = false;
  float speed = 0;
  int Type = 0;  // cry class 0..3
};
