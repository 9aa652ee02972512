#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

// File and JSON helpers of the cross-promotion client. Every write is atomic.
class CrossIOHelper final {
 public:
  [[nodiscard]] static bool IsFileExists(const std::string& fileName);
  [[nodiscard]] static bool IsDirectoryExists(const std::string& fileName);
  // Writes a text file (the folder must exist).
  static engine::Status CreateFile(const std::string& fileName, std::string_view content);
  // Creates the folder (and its parents) when missing.
  static engine::Status CreateDirectory(const std::string& fileName);
  // Writes the object as JSON text.
  static engine::Status SetData(const std::string& fileName, const nlohmann::ordered_json& pObject);
  // The file's JSON; none when the file is missing or empty; a failure when it cannot be read or
  // is not JSON.
  [[nodiscard]] static engine::Result<std::optional<nlohmann::json>> GetData(const std::string& fileName);
  [[nodiscard]] static std::string SerializeObject(const nlohmann::ordered_json& pObject);
  [[nodiscard]] static engine::Result<nlohmann::json> DeserializeObject(std::string_view text);
  // AES-ECB with PKCS#7 padding, key = the UTF-8 bytes of pKey (16, 24 or 32 of them), cipher
  // text in Base64.
  [[nodiscard]] static engine::Result<std::string> RijndaelEncrypt(std::string_view pString,
                                                                   std::string_view pKey);
  [[nodiscard]] static engine::Result<std::string> RijndaelDecrypt(std::string_view pString,
                                                                   std::string_view pKey);
};
