// Downloaded archives: any bytes are extracted or refused, and nothing lands outside the target.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    std::string pattern = "/tmp/tw-zip-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  // The scratch folder goes when the fuzzer exits.
  static const bool cleanup = (std::atexit([] { (void)engine::Files::RemoveAll(root); }), true);
  (void)cleanup;
  const std::string zip = root + "/in.zip";
  const std::string out = root + "/box/out";
  if (!engine::Files::WriteAtomic(zip, std::string(reinterpret_cast<const char*>(data), size)).ok())
    std::abort();
  engine::ZipLimits limits;
  limits.maxTotalBytes = 8 << 20;
  limits.maxEntryBytes = 8 << 20;
  limits.maxEntries = 256;
  (void)engine::ZipArchive::ExtractTo(zip, out, limits);
  // Only the target folder may appear in the box.
  auto names = engine::Files::List(root + "/box").value_or({});
  for (const auto& name : names)
    if (name != "out") std::abort();
  (void)engine::Files::RemoveAll(root + "/box");
  return 0;
}
