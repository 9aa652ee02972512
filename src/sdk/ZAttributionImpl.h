#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdk/ZFatId.h"

namespace Zelk {

// The attribution side of a tracking implementation.
class ZAttributionImpl {
 public:
  using IdCallback = std::function<void(const ZFatId&)>;
  using AttributionCallback = std::function<void(const ZAttributionData&)>;
  using IdfaCallback = std::function<void(const std::optional<std::string>&)>;

  virtual ~ZAttributionImpl() = default;
  // `callfunc` may be called several times, each with the identifiers that answer brings.
  virtual void GetID(IdCallback callfunc) = 0;
  virtual void GetAttribution(AttributionCallback callfunc) = 0;
  virtual void RequestIdfa(IdfaCallback callfunc) = 0;
};

}  // namespace Zelk
