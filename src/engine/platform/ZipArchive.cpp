/*
 * Extracts a zip archive into a folder in two phases: all entries are checked first, and only if
 * none is refused does writing begin. Names are normalised to relative paths, and types and
 * declared sizes are tested against the limits. Each file is then inflated to a temporary name and
 * renamed into place. A folder that does not exist yet is built under a temporary name beside its
 * destination and renamed at the end, so a failure does not leave it half filled; an existing
 * folder is written to directly and keeps the files finished before a failure.
 */
#include "engine/platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/platform/Files.h"

namespace engine {
namespace {

using Extracted = Result<std::vector<std::string>>;

// Guards the process-wide default limits; both accessors below take it, and the getter returns a
// copy so no reference outlives the lock.
std::mutex& LimitsMutex() {
  static std::mutex m;
  return m;
}
ZipLimits& DefaultLimitsStorage() {
  static ZipLimits limits;
  return limits;
}

struct ZipCloser {
  // Discarding closes the archive without writing anything back, which suits one that is only
  // read.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct Entry {
  zip_uint64_t index = 0;
  std::string name;  // as stored, for messages
  std::string rel;   // normalised relative path
  bool directory = false;
  uint64_t size = 0;
};

// Inflates one entry next to its final place and renames it there once it checks out.
Status ExtractFile(zip_t* archive, const Entry& entry, const std::string& path, const ZipLimits& limits) {
  std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, entry.index, 0));
  if (!in) return Status::Failure("cannot open entry \"" + entry.name + "\": " + zip_strerror(archive));

  // The temporary file sits in the destination's own folder because rename cannot cross file
  // systems. It replaces an existing file in one step, so a reader sees the old content or the
  // new, not a part.
  std::string temp = Files::Join(Files::ParentOf(path), "." + Files::FileNameOf(path) + ".part-XXXXXX");
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0)
    return Status::Failure("cannot create a file for \"" + entry.name + "\": " + std::strerror(errno));
  // Callers build the message, errno text included, before this runs, so close and unlink cannot
  // change the reported cause.
  auto fail = [&](std::string why) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Status::Failure("entry \"" + entry.name + "\": " + why);
  };
  ::fchmod(fd, 0644);

  char buffer[64 * 1024];
  uint64_t total = 0;
  for (;;) {
    zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
    if (n < 0) return fail(std::string("damaged data: ") + zip_file_strerror(in.get()));
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // Tested before the write, so bytes beyond the declared size do not reach the disk. The
    // declared size was checked earlier, but the data itself may inflate to more.
    if (total > entry.size || total > limits.maxEntryBytes) return fail("inflates beyond its declared size");
    const char* p = buffer;
    size_t left = static_cast<size_t>(n);
    while (left > 0) {
      // write may accept only part of the buffer, or be interrupted by a signal; the loop goes on
      // from where it stopped.
      ssize_t w = ::write(fd, p, left);
      if (w < 0) {
        if (errno == EINTR) continue;
        return fail(std::string("cannot write: ") + std::strerror(errno));
      }
      p += w;
      left -= static_cast<size_t>(w);
    }
  }
  // With a declared size of 100000, reads of 65536 and 34464 bytes must be followed by the end of
  // the data; less means a truncated entry.
  if (total != entry.size) return fail("ends before its declared size");
  // Flushed before the rename, so that after a crash the final name does not point to content that
  // was never stored.
  if (::fsync(fd) != 0) return fail(std::string("cannot flush: ") + std::strerror(errno));
  int closed = ::close(fd);
  // Marks the descriptor as closed even if close failed; otherwise fail would close the same
  // number again, which another thread may have reused by then.
  fd = -1;
  if (closed != 0) return fail(std::string("cannot close: ") + std::strerror(errno));
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return fail(std::string("cannot rename: ") + std::strerror(errno));
  return Status::Success();
}

}  // namespace

void ZipArchive::SetDefaultLimits(const ZipLimits& limits) {
  std::lock_guard lock(LimitsMutex());
  DefaultLimitsStorage() = limits;
}

ZipLimits ZipArchive::defaultLimits() {
  std::lock_guard lock(LimitsMutex());
  return DefaultLimitsStorage();
}

// Returns the cleaned relative path, or a reason worded to follow the entry's name in a message.
// Empty and "." parts are dropped and a closing slash is kept: "a//./b/" becomes "a/b/". A name
// such as "./" succeeds with an empty result, which the caller must handle.
Result<std::string> ZipArchive::NormalizeEntryName(std::string_view name) {
  using R = Result<std::string>;
  if (name.empty()) return R::Failure("has an empty name");
  if (name.find('\\') != std::string_view::npos) return R::Failure("has a backslash in its name");
  if (name.front() == '/') return R::Failure("has an absolute path");
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return R::Failure("has a drive letter");
  const bool directory = name.back() == '/';
  std::string out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    // Refused even where it would stay inside, as in "a/../b"; a name like "..a" is an ordinary
    // part.
    if (part == "..") return R::Failure("leaves the folder (\"..\")");
    if (!part.empty() && part != ".") {
      if (!out.empty()) out.push_back('/');
      out.append(part);
    }
    start = end + 1;
  }
  if (directory && !out.empty()) out.push_back('/');
  return out;
}

