// Downloaded content packs are zip files: any bytes are extracted in full or refused, never
// written outside the target folder, never left half-extracted in a new folder, and never larger
// than the limits allow. The archive and its output live in one scratch folder, removed at exit.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxEntryBytes = 64 << 10;
constexpr uint64_t kMaxTotalBytes = 256 << 10;
constexpr uint64_t kMaxEntries = 64;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "zip_extract_fuzz: %s\n", why.c_str());
  std::abort();
}

const fs::path& Root() {
  // Never destroyed, so the exit handler can still read it.
  static const fs::path* root = [] {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "tw-zip-extract-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("cannot create the scratch folder");
    auto* path = new fs::path(pattern);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Root(), ignored);
    });
    return path;
  }();
  return *root;
}

// Names directly inside a folder.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  if (ec) Fail("cannot list " + folder.string() + ": " + ec.message());
  return names;
}

// The regular files below `folder` as relative paths; anything that is neither a file nor a
// folder (a link, a device) is a fault.
std::set<std::string> FilesBelow(const fs::path& folder, uint64_t& total) {
  std::set<std::string> files;
  std::error_code ec;
  total = 0;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(st)) continue;
    if (!fs::is_regular_file(st)) Fail("extraction made a special file: " + it->path().string());
    const uint64_t size = it->file_size(ec);
    if (ec) break;
    if (size > kMaxEntryBytes) Fail("a file beyond the entry limit: " + it->path().string());
    total += size;
    files.insert(it->path().lexically_relative(folder).string());
  }
  if (ec) Fail("cannot walk " + folder.string() + ": " + ec.message());
  if (total > kMaxTotalBytes) Fail("files beyond the total limit");
  return files;
}

void CheckOutput(const fs::path& out, const std::vector<std::string>& written, const char* pass) {
  uint64_t total = 0;
  const std::set<std::string> files = FilesBelow(out, total);
  const std::set<std::string> listed(written.begin(), written.end());
  if (files != listed) Fail(std::string(pass) + ": the files on disk differ from the files reported");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Root();
  const fs::path zip = root / "in.zip";
  // The box sits two levels down, so a write that escapes it shows up in a folder we check.
  const fs::path jail = root / "jail";
  const fs::path box = jail / "box";
  const fs::path out = box / "out";
  {
    std::ofstream file(zip, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) Fail("cannot write the archive");
  }
  std::error_code ec;
  fs::create_directories(box, ec);
  if (ec) Fail("cannot create " + box.string());

  engine::ZipLimits limits;
  limits.maxEntryBytes = kMaxEntryBytes;
  limits.maxTotalBytes = kMaxTotalBytes;
  limits.maxEntries = kMaxEntries;

  // Into a new folder: it appears complete or not at all.
  auto first = engine::ZipArchive::ExtractTo(zip.string(), out.string(), limits);
  if (!first.ok() && first.error().empty()) Fail("a refusal without a reason");
  if (Names(root) != std::set<std::string>{"in.zip", "jail"} || Names(jail) != std::set<std::string>{"box"})
    Fail("extraction wrote outside its folder");
  const std::set<std::string> expected = first.ok() ? std::set<std::string>{"out"} : std::set<std::string>{};
  if (Names(box) != expected) Fail(first.ok() ? "extraction left files next to its folder"
                                              : "a refused archive left files behind");

  if (first.ok()) {
    CheckOutput(out, *first, "new folder");
    // Again into the folder that now exists: the same archive must give the same files.
    auto second = engine::ZipArchive::ExtractTo(zip.string(), out.string(), limits);
    if (!second.ok()) Fail("a second extraction failed: " + second.error());
    if (*second != *first) Fail("a second extraction reported other files");
    CheckOutput(out, *second, "existing folder");
    if (Names(box) != expected) Fail("extraction into an existing folder left files next to it");
  }

  fs::remove_all(box, ec);
  if (ec) Fail("cannot clean " + box.string());
  return 0;
}
