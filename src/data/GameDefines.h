#pragma once
#include <string>

// Where the player profile lives. Read at each call, so a data folder chosen on the command line
// (or by a test) is honoured.
struct GameDefines final {
  // The persistent data folder + "/Data".
  [[nodiscard]] static std::string SAVEDATA_DIRECTORY();
  // SAVEDATA_DIRECTORY + "/Save": the profile file.
  [[nodiscard]] static std::string SAVEDATA_FILENAME();
};