Extracted ZipArchive::ExtractTo(const std::string& zipPath, const std::string& folder) {
  // The defaults are copied once here, so changing them later does not affect an extraction under
  // way.
  return ExtractTo(zipPath, folder, defaultLimits());
}

Extracted ZipArchive::ExtractTo(const std::string& zipPath, const std::string& folder,
                                const ZipLimits& limits) {
  int openError = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    std::string message = "cannot open archive " + zipPath + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return Extracted::Failure(message);
  }

  // Check every entry before writing anything.
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) return Extracted::Failure("cannot read the entries of " + zipPath);
  if (static_cast<uint64_t>(count) > limits.maxEntries)
    return Extracted::Failure("archive " + zipPath + " has " + std::to_string(count) +
                              " entries, more than " + std::to_string(limits.maxEntries));
  std::vector<Entry> entries;
  std::string refused;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      return Extracted::Failure("cannot read entry " + std::to_string(i) + " of " + zipPath);
    Entry e;
    e.index = static_cast<zip_uint64_t>(i);
    e.name = st.name;
    e.size = st.size;
    // Collects reasons instead of returning, so one failure message names all the refused entries.
    auto refuse = [&](const std::string& why) {
      refused += (refused.empty() ? "" : "; ") + ("entry \"" + e.name + "\" " + why);
    };
    auto rel = NormalizeEntryName(e.name);
    if (!rel) {
      refuse(rel.error());
      continue;
    }
    e.directory = e.name.back() == '/';
    // The closing slash is removed because the directory flag now carries that fact: "a/b/" is
    // stored as "a/b".
    e.rel = !rel->empty() && rel->back() == '/' ? rel->substr(0, rel->size() - 1) : *rel;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), e.index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      // For entries made on Unix the high 16 bits hold the file mode: 0xA1FF0000 shifts to 0xA1FF,
      // whose type bits 0xA000 mean a symbolic link. A type of 0 records none, and the closing
      // slash alone decides.
      const mode_t type = (attributes >> 16) & S_IFMT;
      if (type == S_IFLNK) {
        refuse("is a symbolic link");
        continue;
      }
      if (type == S_IFDIR)
        e.directory = true;
      else if (type != 0 && type != S_IFREG) {
        refuse("is not a regular file");
        continue;
      }
    }
    if (e.rel.empty()) {
      if (e.directory) continue;  // "./": the folder itself
      refuse("has an empty name");
      continue;
    }
    if (!e.directory) {
      if (e.size > limits.maxEntryBytes) {
        refuse("is " + std::to_string(e.size) + " bytes, more than the limit of " +
               std::to_string(limits.maxEntryBytes));
        continue;
      }
      // Sums declared sizes; that suffices for the total limit because ExtractFile fails an entry
      // that inflates past its own.
      total += e.size;
    }
    entries.push_back(std::move(e));
  }
  if (!refused.empty()) return Extracted::Failure("refused archive " + zipPath + ": " + refused);
  if (total > limits.maxTotalBytes)
    return Extracted::Failure("archive " + zipPath + " inflates to " + std::to_string(total) +
                              " bytes, more than the limit of " + std::to_string(limits.maxTotalBytes));

  // A new folder is built aside and renamed in when complete.
  std::string root = folder;
  bool staged = false;
  if (!Files::IsDirectory(folder)) {
    if (Files::Exists(folder)) return Extracted::Failure("cannot extract into " + folder + ": not a folder");
    const std::string parent = Files::ParentOf(folder);
    if (auto s = Files::CreateDirectories(parent); !s) return Extracted::Failure(s.error());
    root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // Closing slashes are stripped first so that the suffix extends the folder's name: "out/"
    // gives "out.partial-" plus six characters, a sibling on the same file system rather than a
    // child.
    root += ".partial-XXXXXX";
    if (!::mkdtemp(root.data()))
      return Extracted::Failure("cannot create a folder next to " + folder + ": " + std::strerror(errno));
    staged = true;
  }
  auto abandon = [&](const std::string& why) {
    // Only a folder created by this call is removed; an existing one may hold files that were
    // there before.
    if (staged) (void)Files::RemoveAll(root);
    return Extracted::Failure("cannot extract " + zipPath + ": " + why);
  };

  std::vector<std::string> written;
  for (const Entry& e : entries) {
    const std::string path = Files::Join(root, e.rel);
    if (e.directory) {
      if (auto s = Files::CreateDirectories(path); !s) return abandon(s.error());
      continue;
    }
    // Archives need not list a folder before its files, or at all, so parents are created for each
    // file.
    if (auto s = Files::CreateDirectories(Files::ParentOf(path)); !s) return abandon(s.error());
    if (auto s = ExtractFile(archive.get(), e, path, limits); !s) return abandon(s.error());
    // Lists files only, relative to the folder, in archive order; a path stored twice appears
    // twice, and the later entry's content remains.
    written.push_back(e.rel);
  }

  if (staged) {
    if (::rename(root.c_str(), folder.c_str()) != 0)
      return abandon("cannot move the files into " + folder + ": " + std::strerror(errno));
    (void)Files::SyncDirectory(Files::ParentOf(folder));
  } else {
    (void)Files::SyncDirectory(folder);
  }
  return written;
}

}  // namespace engine
