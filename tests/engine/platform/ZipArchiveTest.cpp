/*
 * Tests ZipArchive extraction with archives that libzip writes on the spot, which allows names and
 * link entries a careful tool would not produce. MakeZip turns a list of entries into a file, and
 * each test extracts it into its own temporary folder. Besides the returned result, the tests look
 * at the disk: which files exist, whether the target folder was created, and whether PartialFiles
 * finds remains of unfinished writes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/ZipArchive.h"

using engine::Files;
using engine::ZipArchive;
using engine::ZipLimits;

namespace {

// One entry for MakeZip. For a symlink, `data` holds the path the link points to; for a directory
// it is not used.
struct ZipEntry {
  std::string name;
  std::string data;
  bool directory = false;
  bool symlink = false;
  bool store = false;  // no compression
};

// Writes an archive with libzip's own writer, names taken as given.
void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  // ZIP_TRUNCATE discards an archive already at this path, so no earlier entries remain.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr) << error;
  for (const ZipEntry& e : entries) {
    zip_int64_t index;
    if (e.directory) {
      index = zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // libzip keeps the pointer until zip_close; the entries outlive it.
      zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
      ASSERT_NE(src, nullptr);
      index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      // A successful zip_file_add takes over the source; after a failure it still belongs to the
      // caller.
      if (index < 0) zip_source_free(src);
    }
    ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(z);
    if (e.store) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    // Unix archives keep the file mode in the upper 16 bits of the external attributes, hence the
    // shift. S_IFLNK there is what makes the entry a link.
    if (e.symlink)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  // libzip does the actual writing in zip_close, so problems with the data or the disk show up
  // here.
  ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
}

// Repeatable data that compresses a little: roughly one byte in seven comes from the generator,
// the rest cycle through 'a' to 'm'. The same length and seed give the same bytes, and the
// unsigned multiplication is meant to wrap.
std::string Noise(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s[i] = static_cast<char>((seed >> 24) % 7 == 0 ? seed >> 16 : 'a' + (i % 13));
  }
  return s;
}

// Everything under `folder` whose name says it is a leftover of an interrupted write.
std::vector<std::string> PartialFiles(const std::string& folder) {
  std::vector<std::string> found;
  // A folder that can't be listed counts as empty, so a target that was never created has no
  // leftovers.
  for (const auto& name : Files::List(folder).value_or({})) {
    if (name.find(".part-") != std::string::npos || name.find(".partial-") != std::string::npos)
      found.push_back(name);
    if (Files::IsDirectory(Files::Join(folder, name))) {
      // Names found deeper get their folder as prefix, so a failure message shows where the
      // leftover lies.
      for (const auto& inner : PartialFiles(Files::Join(folder, name))) found.push_back(name + "/" + inner);
    }
  }
  return found;
}

}  // namespace

TEST(ZipArchive, ExtractsFilesAndFolders) {
  TempFolder dir;
  const std::string frame = Noise(50000, 1);
  // Entries are kept alive until MakeZip returns (zip_close reads them).
  std::vector<ZipEntry> entries = {{"clip.mp4", "video bytes"},
                                   {"frames/", "", true},
                                   {"frames/0001.png", frame},
                                   {"./notes/readme.txt", "hello", false, false, true},
                                   {"empty.txt", ""}};
  MakeZip(dir / "game.zip", entries);

  // Neither "Video" nor "Video/Game" exists yet; extraction has to create both.
  auto r = ZipArchive::ExtractTo(dir / "game.zip", dir / "Video/Game");
  ASSERT_TRUE(r.ok()) << r.error();
  // The result lists files in archive order with normalized names: "./notes/readme.txt" loses its
  // "./", and the folder entry "frames/" is left out.
  EXPECT_EQ(*r, (std::vector<std::string>{"clip.mp4", "frames/0001.png", "notes/readme.txt", "empty.txt"}));
  EXPECT_EQ(Files::ReadAll(dir / "Video/Game/clip.mp4").value_or(""), "video bytes");
  EXPECT_EQ(Files::ReadAll(dir / "Video/Game/frames/0001.png").value_or(""), frame);
  EXPECT_EQ(Files::ReadAll(dir / "Video/Game/notes/readme.txt").value_or(""), "hello");
  EXPECT_EQ(Files::FileSize(dir / "Video/Game/empty.txt"), 0);
  EXPECT_TRUE(PartialFiles(dir.path()).empty());

  // Into a folder that exists: the files are added to what is there.
  ASSERT_TRUE(Files::WriteAtomic(dir / "Video/Game/keep.txt", "kept").ok());
  // The second run meets its own earlier files and must replace them without an error, while the
  // unrelated one stays.
  auto again = ZipArchive::ExtractTo(dir / "game.zip", dir / "Video/Game");
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(Files::ReadAll(dir / "Video/Game/keep.txt").value_or(""), "kept");
  EXPECT_EQ(Files::ReadAll(dir / "Video/Game/frames/0001.png").value_or(""), frame);
}

TEST(ZipArchive, RefusesHostileEntries) {
  struct Case {
    const char* label;
    ZipEntry entry;
  };
  const Case cases[] = {
      {"parent", {"../evil", "x"}},
      {"nested parent", {"frames/../../evil", "x"}},
      {"absolute", {"/tmp/abs", "x"}},
      {"backslash", {"a\\b", "x"}},
      {"backslash parent", {"..\\evil", "x"}},
      {"drive letter", {"C:x", "x"}},
      {"symlink", {"link", "/etc/passwd", false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder dir;
    // The harmless entry comes first, so an extractor that checked names only while writing would
    // already have left fine.txt behind.
    std::vector<ZipEntry> entries = {{"fine.txt", "fine"}, c.entry};
    MakeZip(dir / "bad.zip", entries);
    // The target lies two levels down, so an escape stays inside the temporary folder where the
    // checks can find it: "../evil" would land in out/evil.
    auto r = ZipArchive::ExtractTo(dir / "bad.zip", dir / "out/target");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(c.entry.name), std::string::npos) << r.error();
    // Nothing was written, not even the harmless entry, and nothing escaped.
    EXPECT_FALSE(Files::Exists(dir / "out/target"));
    EXPECT_FALSE(Files::Exists(dir / "out/evil"));
    EXPECT_FALSE(Files::Exists(dir / "evil"));
    EXPECT_TRUE(PartialFiles(dir.path()).empty());
  }
}

TEST(ZipArchive, NormalizesEntryNames) {
  // Empty and "." parts are dropped, but a trailing slash is kept, since it marks a folder. In
  // "a..b" the dots are part of an ordinary name.
  const std::pair<const char*, const char*> fine[] = {{"a.txt", "a.txt"}, {"./a.txt", "a.txt"},
                                                      {"a//b", "a/b"},    {"a/./b/", "a/b/"},
                                                      {"dir/", "dir/"},   {"a..b", "a..b"}};
  for (const auto& [in, out] : fine) {
    auto r = ZipArchive::NormalizeEntryName(in);
    ASSERT_TRUE(r.ok()) << in;
    EXPECT_EQ(*r, out);
  }
  // A ".." part is refused even where the path would stay inside, as in "a/../b". Backslashes and
  // drive letters are refused on this platform too, in either case.
  for (const char* bad : {"", "..", "../a", "a/..", "a/../b", "/a", "\\a", "a\\b", "c:/x", "Z:x"})
    EXPECT_FALSE(ZipArchive::NormalizeEntryName(bad).ok()) << bad;
}

TEST(ZipArchive, TruncatedArchiveIsAnError) {
  TempFolder dir;
  std::vector<ZipEntry> entries = {{"a.bin", Noise(20000, 2)}, {"b.bin", Noise(20000, 3)}};
  MakeZip(dir / "whole.zip", entries);
  const std::string whole = Files::ReadAll(dir / "whole.zip").value();
  // A ZIP file ends with its index and a closing record of at least 22 bytes, so losing just the
  // last 10 already makes it unreadable. Keeping 0 bytes tests an empty file.
  for (size_t keep : {size_t{0}, size_t{10}, whole.size() / 2, whole.size() - 10}) {
    SCOPED_TRACE(keep);
    ASSERT_TRUE(Files::WriteAtomic(dir / "cut.zip", whole.substr(0, keep)).ok());
    auto r = ZipArchive::ExtractTo(dir / "cut.zip", dir / "out");
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
    EXPECT_FALSE(Files::Exists(dir / "out"));
  }
  EXPECT_FALSE(ZipArchive::ExtractTo(dir / "none.zip", dir / "out").ok());
}

// Damaged data in the second entry: the first one is complete, the second never appears under
// its own name, and a new target folder is not left half-filled.
TEST(ZipArchive, DamagedEntryLeavesNoHalfWrittenFile) {
  TempFolder dir;
  const std::string second = Noise(200000, 4);
  // Both entries are stored uncompressed, so the damage below changes content without upsetting a
  // decompressor. The sizes still match, which leaves the checksum to reveal it.
  std::vector<ZipEntry> entries = {{"first.txt", "first", false, false, true},
                                   {"second.bin", second, false, false, true}};
  MakeZip(dir / "ok.zip", entries);
  std::string bytes = Files::ReadAll(dir / "ok.zip").value();
  // Stored data: the middle of the file is inside the second entry's bytes.
  const size_t at = bytes.size() / 2;
  // XOR with a nonzero value changes each of the 64 bytes for certain, which overwriting with a
  // constant would not.
  for (size_t i = at; i < at + 64; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  ASSERT_TRUE(Files::WriteAtomic(dir / "damaged.zip", bytes).ok());

  auto fresh = ZipArchive::ExtractTo(dir / "damaged.zip", dir / "new");
  ASSERT_FALSE(fresh.ok());
  EXPECT_NE(fresh.error().find("second.bin"), std::string::npos) << fresh.error();
  // The folder was created by this extraction, so the failure removes it along with the finished
  // first entry.
  EXPECT_FALSE(Files::Exists(dir / "new"));

  ASSERT_TRUE(Files::CreateDirectories(dir / "existing").ok());
  auto inPlace = ZipArchive::ExtractTo(dir / "damaged.zip", dir / "existing");
  ASSERT_FALSE(inPlace.ok());
  // A folder that was there before is kept, together with the entries completed before the damaged
  // one.
  EXPECT_EQ(Files::ReadAll(dir / "existing/first.txt").value_or(""), "first");
  EXPECT_FALSE(Files::Exists(dir / "existing/second.bin"));
  // The message is evaluated only when the check fails, so [0] is not reached with an empty list.
  EXPECT_TRUE(PartialFiles(dir.path()).empty()) << PartialFiles(dir.path())[0];
}

TEST(ZipArchive, SizeCapsStopArchiveBombs) {
  TempFolder dir;
  // Zeros compress a thousandfold: a small archive that would fill the disk.
  std::vector<ZipEntry> entries = {{"a.bin", std::string(3 << 20, '\0')},
                                   {"b.bin", std::string(3 << 20, '\0')}};
  MakeZip(dir / "bomb.zip", entries);
  // Confirms the premise: 6 MiB of content in under 100000 bytes, so the archive's own size gives
  // no warning.
  ASSERT_LT(Files::FileSize(dir / "bomb.zip"), 100000);

  ZipLimits perEntry;
  // 2 MiB is below the 3 MiB of each entry, so the first one, a.bin, must be named in the error.
  perEntry.maxEntryBytes = 2 << 20;
  auto r1 = ZipArchive::ExtractTo(dir / "bomb.zip", dir / "out", perEntry);
  ASSERT_FALSE(r1.ok());
  EXPECT_NE(r1.error().find("a.bin"), std::string::npos) << r1.error();

  ZipLimits total;
  // Each 3 MiB entry fits by itself, but together they make 6 MiB and pass the 5 MiB total.
  total.maxTotalBytes = 5 << 20;
  auto r2 = ZipArchive::ExtractTo(dir / "bomb.zip", dir / "out", total);
  ASSERT_FALSE(r2.ok());
  EXPECT_NE(r2.error().find("limit"), std::string::npos) << r2.error();

  ZipLimits count;
  count.maxEntries = 1;
  EXPECT_FALSE(ZipArchive::ExtractTo(dir / "bomb.zip", dir / "out", count).ok());
  EXPECT_FALSE(Files::Exists(dir / "out"));

  // The defaults are settable for every later extraction.
  const ZipLimits saved = ZipArchive::defaultLimits();
  ZipArchive::SetDefaultLimits(total);
  EXPECT_FALSE(ZipArchive::ExtractTo(dir / "bomb.zip", dir / "out").ok());
  ZipArchive::SetDefaultLimits(saved);
  // The same archive now extracts in full, which shows that the limits caused the refusals above
  // and not the archive itself.
  auto fine = ZipArchive::ExtractTo(dir / "bomb.zip", dir / "out");
  ASSERT_TRUE(fine.ok()) << fine.error();
  EXPECT_EQ(Files::FileSize(dir / "out/b.bin"), 3 << 20);
}
