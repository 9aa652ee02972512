#pragma once
#include <string>

namespace engine {

// Facts about the machine, read from the system.
class SystemInfo final {
 public:
  static constexpr const char* kDeviceIdFileName = "device-id";

  // 32 lowercase hex digits (128 random bits) made on the first run and kept in the data folder
  // ("device-id"); the same on every later run with that folder.
  [[nodiscard]] static std::string deviceUniqueIdentifier();
  // The board's product name and vendor when the firmware reports them, else the machine type.
  [[nodiscard]] static std::string deviceModel();
  [[nodiscard]] static std::string deviceName();
  // Kernel and distribution, e.g. "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) 64bit".
  [[nodiscard]] static std::string operatingSystem();
  // Megabytes of installed memory (MemTotal of /proc/meminfo); 0 when unknown.
  [[nodiscard]] static int systemMemorySize();
  [[nodiscard]] static int processorCount();

  // Forgets the identifier read so far, so the next call reads the current data folder (tests).
  static void ResetForTesting();
};

}  // namespace engine
