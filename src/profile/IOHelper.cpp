/*
 * Moves save data between JSON text and files. Writing encrypts the text, makes the parent folder
 * and then replaces the file; reading loads the file, drops a byte-order mark and either returns
 * clear JSON or decrypts it. Both directions take their key from SaveKey, so a file written under
 * one key needs the same key to be read. Files that must be kept for recovery are renamed or
 * copied to an unused, time-stamped name beside the original.
 */
#include "profile/IOHelper.h"

#include <time.h>

#include <chrono>

#include "BuildSettings.h"
#include "engine/platform/Aes.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/time/Recording.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Uses only digits and letters, without colons, so the stamp can be part of a file name.
std::string UtcStamp() {
  const time_t now = std::chrono::system_clock::to_time_t(engine::Recording::WallNow());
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
  // Whitespace is removed first so that the decoder sees one unbroken Base64 text. Each later step
  // prefixes its own error, which tells bad encoding from a failed decryption.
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
  // Encryption comes before any file access, so its failure leaves the disk untouched.
  auto text = RijndaelEncrypt(json, SaveKey());
  if (!text) return engine::Status::Failure("could not encrypt " + fileName + ": " + text.error());
  if (engine::Status s = CreateDirectory(engine::Files::ParentOf(fileName)); !s) return s;
  return engine::Files::WriteAtomic(fileName, *text);
}

engine::Result<std::string> IOHelper::ReadJsonText(const std::string& fileName) {
  auto read = engine::Files::ReadAll(fileName);
  if (!read) return engine::Result<std::string>::Failure(read.error());
  return DecodeText(*read);
}

engine::Result<std::string> IOHelper::DecodeText(std::string_view fileText) {
  using R = engine::Result<std::string>;
  std::string_view text = fileText;
  // The mark has to go first: IsSpace does not skip its bytes, so a file holding nothing else
  // would not count as blank.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool blank = true;
  for (char c : text) {
    if (!IsSpace(c)) {
      blank = false;
      break;
    }
  }
  if (blank) return R::Failure("the file is empty");
  // The marker is tested before decryption, so clear JSON without it goes down the Base64 path and
  // fails there.
  if (text.find(kClearTextMarker) != std::string_view::npos) return std::string(text);
  return RijndaelDecrypt(text, SaveKey());
}

namespace {

// "<file>.<reason>-<UTC time>", or with "-2", "-3", ... when that is taken: rename() replaces an
// existing file silently, and one recovery must never bury another.
engine::Result<std::string> FreeNameBeside(const std::string& fileName, std::string_view reason) {
  const std::string base = fileName + "." + std::string(reason) + "-" + UtcStamp();
  std::string target = base;
  // Tries the plain name, then "-2" to "-1000", and fails if all are taken.
  for (int n = 2; engine::Files::Exists(target); ++n) {
    if (n > 1000) return engine::Result<std::string>::Failure("no free name next to " + base);
    target = base + "-" + std::to_string(n);
  }
  return target;
}

}  // namespace

engine::Result<std::string> IOHelper::MoveAside(const std::string& fileName) {
  auto target = FreeNameBeside(fileName, "unreadable");
  if (!target) return target;
  // After a successful rename the file is already at its new path, so the outcome of the directory
  // sync is ignored.
  if (engine::Status s = engine::Files::Rename(fileName, *target); !s)
    return engine::Result<std::string>::Failure(s.error());
  (void)engine::Files::SyncDirectory(engine::Files::ParentOf(fileName));
  return target;
}

engine::Result<std::string> IOHelper::CopyAside(const std::string& fileName, std::string_view reason,
                                                std::string_view bytes) {
  auto target = FreeNameBeside(fileName, reason);
  if (!target) return target;
  // Writes the caller's bytes without reading the original again, and leaves that file in place.
  if (engine::Status s = engine::Files::WriteAtomic(*target, bytes); !s)
    return engine::Result<std::string>::Failure(s.error());
  return target;
}
