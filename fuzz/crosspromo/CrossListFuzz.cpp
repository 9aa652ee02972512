// The cross-promotion endpoint's game list and the progress record read back from disk: both
// come from outside. Whatever parses must survive a save and a reload unchanged, and every game
// name must come out as one safe file-name component or be refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "crosspromo/CrossPackageNeed.h"
#include "crosspromo/CrossSaveData.h"
#include "engine/platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto info = UrlInfo::Parse(text);
  if (info) {
    for (const auto& need : info->data) {
      const std::string safe = CrossSafeGameName(need.game_name);
      if (!safe.empty() && !CrossIsSafeComponent(safe)) std::abort();
      if (safe.find_first_of("/\\:") != std::string::npos) std::abort();
      (void)CrossIsHttpUrl(need.download_url);
    }
  }
  auto json = engine::Json::Parse(text);
  if (json) {
    const CrossSaveData record = CrossSaveData::FromJson(*json);
    if (record.ZipVideoUnpackNum > record.DownLoadVideo || record.ZipGifUnpackNum > record.DownLoadGif)
      std::abort();
    auto again = engine::Json::Parse(engine::Json::Dump(record.ToJson()));
    if (!again) std::abort();
    const CrossSaveData back = CrossSaveData::FromJson(*again);
    if (back.packageNeeds != record.packageNeeds || back.DownLoadVideo != record.DownLoadVideo ||
        back.ZipGifUnpackNum != record.ZipGifUnpackNum || back.SkippedVideo != record.SkippedVideo)
      std::abort();
  }
  return 0;
}
