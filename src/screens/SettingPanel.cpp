/*
 * Binds the settings widgets to the profile. Start shows the stored values and then adds listeners
 * that write each change straight back to SaveData. Music takes two paths: its listener only
 * stores the number, while Update polls the slider and passes a changed value to the AudioManager.
 * A language change is stored and then redraws the localised texts.
 */
#include "screens/SettingPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "profile/SaveData.h"
#include "services/AudioManager.h"
#include "ui/mTextAdd.h"

void SettingPanel::Reflect(engine::Reflector& r) {
  r.Field("musicSlider", musicSlider);
  r.Field("effectSlider", effectSlider);
  r.Field("sensitivitySlider", sensitivitySlider);
  r.Field("ResolutionSlider", ResolutionSlider);
  r.Field("btn_Restore", btn_Restore);
  r.Field("dropdown_Language", dropdown_Language);
  // Whatever reflection sets here is replaced at the end of Start.
  r.Field("LastAudioValue", LastAudioValue);
}

// Linear search of kLanguages: language 15 gives entry 3, while 7 is not in the table and gives
// entry 2.
int SettingPanel::EntryOfLanguage(int language) {
  for (int i = 0; i < 8; ++i) {
    if (kLanguages[i] == language) return i;
  }
  return kEnglishEntry;
}

void SettingPanel::Start() {
  SaveData& profile = SaveData::Instance();
  // The listeners hold a handle and check it on each call, so they do not rely on the panel still
  // existing.
  const engine::Handle<SettingPanel> self(this);
  if (engine::Slider* s = musicSlider.Get()) {
    // Filled in silently, before the listener is added, so showing the stored value does not count
    // as a change by the player.
    s->SetValueWithoutNotify(std::clamp(profile.BgmVolume, 0.0f, 1.0f));
    s->onValueChanged.AddListener([self](float v) {
      if (SettingPanel* p = self.Get()) p->MusicValueChanged(v);
    });
  }
  if (engine::Slider* s = effectSlider.Get()) {
    s->SetValueWithoutNotify(std::clamp(profile.EffectVolume, 0.0f, 1.0f));
    s->onValueChanged.AddListener([self](float v) {
      if (SettingPanel* p = self.Get()) p->EffectValueChanged(v);
    });
  }
  if (engine::Slider* s = sensitivitySlider.Get()) {
    s->SetValueWithoutNotify(profile.SensitivityVolume);
    s->onValueChanged.AddListener([self](float v) {
      if (SettingPanel* p = self.Get()) p->SensitivityValueChanged(v);
    });
  }
  if (engine::Dropdown* d = dropdown_Language.Get()) {
    d->SetValueWithoutNotify(EntryOfLanguage(profile.language));
    d->onValueChanged.AddListener([self](int v) {
      if (SettingPanel* p = self.Get()) p->LanguageChanged(v);
    });
  }
  // Taken from the slider after it was filled, so the first Update sees no difference and leaves
  // the volume alone.
  LastAudioValue = musicSlider.Get() ? musicSlider.Get()->value() : profile.BgmVolume;
}

void SettingPanel::Update() {
  engine::Slider* s = musicSlider.Get();
  if (!s || s->value() == LastAudioValue) return;
  LastAudioValue = s->value();
  if (AudioManager* audio = AudioManager::Instance()) audio->ChangeBgmVolume(LastAudioValue);
}

void SettingPanel::MusicValueChanged(float value) { SaveData::Instance().BgmVolume = value; }
void SettingPanel::EffectValueChanged(float value) { SaveData::Instance().EffectVolume = value; }
void SettingPanel::SensitivityValueChanged(float value) { SaveData::Instance().SensitivityVolume = value; }

void SettingPanel::LanguageChanged(int value) {
  // The dropdown index goes straight into kLanguages, so anything outside 0 to 7 must stop here.
  if (value < 0 || value >= 8) return;
  SaveData::Instance().language = kLanguages[value];
  RefreshAllTexts();
}

void SettingPanel::RefreshAllTexts() {
  engine::GameObject* root = engine::GameObject::Find("DontDestroy");
  if (!root) return;
  for (mTextAdd* text : root->GetComponentsInChildren<mTextAdd>(true)) text->SetValue();
}
