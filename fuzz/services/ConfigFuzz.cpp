// The configuration text is outside input (a build's file, or one named on the command line):
// any text, clear or through the cipher, must fill the manager or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/ConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string key = ConfigManager::DefaultPassword();
  ConfigManager config;
  if (data[0] & 1) {
    // Through the cipher, so the parser behind the decryption sees arbitrary documents too.
    auto encrypted = ConfigManager::Encrypt(text, key);
    if (!encrypted.ok()) __builtin_trap();
    auto decrypted = ConfigManager::Decrypt(*encrypted, key);
    // Round trip holds for UTF-8 text; anything else is refused, never changed.
    if (decrypted.ok() && *decrypted != text) __builtin_trap();
    (void)config.LoadFromText(*encrypted, key);
  } else {
    (void)config.LoadFromText(text, key);
  }
  // Whatever was read must be usable by the readers.
  (void)config.adjust.events.size();
  (void)config.JsonNode.dump();
  return 0;
}
