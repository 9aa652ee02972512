#include "app/ScriptReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/Automation.h"
#include "engine/core/Log.h"

namespace automation {

engine::Result<int> ScriptReader::Open(const std::string& source) {
  if (source == "-") return STDIN_FILENO;
  const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return engine::Result<int>::Failure(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return engine::Result<int>::Failure("it is a folder");
  }
  return fd;
}

ScriptReader::ScriptReader(int fd, Automation& sink) : fd_(fd), sink_(sink) {
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    // Without the pipe the thread could not be woken; reading nothing is the safe way out.
    engine::Log::Error("The script cannot be read: no wake-up pipe ({})", std::strerror(errno));
    sink_.EndOfInput();
    return;
  }
  thread_ = std::thread([this] { Read(); });
}

ScriptReader::~ScriptReader() {
  Stop();
  for (int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
  if (fd_ != STDIN_FILENO && fd_ >= 0) ::close(fd_);
}

void ScriptReader::Stop() {
  sink_.Close();  // wakes a Feed that waits for room
  if (wake_[1] >= 0) {
    const char byte = 1;
    while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  if (thread_.joinable()) thread_.join();
}

void ScriptReader::Read() {
  // One byte more than the limit marks an over-long line; the protocol refuses it.
  const size_t keep = sink_.limits().maxLineBytes + 1;
  std::string line;
  bool skipping = false;  // past the kept bytes of an over-long line
  char buffer[1 << 16];
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      engine::Log::Error("The script cannot be read: {}", std::strerror(errno));
      break;
    }
    if (fds[1].revents != 0) return;  // stopped: the input has not ended, it is no longer read
    if (fds[0].revents & POLLNVAL) break;
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      engine::Log::Error("The script cannot be read: {}", std::strerror(errno));
      break;
    }
    if (got == 0) {
      if (!line.empty() && !sink_.Feed(std::move(line))) return;
      break;
    }
    const char* p = buffer;
    const char* end = buffer + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* stop = nl ? nl : end;
      if (!skipping) {
        const size_t room = keep - line.size();
        const size_t n = static_cast<size_t>(stop - p);
        line.append(p, n < room ? n : room);
        skipping = line.size() >= keep;
      }
      if (!nl) break;
      p = nl + 1;
      skipping = false;
      if (!sink_.Feed(std::move(line))) return;  // quit, or stopped: nothing more is taken
      line.clear();
    }
  }
  sink_.EndOfInput();
}

}  // namespace automation
