#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

// The settings page of the menu: music and effect volumes, sensitivity and the language, which
// switches every shown text at once.
class SettingPanel final : public engine::MonoBehaviour {
 public:
  // The profile's language number of each dropdown entry.
  static constexpr int kLanguages[8] = {1, 6, 10, 15, 22, 23, 28, 30};
  static constexpr int kEnglishEntry = 2;

  void Start() override;
  void Update() override;
  void Reflect(engine::Reflector& r) override;

  void MusicValueChanged(float value);
  void EffectValueChanged(float value);
  void SensitivityValueChanged(float value);
  void LanguageChanged(int value);
  // The dropdown entry of a language number; English for a number without an entry.
  [[nodiscard]] static int EntryOfLanguage(int language);
  // Sets every localised text below "DontDestroy" again, inactive ones too.
  static void RefreshAllTexts();

  engine::Handle<engine::Slider> musicSlider;
  engine::Handle<engine::Slider> effectSlider;
  engine::Handle<engine::Slider> sensitivitySlider;
  engine::Handle<engine::Slider> ResolutionSlider;
  engine::Handle<engine::GameObject> btn_Restore;
  engine::Handle<engine::Dropdown> dropdown_Language;
  float LastAudioValue = 0;
};
