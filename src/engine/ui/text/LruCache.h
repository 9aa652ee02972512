#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

// A bounded map from text keys to values that forgets the least recently used entry when full.
template <class V>
class LruCache final {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  // The value for key, now the most recently used; null when absent. Valid until the next Put or Clear.
  [[nodiscard]] V* Find(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    return &it->second->second;
  }

  V& Put(std::string key, V value) {
    if (auto it = index_.find(key); it != index_.end()) {
      it->second->second = std::move(value);
      items_.splice(items_.begin(), items_, it->second);
      return it->second->second;
    }
    while (items_.size() >= capacity_) {
      index_.erase(std::string_view(items_.back().first));
      items_.pop_back();
    }
    items_.emplace_front(std::move(key), std::move(value));
    // The map's keys view the strings held by the list nodes, which never move.
    index_.emplace(std::string_view(items_.front().first), items_.begin());
    return items_.front().second;
  }

  void Clear() {
    index_.clear();
    items_.clear();
  }
  [[nodiscard]] std::size_t size() const { return items_.size(); }
  [[nodiscard]] std::size_t capacity() const { return capacity_; }

 private:
  using List = std::list<std::pair<std::string, V>>;
  std::size_t capacity_;
  List items_;
  std::unordered_map<std::string_view, typename List::iterator> index_;
};

}  // namespace engine
