/*
 * Records when start-up phases finish, in seconds since the process was launched rather than since
 * this code first ran. The constructor works out the launch time once from Linux process data;
 * marks are then appended under mutex_ and can be looked up, copied or cleared.
 */
#include "engine/platform/StartupTimeline.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

StartupTimeline& StartupTimeline::Global() {
  static StartupTimeline timeline;
  return timeline;
}

StartupTimeline::StartupTimeline() : processStart_(ReadProcessStart()) {}

// Converts the kernel's start time, given in clock ticks since boot, to a Clock time. With 100
// ticks per second, a start at tick 5000 and 51.2 s since boot, the age is 51.2 - 50 = 1.2 s, and
// the result is now minus 1.2 s. Each failed step falls back to now.
StartupTimeline::Clock::time_point StartupTimeline::ReadProcessStart() {
  const Clock::time_point now = Clock::now();
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name (field 2) may hold spaces and parentheses: count fields after its last ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return now;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  // Field 3 (state) is the first after the name; the start time is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return now;
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  timespec boot{};
  if (ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  const double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  const double age = sinceBoot - static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
  // A clock that disagrees (a container's view of boot time) gives nonsense: then count from now.
  if (age < 0 || age > 60) return now;
  return now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(age));
}

void StartupTimeline::MarkDone(std::string_view phase) {
  // Taken before locking, so waiting for the mutex does not count towards the phase.
  const Clock::time_point now = Clock::now();
  double previous = 0;
  {
    std::lock_guard lock(mutex_);
    // Read before the new mark is added, which would otherwise be its own predecessor. With marks
    // at 0.120 and 0.350 s the log shows 350.0 ms (+230.0 ms); the first mark is compared with
    // process start.
    if (!marks_.empty()) previous = marks_.back().atSeconds;
  }
  MarkAt(phase, now);
  const double at = std::chrono::duration<double>(now - processStart_).count();
  Log::Info("Start-up: {} at {:.1f} ms (+{:.1f} ms)", phase, at * 1000, (at - previous) * 1000);
}

// Stores a time measured elsewhere, without logging. Marks stay in the order they were added, not
// sorted by time.
void StartupTimeline::MarkAt(std::string_view phase, Clock::time_point when) {
  std::lock_guard lock(mutex_);
  marks_.push_back({std::string(phase), std::chrono::duration<double>(when - processStart_).count()});
}

std::vector<StartupTimeline::Mark> StartupTimeline::marks() const {
  std::lock_guard lock(mutex_);
  return marks_;
}

// If a phase was marked more than once the earliest added entry wins; -1 means it was never
// marked.
double StartupTimeline::SecondsAt(std::string_view phase) const {
  std::lock_guard lock(mutex_);
  for (const Mark& m : marks_) {
    if (m.phase == phase) return m.atSeconds;
  }
  return -1;
}

double StartupTimeline::SecondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - processStart_).count();
}

// The process start is kept, so later marks still count from launch.
void StartupTimeline::Clear() {
  std::lock_guard lock(mutex_);
  marks_.clear();
}

}  // namespace engine
