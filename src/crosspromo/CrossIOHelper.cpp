/*
 * Wraps the engine's file, JSON and AES calls for the cross-promotion client. SetData serializes
 * an object and writes it through CreateFile; GetData reads such a file back and parses it.
 * Neither uses the AES pair, so these files hold plain JSON text. Failures travel back in the
 * returned status or result.
 */
#include "crosspromo/CrossIOHelper.h"

#include "engine/platform/Aes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

using engine::Files;

bool CrossIOHelper::IsFileExists(const std::string& fileName) { return Files::IsFile(fileName); }

bool CrossIOHelper::IsDirectoryExists(const std::string& fileName) { return Files::IsDirectory(fileName); }

engine::Status CrossIOHelper::CreateFile(const std::string& fileName, std::string_view content) {
  return Files::WriteAtomic(fileName, content);
}

engine::Status CrossIOHelper::CreateDirectory(const std::string& fileName) {
  return Files::CreateDirectories(fileName);
}

engine::Status CrossIOHelper::SetData(const std::string& fileName, const nlohmann::ordered_json& pObject) {
  return CreateFile(fileName, SerializeObject(pObject));
}

// Callers check twice: the result tells whether reading worked, and the optional inside it whether
// there was anything to read. A missing file is therefore a success without a value.
engine::Result<std::optional<nlohmann::json>> CrossIOHelper::GetData(const std::string& fileName) {
  using R = engine::Result<std::optional<nlohmann::json>>;
  if (!Files::Exists(fileName)) return std::optional<nlohmann::json>();
  auto text = Files::ReadAll(fileName);
  if (!text) return R::Failure(text.error());
  if (text->empty()) return std::optional<nlohmann::json>();
  auto json = DeserializeObject(*text);
  if (!json) return R::Failure(json.error());
  return std::optional<nlohmann::json>(std::move(*json));
}

// ordered_json keeps its keys in insertion order, so the text lists them as the caller added them.
std::string CrossIOHelper::SerializeObject(const nlohmann::ordered_json& pObject) {
  return engine::Json::Dump(pObject);
}

engine::Result<nlohmann::json> CrossIOHelper::DeserializeObject(std::string_view text) {
  return engine::Json::Parse(text);
}

engine::Result<std::string> CrossIOHelper::RijndaelEncrypt(std::string_view pString, std::string_view pKey) {
  return engine::Aes::EncryptToBase64(pString, pKey);
}

engine::Result<std::string> CrossIOHelper::RijndaelDecrypt(std::string_view pString, std::string_view pKey) {
  return engine::Aes::DecryptFromBase64(pString, pKey);
}
