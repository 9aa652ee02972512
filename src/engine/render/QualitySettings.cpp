/*
 * Keeps the shared quality level within the range set by the list of level names.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> kNames = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return kNames;
}

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  // Six names allow 0 to 5, so IncreaseLevel at 5 asks for 6 and stays at 5.
  level_ = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

void QualitySettings::IncreaseLevel() { SetQualityLevel(level_ + 1); }
void QualitySettings::DecreaseLevel() { SetQualityLevel(level_ - 1); }

void QualitySettings::ResetForTesting() {
  level_ = 3;
  lowQuality_ = false;
}

}  // namespace engine
