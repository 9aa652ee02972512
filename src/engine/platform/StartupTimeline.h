#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named moments of the program's start, measured from the moment the kernel started the process
// (so the loading of the program and its libraries counts too). Each mark is logged with the
// time since the previous one, so a slow phase shows in the log of any run.
class StartupTimeline final {
 public:
  using Clock = std::chrono::steady_clock;
  struct Mark {
    std::string phase;
    double atSeconds = 0;  // since the process started
  };

  [[nodiscard]] static StartupTimeline& Global();

  // Records `phase` as finished now and logs it.
  void MarkDone(std::string_view phase);
  // Records `phase` at `when` without logging (for moments seen by a caller that logs itself).
  void MarkAt(std::string_view phase, Clock::time_point when);
  [[nodiscard]] std::vector<Mark> marks() const;
  // When `phase` was first marked, in seconds since the process started; negative when never.
  [[nodiscard]] double SecondsAt(std::string_view phase) const;
  // Seconds since the process started.
  [[nodiscard]] double SecondsSinceStart() const;
  [[nodiscard]] Clock::time_point processStart() const { return processStart_; }
  // Forgets the marks (tests; a program runs one start).
  void Clear();

  // The process's start on the steady clock, from the kernel's start time of the process
  // (/proc/self/stat, in clock ticks, so up to one tick late) and the boot-time clock; the
  // current time when that cannot be read.
  [[nodiscard]] static Clock::time_point ReadProcessStart();

 private:
  StartupTimeline();

  mutable std::mutex mutex_;
  Clock::time_point processStart_;
  std::vector<Mark> marks_;
};

}  // namespace engine
