#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// The subscribers of one event. Add returns a token that Remove takes back. Raising calls a
// snapshot of the list, so a handler may subscribe or unsubscribe while it runs.
template <class... Args>
class EventHandlers final {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    const int token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }
  // False when the token is unknown (already removed).
  bool Remove(int token) {
    auto it =
        std::find_if(handlers_.begin(), handlers_.end(), [token](const auto& h) { return h.first == token; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }
  void Clear() { handlers_.clear(); }
  [[nodiscard]] bool empty() const { return handlers_.empty(); }
  [[nodiscard]] size_t size() const { return handlers_.size(); }

  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot) {
      if (handler) handler(args...);
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextToken_ = 1;
};
