#pragma once
#include <string>
#include <thread>

#include "engine/platform/Result.h"

namespace automation {

class Automation;

// Reads request lines from a file descriptor on a thread of its own and feeds them to the
// protocol. The thread waits on the input and on a wake-up pipe, so Stop reaches it wherever it
// waits and joins it: it never outlives the protocol object it feeds. A line longer than the
// protocol's limit is not kept whole: its first bytes go on (and get an error reply), the rest
// is skipped.
class ScriptReader final {
 public:
  // Standard input for "-", else the file, opened for reading; an error says why it cannot be.
  [[nodiscard]] static engine::Result<int> Open(const std::string& source);

  // Takes `fd` (closed at the end unless it is standard input) and starts reading.
  ScriptReader(int fd, Automation& sink);
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // Stops taking lines and joins the thread. The protocol takes no more lines afterwards.
  void Stop();

 private:
  void Read();

  int fd_;
  int wake_[2] = {-1, -1};
  Automation& sink_;
  std::thread thread_;
};

}  // namespace automation
