#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Result.h"
#include "profile/EventHandlers.h"

// What an OnInsert or OnDelete handler is told: the element and its position (-1 when Remove
// was asked for an element the list does not hold).
template <class T>
struct PListEventArgs {
  T Item{};
  int Index = 0;
};

// A growable list that announces insertions and deletions. Positions outside the list are an
// argument error reported to the caller; the list is then left as it was.
template <class T>
class PList final {
 public:
  using Handler = typename EventHandlers<PList<T>&, const PListEventArgs<T>&>::Handler;

  PList() = default;
  PList(std::initializer_list<T> items) : items_(items) {}
  explicit PList(std::vector<T> items) : items_(std::move(items)) {}
  // Subscribers belong to one list: a copy starts without them.
  PList(const PList& other) : items_(other.items_) {}
  PList& operator=(const PList& other) {
    items_ = other.items_;
    return *this;
  }
  PList(PList&&) noexcept = default;
  PList& operator=(PList&&) noexcept = default;

  void Add(T item) {
    items_.push_back(std::move(item));
    RaiseInsert(items_.back(), static_cast<int>(items_.size()) - 1);
  }

  engine::Status Insert(int index, T item) {
    if (index < 0 || static_cast<size_t>(index) > items_.size()) return OutOfRange("Insert", index);
    items_.insert(items_.begin() + index, std::move(item));
    RaiseInsert(items_[static_cast<size_t>(index)], index);
    return engine::Status::Success();
  }

  // Removes the first equal element. OnDelete is raised either way, with index -1 when the
  // element was absent. True when something was removed.
  bool Remove(const T& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) {
      RaiseDelete(item, -1);
      return false;
    }
    const int index = static_cast<int>(it - items_.begin());
    T removed = std::move(*it);
    items_.erase(it);
    RaiseDelete(removed, index);
    return true;
  }

  engine::Status RemoveAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return OutOfRange("RemoveAt", index);
    T removed = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    RaiseDelete(removed, index);
    return engine::Status::Success();
  }

  // Removes `count` neighbouring elements from `index` on, then raises OnDelete for each with the
  // position it had. Nothing happens for count <= 0; a range that does not fit changes nothing.
  engine::Status RemoveRange(int index, int count) {
    if (count <= 0) return engine::Status::Success();
    if (index < 0 || static_cast<size_t>(index) >= items_.size() ||
        static_cast<size_t>(count) > items_.size() - static_cast<size_t>(index)) {
      return engine::Status::Failure("PList.RemoveRange: " + std::to_string(count) + " elements from index " +
                                     std::to_string(index) + " do not fit in a list of " +
                                     std::to_string(items_.size()));
    }
    const auto first = items_.begin() + index;
    std::vector<T> removed(std::make_move_iterator(first), std::make_move_iterator(first + count));
    items_.erase(first, first + count);
    for (size_t i = 0; i < removed.size(); ++i) RaiseDelete(removed[i], index + static_cast<int>(i));
    return engine::Status::Success();
  }

  template <class Range>
  void AddRange(const Range& collection) {
    // A copy first: the collection may be this list itself.
    std::vector<T> added(std::begin(collection), std::end(collection));
    const size_t start = items_.size();
    items_.insert(items_.end(), added.begin(), added.end());
    RaiseInserted(start, added.size());
  }
  void AddRange(std::initializer_list<T> collection) { AddRange<std::initializer_list<T>>(collection); }

  template <class Range>
  engine::Status InsertRange(int index, const Range& collection) {
    if (index < 0 || static_cast<size_t>(index) > items_.size()) return OutOfRange("InsertRange", index);
    std::vector<T> added(std::begin(collection), std::end(collection));
    items_.insert(items_.begin() + index, added.begin(), added.end());
    RaiseInserted(static_cast<size_t>(index), added.size());
    return engine::Status::Success();
  }
  engine::Status InsertRange(int index, std::initializer_list<T> collection) {
    return InsertRange<std::initializer_list<T>>(index, collection);
  }

  // Subscriptions; the token from Add... is what Remove... takes.
  int AddOnInsert(Handler handler) { return onInsert_.Add(std::move(handler)); }
  bool RemoveOnInsert(int token) { return onInsert_.Remove(token); }
  int AddOnDelete(Handler handler) { return onDelete_.Add(std::move(handler)); }
  bool RemoveOnDelete(int token) { return onDelete_.Remove(token); }

  [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] bool empty() const { return items_.empty(); }
  [[nodiscard]] bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  [[nodiscard]] int IndexOf(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  // Unchecked like any vector index; use Count() first.
  [[nodiscard]] const T& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
  [[nodiscard]] const std::vector<T>& items() const { return items_; }
  [[nodiscard]] auto begin() const { return items_.begin(); }
  [[nodiscard]] auto end() const { return items_.end(); }

  friend bool operator==(const PList& a, const PList& b) { return a.items_ == b.items_; }

 private:
  static engine::Status OutOfRange(const char* what, int index) {
    return engine::Status::Failure(std::string("PList.") + what + ": index " + std::to_string(index) +
                                   " is outside the list");
  }

  void RaiseInsert(const T& item, int index) {
    if (!onInsert_.empty()) onInsert_.Raise(*this, PListEventArgs<T>{item, index});
  }
  void RaiseDelete(const T& item, int index) {
    if (!onDelete_.empty()) onDelete_.Raise(*this, PListEventArgs<T>{item, index});
  }
  // Elements are copied first: a handler may change the list while the events go out.
  void RaiseInserted(size_t start, size_t count) {
    if (onInsert_.empty() || count == 0) return;
    std::vector<T> added(items_.begin() + static_cast<std::ptrdiff_t>(start),
                         items_.begin() + static_cast<std::ptrdiff_t>(start + count));
    for (size_t i = 0; i < added.size(); ++i) RaiseInsert(added[i], static_cast<int>(start + i));
  }

  std::vector<T> items_;
  EventHandlers<PList<T>&, const PListEventArgs<T>&> onInsert_;
  EventHandlers<PList<T>&, const PListEventArgs<T>&> onDelete_;
};
