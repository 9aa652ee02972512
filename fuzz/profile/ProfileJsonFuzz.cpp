// The decrypted text of a save file, read as a profile. Whatever it holds, reading must not
// crash, and a profile that was read must store and read back to the same text, with nothing
// left to repair: a repaired profile never asks for another copy of itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Json.h"

#include "profile/IOHelper.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto profile = IOHelper::DeserializeObject<SaveData>(text);
  if (!profile) return 0;
  const std::string stored = IOHelper::SerializeObject(*profile);
  auto json = engine::Json::ParseOrdered(stored);
  if (!json) std::abort();
  std::vector<std::string> problems;
  auto again = SaveData::FromJson(*json, &problems);
  if (!again || !problems.empty()) std::abort();
  if (IOHelper::SerializeObject(*again) != stored) std::abort();
  return 0;
}
