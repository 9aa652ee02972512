#pragma once

namespace Zelk {

// The event names the game sends through the tracking layer.
struct AdjustEventType final {
  static constexpr const char* ad = "ad";
  static constexpr const char* deeplink = "deeplink";
  static constexpr const char* item_change = "item_change";
  static constexpr const char* money_change = "money_change";
  static constexpr const char* open = "open";
  static constexpr const char* stage_end = "stage_end";
  static constexpr const char* stage_start = "stage_start";
};

}  // namespace Zelk
