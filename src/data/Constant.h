#pragma once
#include <string>

struct Constant final {
  // The persistent data folder, where the save storage keeps its files.
  [[nodiscard]] static std::string SavePaht();
};
