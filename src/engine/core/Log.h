#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warn = 1, Error = 2 };

// The engine's log. A sink receives each finished line; the default sink writes to stderr and,
// once SetFile has been called, appends to that file too. Tests swap the sink to read the lines.
class Log final {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  template <class... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view line);

  // Replaces the sink; returns the previous one so a test can put it back.
  static Sink SetSink(Sink sink);
  static void ResetSink();
  // Lines below this level are dropped before they reach the sink.
  static void SetMinimumLevel(LogLevel level);
  // The default sink also appends to this file (empty path: stderr only).
  static void SetFile(const std::string& path);

  static void DefaultSink(LogLevel level, std::string_view line);
  [[nodiscard]] static const char* LevelName(LogLevel level);
};

}  // namespace engine
