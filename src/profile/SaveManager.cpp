#include "profile/SaveManager.h"

#include "data/DataManager.h"
#include "data/GameDefines.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "profile/IOHelper.h"
#include "profile/SaveData.h"

void SaveManager::Awake() {
  engine::Object::DontDestroyOnLoad(gameObject());
  const std::string folder = GameDefines::SAVEDATA_DIRECTORY();
  if (engine::Status s = IOHelper::CreateDirectory(folder); !s) {
    engine::Log::Error("Could not create the save folder {}: {}", folder, s.error());
  }
  const std::string file = GameDefines::SAVEDATA_FILENAME();
  if (!engine::Files::Exists(file)) {
    if (engine::Status s = IOHelper::SetData(file, SaveData::GetDefaultSaveData()); !s) {
      engine::Log::Error("Could not write the new profile to {}: {}", file, s.error());
    }
  }
  DataManager::SetLanguageSource([] { return SaveData::Instance().language; });
}

void SaveManager::OnApplicationFocus(bool /*hasFocus*/) { Save(); }

void SaveManager::OnApplicationQuit() { Save(); }

bool SaveManager::Save() {
  if (donsave) return false;
  const std::string file = GameDefines::SAVEDATA_FILENAME();
  SaveData& profile = SaveData::Instance();
  if (SaveData::StoredFileProtected()) {
    engine::Log::Error("The profile was not saved: the unreadable file {} could not be moved aside", file);
    return false;
  }
  if (engine::Status s = IOHelper::SetData(file, profile); !s) {
    engine::Log::Error("Could not save the profile to {}: {}", file, s.error());
    return false;
  }
  return true;
}
