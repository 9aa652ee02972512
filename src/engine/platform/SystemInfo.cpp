/*
 * Gathers facts about the machine from uname, sysconf and text files under /proc, /sys and /etc,
 * with a fallback when a source gives nothing. The device identifier is the only fact with state:
 * it is cached under a mutex together with its data folder, and goes from memory to the file in
 * that folder to fresh random digits, stopping at the first that serves. The other queries read
 * the system again on each call.
 */
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/time/Recording.h"

namespace engine {
namespace {

// The folder is part of the cache key: when the data path changes, the cached identifier no longer
// matches and the new folder's file is consulted.
struct IdState {
  std::mutex mutex;
  std::string folder;  // where `id` came from
  std::string id;
};

IdState& Ids() {
  static IdState s;
  return s;
}

// Uppercase hex and any other length are rejected, so an edited or truncated file counts as
// holding no identifier.
bool IsDeviceId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Four 32-bit words give eight digits each, the 32 that IsDeviceId demands. Digits come out lowest
// nibble first, so the word 0x1234abcd is written as "dcba4321".
std::string NewDeviceId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = Recording::Entropy();  // /dev/urandom on Linux, recorded
    for (int nibble = 0; nibble < 8; ++nibble) {
      id.push_back(kHex[bits & 0xf]);
      bits >>= 4;
    }
  }
  return id;
}

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  size_t e = s.find_last_not_of(" \t\r\n");
  // Text of whitespace alone has no first character to keep and gives an empty string. For "
  // ab\n", b is 2 and e is 3, so two characters are kept.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trim(line);
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
  const std::string folder = Application::persistentDataPath();
  IdState& s = Ids();
  // Held through the file access too, so two threads asking first cannot each create an
  // identifier.
  std::lock_guard lock(s.mutex);
  if (!s.id.empty() && s.folder == folder) return s.id;

  const std::string path = Files::Join(folder, kDeviceIdFileName);
  if (Files::Exists(path)) {
    auto text = Files::ReadAll(path);
    std::string id = text ? Trim(*text) : std::string();
    if (IsDeviceId(id)) {
      s.folder = folder;
      s.id = id;
      return s.id;
    }
    Log::Warn("SystemInfo: {} does not hold a device identifier; making a new one", path);
  }
  std::string id = NewDeviceId();
  if (auto written = Files::WriteAtomic(path, id + "\n"); !written)
    Log::Error("SystemInfo: could not keep the device identifier: {}", written.error());
  // Cached even when the write failed: the identifier then stays the same for this run, though a
  // later run will not find it.
  s.folder = folder;
  s.id = id;
  return s.id;
}

void SystemInfo::ResetForTesting() {
  IdState& s = Ids();
  std::lock_guard lock(s.mutex);
  s.folder.clear();
  s.id.clear();
}

std::string SystemInfo::deviceModel() {
  std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  if (!product.empty()) return vendor.empty() ? product : product + " (" + vendor + ")";
  struct utsname u {};
  if (uname(&u) == 0) return u.machine;
  return "Linux PC";
}

std::string SystemInfo::deviceName() {
  // The length passed leaves the last byte zero, so a truncated host name is still terminated.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
  return "localhost";
}

std::string SystemInfo::operatingSystem() {
  std::string os = "Linux";
  struct utsname u {};
  if (uname(&u) == 0) os += std::string(" ") + u.release;
  std::ifstream release("/etc/os-release");
  std::string line;
  while (std::getline(release, line)) {
    // A match at position 0 is a prefix test; the 12 below is the length of that prefix.
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string name = line.substr(12);
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\''))
      name = name.substr(1, name.size() - 2);
    if (!name.empty()) os += " " + name;
    break;
  }
  os += sizeof(void*) == 8 ? " 64bit" : " 32bit";
  return os;
}

int SystemInfo::systemMemorySize() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kb = 0;
  std::string unit;
  // Extraction stops at whitespace, so the key keeps its colon. "MemTotal: 16384000 kB" gives
  // 16384000 / 1024 = 16000.
  while (meminfo >> key >> kb) {
    std::getline(meminfo, unit);
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  return 0;
}

int SystemInfo::processorCount() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  if (n > 0) return static_cast<int>(n);
  unsigned h = std::thread::hardware_concurrency();
  return h > 0 ? static_cast<int>(h) : 1;
}

}  // namespace engine
