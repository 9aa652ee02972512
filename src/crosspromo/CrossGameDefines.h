#pragma once
#include <string>

// Where the cross-promotion client keeps its progress record.
class CrossGameDefines final {
 public:
  // The persistent data folder + "/CrossData".
  [[nodiscard]] static std::string SAVEDATA_DIRECTORY();
  // SAVEDATA_DIRECTORY + "/CrossSave".
  [[nodiscard]] static std::string SAVEDATA_FILENAME();
};
