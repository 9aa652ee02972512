/*
 * Masks a secret for logging: a 12-character one shows its first 4 characters, an 8-character one
 * 2, a 5-character one only its length.
 */
#include "sdk/ZText.h"

namespace Zelk {

std::string MaskSecret(std::string_view secret) {
  if (secret.empty()) return "(none)";
  const size_t shown = secret.size() >= 12 ? 4 : (secret.size() >= 6 ? 2 : 0);
  return std::string(secret.substr(0, shown)) + "…(" + std::to_string(secret.size()) + " characters)";
}

}  // namespace Zelk
