#include "crosspromo/CrossSaveManager.h"

#include "crosspromo/CrossGameDefines.h"
#include "crosspromo/CrossIOHelper.h"
#include "crosspromo/CrossSaveData.h"

void CrossSaveManager::Awake() {
  (void)CrossIOHelper::CreateDirectory(CrossGameDefines::SAVEDATA_DIRECTORY());
  // Reading the record first moves an unreadable file aside, so the default never buries it.
  CrossSaveData& record = CrossSaveData::Instance();
  if (!CrossIOHelper::IsFileExists(CrossGameDefines::SAVEDATA_FILENAME())) record.Save();
}

void CrossSaveManager::OnApplicationPause(bool /*paused*/) { Save(); }

void CrossSaveManager::OnApplicationQuit() { Save(); }

void CrossSaveManager::Save() { CrossSaveData::Instance().Save(); }
