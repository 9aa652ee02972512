#include "profile/IOHelper.h"

#include <time.h>

#include <chrono>

#include "BuildSettings.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string UtcStamp() {
  const time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  struct tm utc {};
  gmtime_r(&now, &utc);
  char buffer[32];
  if (strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc) == 0) return "unknown-time";
  return buffer;
}

}  // namespace

engine::Status IOHelper::CreateDirectory(const std::string& fileName) {
  if (engine::Files::IsDirectory(fileName)) return engine::Status::Success();
  return engine::Files::CreateDirectories(fileName);
}

engine::Result<std::string> IOHelper::RijndaelEncrypt(std::string_view pString, std::string_view pKey) {
  return engine::Aes::EncryptToBase64(pString, pKey);
}

engine::Result<std::string> IOHelper::RijndaelDecrypt(std::string_view pString, std::string_view pKey) {
  std::string compact;
  compact.reserve(pString.size());
  for (char c : pString) {
    if (!IsSpace(c)) compact.push_back(c);
  }
  using R = engine::Result<std::string>;
  auto cipher = engine::Base64::Decode(compact);
  if (!cipher) return R::Failure("not Base64: " + cipher.error());
  auto plain = engine::Aes::DecryptEcb(*cipher, pKey);
  if (!plain) return R::Failure("does not decrypt: " + plain.error());
  return plain;
}

std::string_view IOHelper::SaveKey() { return tw::settings::kSaveKey; }

engine::Status IOHelper::WriteEncrypted(const std::string& fileName, std::string_view json) {
  auto text = RijndaelEncrypt(json, SaveKey());
  if (!text) return engine::Status::Failure("could not encrypt " + fileName + ": " + text.error());
  if (engine::Status s = CreateDirectory(engine::Files::ParentOf(fileName)); !s) return s;
  return engine::Files::WriteAtomic(fileName, *text);
}

engine::Result<std::string> IOHelper::ReadJsonText(const std::string& fileName) {
  using R = engine::Result<std::string>;
  auto read = engine::Files::ReadAll(fileName);
  if (!read) return R::Failure(read.error());
  std::string_view text = *read;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool blank = true;
  for (char c : text) {
    if (!IsSpace(c)) {
      blank = false;
      break;
    }
  }
  if (blank) return R::Failure("the file is empty");
  if (text.find(kClearTextMarker) != std::string_view::npos) return std::string(text);
  return RijndaelDecrypt(text, SaveKey());
}

engine::Result<std::string> IOHelper::MoveAside(const std::string& fileName) {
  const std::string base = fileName + ".unreadable-" + UtcStamp();
  std::string target = base;
  // rename() replaces an existing file silently: never let one recovery bury another.
  for (int n = 2; engine::Files::Exists(target); ++n) {
    if (n > 1000) return engine::Result<std::string>::Failure("no free name next to " + base);
    target = base + "-" + std::to_string(n);
  }
  if (engine::Status s = engine::Files::Rename(fileName, target); !s)
    return engine::Result<std::string>::Failure(s.error());
  (void)engine::Files::SyncDirectory(engine::Files::ParentOf(fileName));
  return target;
}
