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
  // Nothing writes before this point of a start, so a temporary file here is what an
  // interrupted write left behind.
  engine::Files::RemoveLeftoverTemporaries(folder);
  engine::Files::RemoveLeftoverTemporaries(engine::Files::ParentOf(folder));
  const std::string file = GameDefines::SAVEDATA_FILENAME();
  if (!engine::Files::Exists(file) && !SaveData::StoredFileProtected()) {
    // A profile already in memory (a second save manager, a file deleted behind our back) is the
    // player's: write that one, never a new one over it.
    SaveData& profile = SaveData::HasInstance() ? SaveData::Instance() : SaveData::GetDefaultSaveData();
    if (engine::Status s = IOHelper::SetData(file, profile); !s) {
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
  if (engine::Status ready = SaveData::PrepareStoredFileForSave(); !ready) {
    engine::Log::Error("The profile was not saved to {}: {}", file, ready.error());
    return false;
  }
  if (engine::Status s = IOHelper::SetData(file, profile); !s) {
    engine::Log::Error("Could not save the profile to {}: {}", file, s.error());
    return false;
  }
  return true;
}
