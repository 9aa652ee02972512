#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

// Caps against archive bombs, checked against the sizes the archive declares and again against
// the bytes actually inflated.
struct ZipLimits {
  uint64_t maxTotalBytes = 512ull << 20;  // sum of all entries, uncompressed
  uint64_t maxEntryBytes = 512ull << 20;  // one entry, uncompressed
  uint64_t maxEntries = 65536;
};

// Zip extraction on libzip for archives from outside (downloads). Every entry name is checked
// before anything is written: absolute names, "..", backslashes, drive letters, symlinks and
// other special files make the whole archive refused. Each file is inflated under a temporary
// name and renamed once its size and CRC check out. When the target folder does not exist yet,
// the archive goes into a staging folder that is renamed into place at the end, so the target
// appears only complete.
class ZipArchive final {
 public:
  // Relative paths of the extracted files, in archive order; or what went wrong.
  [[nodiscard]] static Result<std::vector<std::string>> ExtractTo(const std::string& zipPath,
                                                                  const std::string& folder);
  [[nodiscard]] static Result<std::vector<std::string>> ExtractTo(const std::string& zipPath,
                                                                  const std::string& folder,
                                                                  const ZipLimits& limits);

  static void SetDefaultLimits(const ZipLimits& limits);
  [[nodiscard]] static ZipLimits defaultLimits();

  // The entry's path made safe to join under a folder ("a/./b" -> "a/b"; a trailing "/" kept for
  // folders), or why it is refused.
  [[nodiscard]] static Result<std::string> NormalizeEntryName(std::string_view name);
};

}  // namespace engine
