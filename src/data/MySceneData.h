#pragma once

// One level, a row of "Datas/ScendData" (row k after the header is level k) or a derived level.
struct MySceneData {
  int id = 0;
  int atkMax = 0;  // highest animal danger class the level spawns
  int count = 0;
  float dir = 0;
  int pointIndex = 0;
  int atkRatio = 0;
  int RateLevel = 0;    // 5 for table rows, 10 for derived ones
  int TrophyLevel = 0;  // trophy the level can award, 0 for none
  int Scene = 0;
  float scorebasescale = 0;
};
