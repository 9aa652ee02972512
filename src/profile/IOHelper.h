#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/Json.h"
#include "engine/platform/Result.h"

// Objects to the save file's text and back: JSON, then AES-256-ECB with PKCS#7 under the save
// key, then Base64. A T stored this way provides `nlohmann::ordered_json ToJson() const` and
// `static engine::Result<T> FromJson(const nlohmann::ordered_json&)`.
class IOHelper final {
 public:
  // A text that holds this anywhere is taken for clear JSON and read without decryption.
  static constexpr std::string_view kClearTextMarker = "OnlineTimeLog";

  // Creates the folder (and its parents) unless it exists.
  static engine::Status CreateDirectory(const std::string& fileName);

  // Replaces `fileName` with the encrypted text of `pObject`, atomically: on any failure the
  // previous file is left as it was. The folder is created when missing.
  template <class T>
  static engine::Status SetData(const std::string& fileName, const T& pObject) {
    return WriteEncrypted(fileName, SerializeObject(pObject));
  }

  // Reads `fileName` whole. An empty file, a text that is not Base64, does not decrypt or does not
  // parse as a T is an error saying which.
  template <class T>
  [[nodiscard]] static engine::Result<T> GetData(const std::string& fileName) {
    auto json = ReadJsonText(fileName);
    if (!json) return engine::Result<T>::Failure(json.error());
    return DeserializeObject<T>(*json);
  }

  template <class T>
  [[nodiscard]] static std::string SerializeObject(const T& pObject) {
    return engine::Json::Dump(pObject.ToJson());
  }
  template <class T>
  [[nodiscard]] static engine::Result<T> DeserializeObject(std::string_view pString) {
    auto json = engine::Json::ParseOrdered(pString);
    if (!json) return engine::Result<T>::Failure("not JSON: " + json.error());
    return T::FromJson(*json);
  }

  // UTF-8 text -> AES-ECB/PKCS#7 with the UTF-8 bytes of pKey as the key -> Base64.
  [[nodiscard]] static engine::Result<std::string> RijndaelEncrypt(std::string_view pString,
                                                                   std::string_view pKey);
  // The way back. Whitespace inside the Base64 text (a line break added by an editor) is skipped.
  [[nodiscard]] static engine::Result<std::string> RijndaelDecrypt(std::string_view pString,
                                                                   std::string_view pKey);

  // The save key of this build (the TW_SAVE_KEY setting).
  [[nodiscard]] static std::string_view SaveKey();

  // Encrypts `json` and writes it to `fileName` as SetData does.
  static engine::Status WriteEncrypted(const std::string& fileName, std::string_view json);
  // The JSON text held by a save file: the text itself when it contains kClearTextMarker, else
  // its decryption. A leading UTF-8 byte-order mark is ignored. ReadJsonText fails both when the
  // file cannot be read and when what it holds does not decode; DecodeText does only the second.
  [[nodiscard]] static engine::Result<std::string> ReadJsonText(const std::string& fileName);
  [[nodiscard]] static engine::Result<std::string> DecodeText(std::string_view fileText);

  // Renames an unreadable file to "<name>.unreadable-<UTC time>" in the same folder (with "-2",
  // "-3", ... when that name is taken) and returns the new path.
  [[nodiscard]] static engine::Result<std::string> MoveAside(const std::string& fileName);
  // Writes `bytes` (what `fileName` held) to "<name>.<reason>-<UTC time>" beside it, with the
  // same "-2", "-3", ... rule, and returns that path.
  [[nodiscard]] static engine::Result<std::string> CopyAside(const std::string& fileName, std::string_view reason,
                                                             std::string_view bytes);
};
