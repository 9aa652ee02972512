/*
 * Filters lines by level and passes the rest to the current sink. The sink, minimum level and file
 * share one mutex-guarded state, built on first use.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  Log::Sink sink = &Log::DefaultSink;
  LogLevel minimum = LogLevel::Info;
  std::FILE* file = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  // The sink is copied under the lock but called after its release: DefaultSink locks the same
  // non-recursive mutex and would otherwise deadlock.
  Sink sink;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    sink = s.sink;
  }
  if (sink) sink(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  Sink old = std::move(s.sink);
  s.sink = std::move(sink);
  return old;
}

void Log::ResetSink() { SetSink(&Log::DefaultSink); }

void Log::SetMinimumLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.minimum = level;
}

void Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // If opening fails, file is null and DefaultSink writes to stderr only.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::DefaultSink(LogLevel level, std::string_view line) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // A string_view need not be null-terminated, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
    std::fflush(s.file);
  }
}

}  // namespace engine
