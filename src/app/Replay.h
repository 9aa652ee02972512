#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Subsystem.h"
#include "engine/platform/Result.h"

namespace automation {
class Automation;
}

namespace replay {

// Frames between two state hashes.
inline constexpr int kHashEvery = 60;

// A hash of what a replay must reproduce: the frame clock, the random generator, every object of
// the loaded scenes (name, active, local transform) and the battle's numbers.
[[nodiscard]] std::string StateHash();

// The files of the data folder a run starts from (logs left out), as [{"path", "data"}] with the
// bytes in base64. Fails when the folder holds more than a recording should carry.
[[nodiscard]] engine::Result<nlohmann::json> SnapshotFolder(const std::string& folder);
// Writes a snapshot into `folder`. Paths come from a file: only plain relative paths inside the
// folder are taken, anything else is an error.
engine::Status RestoreFolder(const nlohmann::json& files, const std::string& folder);

// How a recorded run was started.
struct Start {
  uint32_t seed = 0;
  std::string scene;
  std::optional<int> level;
  int width = 1280;
  int height = 720;
  // Seconds per frame of the recording run's virtual clock; 0 for a run on the real clock.
  double frameStep = 1.0 / 60.0;
  nlohmann::json files = nlohmann::json::array();
};
[[nodiscard]] nlohmann::json HeaderOf(const Start& start);
// The start a recording's header describes, or an error saying what is wrong with it.
[[nodiscard]] engine::Result<Start> StartOf(const nlohmann::json& header);

// Frame by frame: while recording, writes the state hash every kHashEvery frames; while replaying,
// hands the protocol the requests of each frame and checks the hashes against the recording's.
class Driver final : public engine::Subsystem {
 public:
  Driver(automation::Automation* protocol, std::ostream& report) : protocol_(protocol), report_(report) {}
  void OnInput() override;
  void OnEndOfFrame() override;

  [[nodiscard]] int hashesChecked() const { return checked_; }
  // The first frame whose hash differed from the recording's, -1 while they agree.
  [[nodiscard]] int firstMismatch() const { return firstMismatch_; }
  // Checks the final frame's hash (the run may end between two regular ones).
  void Finish();

 private:
  void Check(int frame);

  automation::Automation* protocol_;
  std::ostream& report_;
  int checked_ = 0;
  int firstMismatch_ = -1;
  int lastChecked_ = -1;
};

}  // namespace replay
