/*
 * Turns an error code into the text of a tip. GetText looks the code up in a Chinese or an English
 * table, which Text picks by system language on first use and remembers in a file-level pointer,
 * so a later language change has no effect until ResetTextChoice.
 */
#include "sdk/ZError.h"

#include <fmt/format.h>

#include "engine/platform/Application.h"
#include "sdk/ZDebug.h"

namespace Zelk {

namespace {
const std::map<ZErrorCode, std::string>* chosenTable = nullptr;
}

const char* ZErrorCodeName(ZErrorCode code) {
  switch (code) {
    case ZErrorCode::AdNotReady:
      return "AdNotReady";
    case ZErrorCode::AdShowFail:
      return "AdShowFail";
    case ZErrorCode::Stub:
      return "Stub";
    case ZErrorCode::Unknown:
      return "Unknown";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "Unknown";
}

ZError ZError::From(ZErrorCode code) {
  ZError e;
  e.code = code;
  return e;
}

const std::map<ZErrorCode, std::string>& ZError::Text_ZHCHS() {
  static const std::map<ZErrorCode, std::string> table{
      {ZErrorCode::AdNotReady, "广告没有准备好"},
      {ZErrorCode::AdShowFail, "广告播放失败"},
      {ZErrorCode::Unknown, "未知错误"},
  };
  return table;
}

const std::map<ZErrorCode, std::string>& ZError::Text_EN() {
  static const std::map<ZErrorCode, std::string> table{
      {ZErrorCode::AdNotReady, "Ad not ready"},
      {ZErrorCode::AdShowFail, "Ad show fail"},
      {ZErrorCode::Unknown, "Unknown error"},
  };
  return table;
}

const std::map<ZErrorCode, std::string>& ZError::Text() {
  if (!chosenTable) {
    // Both tables are function-local statics, so the remembered pointer stays valid between calls.
    chosenTable = engine::Application::systemLanguage() == engine::SystemLanguage::ChineseSimplified
                      ? &Text_ZHCHS()
                      : &Text_EN();
  }
  return *chosenTable;
}

void ZError::ResetTextChoice() { chosenTable = nullptr; }

std::string ZError::GetText() const {
  const auto& table = Text();
  auto it = table.find(code);
  // Stub has no message of its own: with extra "x" it reads "Unknown error (Stub x)" in English.
  // Both tables must keep their Unknown entry, because the iterator is dereferenced without
  // another check.
  if (it == table.end()) it = table.find(ZErrorCode::Unknown);
  std::string text = fmt::format("{0} ({1} {2})", it->second, ZErrorCodeName(code), extra);
  if (engine::Application::isDebugBuild())
    text += fmt::format("\n=>({0} | {1})<=", ZErrorCodeName(code), debug);
  return text;
}

void ZError::ShowTip() const { ZDebug::ShowTip(*this); }

}  // namespace Zelk
