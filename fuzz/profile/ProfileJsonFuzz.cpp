// The decrypted text of a save file, read as a profile. Whatever it holds, reading must not
// crash, and a profile that was read must store and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "profile/IOHelper.h"
#include "profile/SaveData.h"
#include "profile/SaveData2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto profile = IOHelper::DeserializeObject<SaveData>(text);
  if (!profile) return 0;
  const std::string stored = IOHelper::SerializeObject(*profile);
  auto again = IOHelper::DeserializeObject<SaveData>(stored);
  if (!again) std::abort();
  if (IOHelper::SerializeObject(*again) != stored) std::abort();
  return 0;
}
