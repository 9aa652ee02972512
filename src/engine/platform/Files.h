#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

// File helpers for everything the game writes or reads from disk. Writes are atomic: the data
// goes to a temporary file in the same folder, is flushed to disk, and replaces the target by a
// rename, after which the folder is flushed too. A crash or a failed write leaves either the old
// file or the new one, never a mixture.
class Files final {
 public:
  // Writes `data` to `path` atomically. The folder must exist. Once the rename has put the new
  // file in place the write has succeeded: a failing flush of the folder after it is logged as
  // a warning and not reported as a failure, since the new content is what every reader sees.
  static Status WriteAtomic(const std::string& path, std::string_view data);
  // Removes the temporary files an interrupted WriteAtomic left in `folder` (".<name>.tmp-XXXXXX",
  // last changed before this process started, so a write running now on another thread is never
  // touched) and returns how many went.
  static int RemoveLeftoverTemporaries(const std::string& folder);
  // True for a name WriteAtomic gives its temporary files.
  [[nodiscard]] static bool IsTemporaryName(std::string_view name);
  // Whole file as bytes.
  [[nodiscard]] static Result<std::string> ReadAll(const std::string& path);

  [[nodiscard]] static bool Exists(const std::string& path);  // any kind of entry
  [[nodiscard]] static bool IsFile(const std::string& path);
  [[nodiscard]] static bool IsDirectory(const std::string& path);
  // Size in bytes, or -1 when the file cannot be examined.
  [[nodiscard]] static int64_t FileSize(const std::string& path);

  // Creates the folder and any missing parents; success when it already exists.
  static Status CreateDirectories(const std::string& path);
  // Names (not paths) of the entries in a folder, sorted; files only when filesOnly.
  [[nodiscard]] static Result<std::vector<std::string>> List(const std::string& folder,
                                                             bool filesOnly = false);
  // Removes a file or a folder with everything in it; success when nothing was there.
  static Status RemoveAll(const std::string& path);
  static Status Remove(const std::string& path);
  static Status Rename(const std::string& from, const std::string& to);
  // fsync of a folder, so a rename inside it survives a power cut.
  static Status SyncDirectory(const std::string& folder);
  // Replaces the folder flush WriteAtomic does after its rename (null restores it). Tests use it
  // to make that flush fail, which no file system here does on demand.
  static void SetFolderSyncForTesting(std::function<Status(const std::string&)> sync);

  // "a/b" + "c" -> "a/b/c" (one separator, whatever the left side ends with).
  [[nodiscard]] static std::string Join(std::string_view left, std::string_view right);
  // The part before the last '/', "." when there is none.
  [[nodiscard]] static std::string ParentOf(std::string_view path);
  [[nodiscard]] static std::string FileNameOf(std::string_view path);
};

}  // namespace engine
