/*
 * Exercises the file helpers on a real file system, with a fresh temporary folder for each test
 * that touches the disk. The failure tests bring about real conditions, such as a file-size limit,
 * a folder in the target's place or a hook that fails the folder flush, then check the returned
 * status, the content left behind and that no temporary file remains. The limit, the signal
 * handler, the log sink and the flush hook belong to the whole process, so each is put back before
 * the checks that follow.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>

#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

using engine::Files;

namespace {

// Temporary files left in a folder by a write.
int Leftovers(const std::string& folder) {
  int n = 0;
  // A folder that cannot be listed counts as having no leftovers.
  for (const auto& name : Files::List(folder).value_or({}))
    if (name.find(".tmp-") != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(Files, WriteAtomicCreatesAndReplaces) {
  TempFolder dir;
  const std::string path = dir / "Save";
  ASSERT_TRUE(Files::WriteAtomic(path, "first").ok());
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "first");
  // The length is given because a plain C string would end at the nul: 6 + 1 + 8 = 15 bytes.
  ASSERT_TRUE(Files::WriteAtomic(path, std::string("second\0with nul", 15)).ok());
  EXPECT_EQ(Files::ReadAll(path).value_or(""), std::string("second\0with nul", 15));
  // Empty content is a valid write: it leaves a file of length 0 and does not remove it.
  ASSERT_TRUE(Files::WriteAtomic(path, "").ok());
  EXPECT_EQ(Files::FileSize(path), 0);
  EXPECT_EQ(Leftovers(dir.path()), 0);
}

// A write that fails part-way (the file-size limit stands in for a full disk) must leave the
// old content and no temporary file.
TEST(Files, FailedWriteKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir / "prefs.json";
  ASSERT_TRUE(Files::WriteAtomic(path, "old content").ok());

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ kills the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that WriteAtomic can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; an unprivileged process could not raise the hard limit again.
  // 4096 bytes against 100000 to write makes the failure come part-way.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto status = Files::WriteAtomic(path, std::string(100000, 'x'));
  // Restored before the checks, so that a failing check cannot leave later tests under the small
  // limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(status.ok());
  // The message has to name the target path the caller passed.
  EXPECT_NE(status.error().find(path), std::string::npos) << status.error();
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "old content");
  EXPECT_EQ(Leftovers(dir.path()), 0);
}

TEST(Files, WriteAtomicReportsImpossibleTargets) {
  TempFolder dir;
  // The target is a folder: the rename fails and the folder stays.
  ASSERT_TRUE(Files::CreateDirectories(dir / "taken/inner").ok());
  auto s = Files::WriteAtomic(dir / "taken", "x");
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(Files::IsDirectory(dir / "taken/inner"));
  // The folder does not exist.
  EXPECT_FALSE(Files::WriteAtomic(dir / "missing/file", "x").ok());
  EXPECT_FALSE(Files::WriteAtomic("", "x").ok());
  EXPECT_EQ(Leftovers(dir.path()), 0);
}

TEST(Files, ReadAllReportsMissingAndFolders) {
  TempFolder dir;
  auto missing = Files::ReadAll(dir / "nothing");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("nothing"), std::string::npos);
  // A folder is an error, not a file with empty content.
  EXPECT_FALSE(Files::ReadAll(dir.path()).ok());
  std::string big(300000, '\0');
  // 7 is odd, so 256 indexes in a row give each byte value once, nul included.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(Files::WriteAtomic(dir / "big", big).ok());
  EXPECT_EQ(Files::ReadAll(dir / "big").value_or(""), big);
}

TEST(Files, FolderHelpers) {
  TempFolder dir;
  ASSERT_TRUE(Files::CreateDirectories(dir / "a/b/c").ok());
  ASSERT_TRUE(Files::CreateDirectories(dir / "a/b/c").ok());  // already there
  ASSERT_TRUE(Files::WriteAtomic(dir / "a/z.txt", "z").ok());
  ASSERT_TRUE(Files::WriteAtomic(dir / "a/m.txt", "m").ok());
  EXPECT_FALSE(Files::CreateDirectories(dir / "a/z.txt").ok());  // a file is in the way

  // Names come back sorted, without the folder's path and without descending: z.txt was written
  // before m.txt, and b's child c is absent. Passing true leaves the folders out.
  EXPECT_EQ(Files::List(dir / "a").value_or({}), (std::vector<std::string>{"b", "m.txt", "z.txt"}));
  EXPECT_EQ(Files::List(dir / "a", true).value_or({}), (std::vector<std::string>{"m.txt", "z.txt"}));
  EXPECT_FALSE(Files::List(dir / "none").ok());

  EXPECT_TRUE(Files::IsFile(dir / "a/z.txt"));
  EXPECT_FALSE(Files::IsFile(dir / "a/b"));
  EXPECT_TRUE(Files::IsDirectory(dir / "a/b"));
  EXPECT_TRUE(Files::Exists(dir / "a/b/c"));

  ASSERT_TRUE(Files::RemoveAll(dir / "a").ok());
  EXPECT_FALSE(Files::Exists(dir / "a"));
  EXPECT_TRUE(Files::RemoveAll(dir / "a").ok());  // nothing there
}

TEST(Files, PathPieces) {
  // Join puts exactly one slash between the parts, and a leading slash on the second part does not
  // make it absolute.
  EXPECT_EQ(Files::Join("/data/", "/Save"), "/data/Save");
  EXPECT_EQ(Files::Join("/data", "Data/Save"), "/data/Data/Save");
  EXPECT_EQ(Files::Join("", "x"), "x");
  EXPECT_EQ(Files::ParentOf("/data/Data/Save"), "/data/Data");
  // The root is the parent of a top-level name, and "." the parent of a bare one, so the result
  // can be used as a folder in both cases.
  EXPECT_EQ(Files::ParentOf("/Save"), "/");
  EXPECT_EQ(Files::ParentOf("Save"), ".");
  EXPECT_EQ(Files::FileNameOf("/data/Data/Save"), "Save");
  // A trailing slash is ignored; otherwise the name would come out empty.
  EXPECT_EQ(Files::FileNameOf("/data/Video/"), "Video");
}

// Once the rename has put the new file in place, a folder flush that fails does not turn the
// write into a failure: the caller would otherwise believe the old content is still there.
TEST(Files, AFailedFolderFlushAfterTheRenameIsLoggedNotReported) {
  TempFolder dir;
  const std::string path = dir / "Save";
  ASSERT_TRUE(Files::WriteAtomic(path, "old").ok());
  std::vector<std::string> warnings;
  // The sink holds a reference to the local vector, so it must be reset before the test returns.
  // The size check further down can return early, which is why the reset comes before the checks.
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warn) warnings.emplace_back(line);
  });
  Files::SetFolderSyncForTesting(
      [](const std::string& folder) { return engine::Status::Failure("could not flush folder " + folder + ": EIO"); });
  const auto status = Files::WriteAtomic(path, "new");
  Files::SetFolderSyncForTesting(nullptr);
  engine::Log::ResetSink();

  EXPECT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(Files::ReadAll(path).value_or(""), "new");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path + " was written and is in place"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("EIO"), std::string::npos) << warnings[0];
  EXPECT_EQ(Leftovers(dir.path()), 0);
}

// A file as an earlier run would have left it: last changed an hour ago.
void WriteFromAnEarlierRun(const std::string& path) {
  ASSERT_TRUE(Files::WriteAtomic(path, "x").ok());
  // utimensat takes the access time first and the modification time second; both are set to 3600
  // seconds ago.
  struct timespec times[2] {};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(Files, LeftoversOfInterruptedWritesAreFoundByNameAndAge) {
  TempFolder dir;
  // All seven files are old enough, but only the first two names fit: a leading dot, then ".tmp-"
  // and exactly six letters or digits at the end. The others lack the dot, have five characters,
  // carry a suffix or contain an underscore.
  for (const char* name : {".Save.tmp-a1B2c3", ".x.tmp-ZZZZZZ", "Save", ".Save.tmp-a1B2c", "Save.tmp-a1B2c3",
                           ".Save.tmp-a1B2c3.bak", ".Save.tmp-a1_2c3"}) {
    WriteFromAnEarlierRun(dir / name);
  }
  // Written since this process started: perhaps a write still going on.
  ASSERT_TRUE(Files::WriteAtomic(dir / ".prefs.tmp-Q1w2E3", "x").ok());
  ASSERT_TRUE(Files::CreateDirectories(dir / ".folder.tmp-abcdef").ok());
  EXPECT_EQ(Files::RemoveLeftoverTemporaries(dir.path()), 2);
  // The list is in byte order: "." sorts before "S", and "B" before "_".
  EXPECT_EQ(Files::List(dir.path()).value_or({}),
            (std::vector<std::string>{".Save.tmp-a1B2c", ".Save.tmp-a1B2c3.bak", ".Save.tmp-a1_2c3",
                                      ".folder.tmp-abcdef", ".prefs.tmp-Q1w2E3", "Save", "Save.tmp-a1B2c3"}));
  // A missing folder is nothing to clean, not an error.
  EXPECT_EQ(Files::RemoveLeftoverTemporaries(dir / "no such folder"), 0);
}
