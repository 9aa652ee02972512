// The two stored records of the attribution manager: any text must parse or be refused without
// a crash, and what parses must write back to a text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "sdk/ZFatId.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  Zelk::ZFatId id;
  if (id.UpdateFromJson(text)) {
    const std::string written = id.ToJson();
    Zelk::ZFatId again;
    if (!again.UpdateFromJson(written) || again.ToJson() != written) std::abort();
    for (const auto& each : id.GetIdList()) {
      if (each.ID.empty()) std::abort();  // empty identifiers are never kept
    }
  }

  if (auto attr = Zelk::ZAttributionData::FromJson(text)) {
    auto back = Zelk::ZAttributionData::FromJson(attr->ToJson());
    if (!back || back->network != attr->network) std::abort();
  }
  return 0;
}
