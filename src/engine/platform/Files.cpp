/*
 * Wraps POSIX calls and std::filesystem so that failures come back as values carrying the path and
 * the system's reason. The core is WriteAtomic, which prepares a hidden temporary file beside the
 * target and renames it into place; RemoveLeftoverTemporaries later recognises such files by name
 * and age. The two therefore share a naming pattern that has to change in both places at once. The
 * remaining helpers query, list, remove and rename entries or work on path text alone.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Holds the replacement for the folder flush; while it is empty, WriteAtomic uses SyncDirectory.
std::function<Status(const std::string&)>& FolderSync() {
  static std::function<Status(const std::string&)> sync;
  return sync;
}

// When this process started: a temporary file changed since then may be a write in progress on
// another thread, never a leftover. Read from the coarse clock, which is what the kernel stamps
// files with: the precise clock runs up to a tick ahead, so a file written just after start would
// look older than the process.
const struct timespec kProcessStart = [] {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}();

// Nanoseconds decide only when the seconds are equal. A file stamped at exactly the start time
// does not count as older, so it is kept.
bool ChangedBeforeThisProcess(const struct stat& st) {
  if (st.st_mtim.tv_sec != kProcessStart.tv_sec) return st.st_mtim.tv_sec < kProcessStart.tv_sec;
  return st.st_mtim.tv_nsec < kProcessStart.tv_nsec;
}

// Marker and suffix length must match the template WriteAtomic builds, or leftovers are no longer
// recognised.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // the XXXXXX of mkostemp

std::string ErrnoText(int err) { return std::strerror(err); }

Status Fail(std::string_view what, const std::string& path, int err) {
  return Status::Failure(std::string(what) + " " + path + ": " + ErrnoText(err));
}

// Loops because a write may take only part of the data or be interrupted by a signal. `err` is set
// only on failure.
bool WriteFully(int fd, std::string_view data, int& err) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The order matters: the data is flushed before the rename, otherwise a power cut could leave the
// target's name on a file whose content never reached the disk.
Status Files::WriteAtomic(const std::string& path, std::string_view data) {
  if (path.empty()) return Status::Failure("cannot write a file with an empty path");
  const std::string folder = ParentOf(path);
  // Same folder as the target, so the rename never crosses a file system.
  std::string temp = Join(folder, "." + FileNameOf(path) + ".tmp-XXXXXX");
  // Fills in the X's inside `temp` itself, so the later unlink and rename use the real name:
  // "save/a.json" gets something like "save/.a.json.tmp-Ab12Cd". The file starts with mode 0600,
  // which the fchmod below widens.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail("could not create a temporary file for", path, errno);

  // The caller passes errno by value, so the close and unlink here cannot change the error that is
  // reported.
  auto abandon = [&](std::string_view what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Fail(what, path, err);
  };

  ::fchmod(fd, 0644);
  int err = 0;
  if (!WriteFully(fd, data, err)) return abandon("could not write", err);
  if (::fsync(fd) != 0) return abandon("could not flush", errno);
  int closed = ::close(fd);
  // Cleared even when the close failed: Linux has released the descriptor by then, and a second
  // close could hit one that another thread has just opened.
  fd = -1;
  if (closed != 0) return abandon("could not close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("could not replace", errno);
  // The new name is only durable once the folder's entry is on disk. If that flush fails the
  // new file is still the one in place: reporting a failure would make callers keep the old
  // content in their heads while the disk already holds the new one.
  const Status synced = FolderSync() ? FolderSync()(folder) : SyncDirectory(folder);
  if (!synced) {
    Log::Warn("{} was written and is in place, but flushing its folder failed ({}); a power cut now could "
              "bring back the previous version",
              path, synced.error());
  }
  return Status::Success();
}

bool Files::IsTemporaryName(std::string_view name) {
  // The shortest match is 2 + 5 + 6 = 13 characters, a dot and a one-letter name before the
  // marker, as in ".a.tmp-Ab12Cd", where the marker is found at index 2.
  if (name.size() < 2 + kTempMarker.size() + kTempSuffixLength || name.front() != '.') return false;
  const size_t marker = name.size() - kTempSuffixLength - kTempMarker.size();
  if (name.substr(marker, kTempMarker.size()) != kTempMarker) return false;
  for (char c : name.substr(name.size() - kTempSuffixLength)) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

int Files::RemoveLeftoverTemporaries(const std::string& folder) {
  auto names = List(folder, true);
  // A folder that cannot be listed counts as having no leftovers; the caller sees 0, not an error.
  if (!names) return 0;
  int removed = 0;
  for (const auto& name : *names) {
    if (!IsTemporaryName(name)) continue;
    const std::string path = Join(folder, name);
    struct stat st {};
    // An entry that has vanished since the listing is skipped as well.
    if (::lstat(path.c_str(), &st) != 0 || !ChangedBeforeThisProcess(st)) continue;
    if (Status s = Remove(path); !s) {
      Log::Warn("Could not remove the leftover of an interrupted write: {}", s.error());
      continue;
    }
    Log::Info("Removed {}, left by an interrupted write", path);
    ++removed;
  }
  return removed;
}

void Files::SetFolderSyncForTesting(std::function<Status(const std::string&)> sync) {
  FolderSync() = std::move(sync);
}

Result<std::string> Files::ReadAll(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result<std::string>::Failure("could not open " + path + ": " + ErrnoText(errno));
  std::string out;
  struct stat st {};
  // The size only saves reallocations. The loop below reads to the end regardless, so a file that
  // grows meanwhile or reports size 0 is still read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    out.reserve(static_cast<size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before the close, which may overwrite errno.
      int err = errno;
      ::close(fd);
      return Result<std::string>::Failure("could not read " + path + ": " + ErrnoText(err));
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Files::Exists(const std::string& path) {
  struct stat st {};
  // Does not follow symbolic links, so a dangling link exists here, while IsFile and IsDirectory,
  // which do follow them, say false.
  return ::lstat(path.c_str(), &st) == 0;
}

bool Files::IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t Files::FileSize(const std::string& path) {
  struct stat st {};
  // An empty file gives 0; a folder or other non-regular entry gives -1, like a missing one.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

Status Files::CreateDirectories(const std::string& path) {
  if (path.empty()) return Status::Failure("cannot create a folder with an empty path");
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return Status::Failure("could not create folder " + path + ": " + ec.message());
  if (!IsDirectory(path))
    return Status::Failure("could not create folder " + path + ": a file is in the way");
  return Status::Success();
}

Result<std::vector<std::string>> Files::List(const std::string& folder, bool filesOnly) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return Result<std::vector<std::string>>::Failure("could not list " + folder + ": " + ec.message());
  std::vector<std::string> names;
  // A failing increment turns the iterator into the end iterator, so the loop may simply stop; the
  // check after it is what tells an error from a complete listing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (filesOnly && !it->is_regular_file(ec)) continue;
    names.push_back(it->path().filename().string());
  }
  if (ec) return Result<std::vector<std::string>>::Failure("could not list " + folder + ": " + ec.message());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

Status Files::RemoveAll(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) return Status::Failure("could not remove " + path + ": " + ec.message());
  return Status::Success();
}

Status Files::Remove(const std::string& path) {
  // A file that is already gone counts as removed. Unlike RemoveAll, this does not delete folders.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail("could not remove", path, errno);
  return Status::Success();
}

Status Files::Rename(const std::string& from, const std::string& to) {
  // Replaces an existing file at `to`, but fails across file systems. Nothing is flushed here: a
  // caller that needs the new name to survive a power cut calls SyncDirectory on the folder
  // afterwards.
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail("could not rename " + from + " to", to, errno);
  return Status::Success();
}

Status Files::SyncDirectory(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail("could not open folder", folder, errno);
  int rc = ::fsync(fd);
  // Kept because the close may change errno; it is looked at only when the flush failed.
  int err = errno;
  ::close(fd);
  // Some file systems cannot fsync a folder; the data itself is already on disk then.
  if (rc != 0 && err != EINVAL && err != EROFS) return Fail("could not flush folder", folder, err);
  return Status::Success();
}

// Slashes at the seam collapse: "a//" and "/b" give "a/b". A lone "/" on the left is kept, so "/"
// and "b" give "/b". With an empty left side the right side comes back unchanged, leading slash
// included.
std::string Files::Join(std::string_view left, std::string_view right) {
  if (left.empty()) return std::string(right);
  std::string out(left);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  while (!right.empty() && right.front() == '/') right.remove_prefix(1);
  if (out.back() != '/') out.push_back('/');
  out.append(right);
  return out;
}

// Trailing slashes are dropped first, so "a/b/" gives "a"; "/a" gives "/".
std::string Files::ParentOf(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// "a/b/" gives "b", and "/" alone gives an empty name.
std::string Files::FileNameOf(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace engine
