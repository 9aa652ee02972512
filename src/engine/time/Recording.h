#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Everything a run learns from outside the simulation, in one place, so that a run can be
// written down and played back to the same state: the frame clock's readings, the date and real
// time, outside entropy, the frames at which worker-thread results are handed over, and the
// input the program feeds in. Recording off, every reading passes straight through.
//
// A recording is JSON lines: a header object first, then one entry per line, each with its
// frame "f" and its kind "k".
class Recording final {
 public:
  enum class Mode { Off, Record, Replay };

  // One entry of a recording.
  struct Entry {
    int frame = 0;
    std::string kind;
    nlohmann::json data;  // the entry's own members
  };

  // A parsed recording: its header and entries in file order.
  struct Log {
    nlohmann::json header;
    std::vector<Entry> entries;
  };

  // Reads a recording from text. A recording is outside input: anything malformed is an error
  // naming the line, never a partial result.
  [[nodiscard]] static std::optional<Log> Parse(std::string_view text, std::string* error);

  // Starts writing to `out` (owned by the caller, kept until Stop) after the header.
  static void StartRecording(std::ostream& out, const nlohmann::json& header);
  // Starts playing back `log`.
  static void StartReplay(Log log);
  // Writes the end marker when recording, and turns recording off.
  static void Stop();
  [[nodiscard]] static Mode mode();

  // ---- readings of the outside world ----
  // The date and real time (system clock).
  [[nodiscard]] static std::chrono::system_clock::time_point WallNow();
  // 32 bits from the operating system's random source.
  [[nodiscard]] static uint32_t Entropy();
  // The frame clock: `live` is the reading of the real clock. Replay gives the recorded one.
  [[nodiscard]] static double FrameClock(double live);
  // A worker-thread result `what`/`id` that is `ready` now: whether the main thread takes it
  // this frame. Replay says yes exactly at the recorded frame (the caller then waits for it).
  // With `submittedFrame` (the frame the work was asked for) and a hand-over delay set, a run
  // that is not a replay takes it exactly `delay` frames after submission (the caller then waits
  // for it), so how fast the worker was does not steer the run.
  [[nodiscard]] static bool HandOver(std::string_view what, uint64_t id, bool ready, int submittedFrame = -1);
  // Frames between a worker's submission and the hand-over of its result; 0 hands a result over
  // as soon as it is ready (windowed play). Headless runs set a fixed delay. Kept across Stop.
  static void SetHandOverDelay(int frames);
  [[nodiscard]] static int handOverDelay();
  // How many queued main-thread actions run at this frame's drain, given `available` now.
  // Replay returns the recorded number (the caller waits for that many).
  [[nodiscard]] static size_t DrainCount(size_t available);

  // ---- input and checks the program adds ----
  // An entry of the program's own (requests of the protocol, input events, state hashes).
  static void Write(std::string_view kind, nlohmann::json data);
  // Replay: the program's entries of `kind` due at `frame`, in file order.
  [[nodiscard]] static std::vector<nlohmann::json> Due(std::string_view kind, int frame);
  // Replay: the last frame the recording reached.
  [[nodiscard]] static int EndFrame();
  // Replay: readings asked for that the recording did not have (a sign the runs went apart).
  [[nodiscard]] static std::vector<std::string> Mismatches();
  // Replay: the header read.
  [[nodiscard]] static const nlohmann::json& Header();

 private:
  static void WriteLocked(int frame, std::string_view kind, nlohmann::json data);
  static void Mismatch(std::string what);
};

}  // namespace engine
