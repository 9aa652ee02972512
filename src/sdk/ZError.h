#pragma once
#include <map>
#include <string>

#include "sdk/ZText.h"

namespace Zelk {

// The error codes ads use.
enum class ZErrorCode { AdNotReady = 0, AdShowFail = 1, Stub = 7, Unknown = 8 };
[[nodiscard]] const char* ZErrorCodeName(ZErrorCode code);

// An error shown to the player as a short tip.
class ZError final {
 public:
  [[nodiscard]] static ZError From(ZErrorCode code);

  template <class... Args>
  ZError& AddExtra(const Args&... values) {
    extra = JoinValues(values...);
    return *this;
  }
  template <class... Args>
  ZError& AddDebug(const Args&... values) {
    debug = JoinValues(values...);
    return *this;
  }
  // "{message} ({code name} {extra})", with the debug text appended in a development build.
  [[nodiscard]] std::string GetText() const;
  void ShowTip() const;

  // The message tables; Text() is the one chosen at first use by the system language.
  static const std::map<ZErrorCode, std::string>& Text_ZHCHS();
  static const std::map<ZErrorCode, std::string>& Text_EN();
  static const std::map<ZErrorCode, std::string>& Text();
  // Forgets the chosen table so the next use chooses again (tests).
  static void ResetTextChoice();

  ZErrorCode code = ZErrorCode::Unknown;
  std::string extra;
  std::string debug;
};

}  // namespace Zelk
