#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Zelk {

class ZAttributionImpl;

// One (key, value) pair of a tracking event, and the pairs of one event in order.
using ZTrackPair = std::pair<std::string, std::string>;
using ZTrackPairs = std::vector<ZTrackPair>;

// What the tracking manager hands each event to.
class ZTrackingImpl {
 public:
  virtual ~ZTrackingImpl() = default;
  virtual void TrackEvent(const std::string& id) = 0;
  virtual void TrackEvent(const std::string& id, const ZTrackPairs& list) = 0;
  // The attribution side this implementation also offers, or null.
  [[nodiscard]] virtual ZAttributionImpl* GetAttribution() = 0;
};

}  // namespace Zelk
