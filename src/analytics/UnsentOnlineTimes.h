#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One online interval as it is posted: Unix seconds.
struct OnlineInterval {
  int64_t start = 0;
  int64_t end = 0;
  friend bool operator==(const OnlineInterval&, const OnlineInterval&) = default;
};

// The online intervals that the endpoint has not accepted yet, kept in a file so that a failed
// post or a run that ends before the answer loses nothing. Intervals are added before they are
// posted and removed only when the endpoint accepts the post that carried them; a failed post
// hands its intervals back, to go first in the next post. The oldest intervals go past `capacity`.
class UnsentOnlineTimes final {
 public:
  static constexpr size_t kDefaultCapacity = 2000;

  // Reads the kept intervals of `path` (all waiting; none in flight). A missing file is an empty
  // list; an unreadable one is logged and replaced at the next write.
  void Open(std::string path, size_t capacity = kDefaultCapacity);

  // Keeps `times` after the ones already kept (dropping the oldest past the capacity) and writes
  // the file. Returns false when the file could not be written (the intervals are still kept
  // for this run).
  bool Add(const std::vector<OnlineInterval>& times);
  // Every interval not already in flight, oldest first, now marked as in flight under the returned
  // batch number (0 when there was nothing to take).
  uint64_t TakeBatch(std::vector<OnlineInterval>& out);
  // The batch arrived: its intervals are forgotten and the file rewritten.
  void Accept(uint64_t batch);
  // The batch failed: its intervals wait again, ahead of everything kept after them.
  void GiveBack(uint64_t batch);

  [[nodiscard]] size_t waiting() const;
  [[nodiscard]] size_t inFlight() const;
  [[nodiscard]] size_t size() const { return entries_.size(); }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  struct Entry {
    uint64_t order = 0;  // keeps the posting order when a failed batch comes back
    OnlineInterval times;
    uint64_t batch = 0;  // 0: waiting
  };

  bool Write();
  void DropOverCapacity();

  std::string path_;
  size_t capacity_ = kDefaultCapacity;
  std::vector<Entry> entries_;  // sorted by order
  uint64_t nextOrder_ = 1;
  uint64_t nextBatch_ = 1;
};
