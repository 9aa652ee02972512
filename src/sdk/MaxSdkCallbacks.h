#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SafeCall.h"

namespace Zelk {

// What the mediation layer tells about an ad.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0;
};
struct MaxErrorInfo {
  int Code = 0;
  std::string Message;
};
struct MaxReward {
  std::string Label;
  int Amount = 0;
};
struct MaxSdkConfiguration {
  bool IsSuccessfullyInitialized = false;
};

// A list of subscribers; Add returns the id that Remove takes. A subscriber that throws is
// logged and the others still run.
template <class... Args>
class MaxEvent final {
 public:
  using Listener = std::function<void(Args...)>;
  int Add(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void Clear() { listeners_.clear(); }
  [[nodiscard]] size_t size() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const auto copy = listeners_;  // a subscriber may subscribe or leave while it runs
    for (const auto& entry : copy) engine::SafeCall("Ad network callback", [&] { entry.second(args...); });
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

// The mediation layer's callbacks, by ad format.
struct MaxSdkCallbacks final {
  static inline MaxEvent<const MaxSdkConfiguration&> OnSdkInitializedEvent;

  struct Interstitial final {
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    static inline MaxEvent<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    static inline MaxEvent<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
  };
  struct Rewarded final {
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    static inline MaxEvent<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    static inline MaxEvent<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    static inline MaxEvent<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
  };
  // Banners and rectangles report revenue and clicks.
  struct Banner final {
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
  };
  struct MRec final {
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    static inline MaxEvent<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
  };

  // Drops every subscriber (tests, a new run of the layer).
  static void ClearAll();
};

}  // namespace Zelk
