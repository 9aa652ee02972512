/*
 * Builds the save folder and file paths from the engine's persistent data folder.
 */
#include "crosspromo/CrossGameDefines.h"

#include "engine/platform/Application.h"

std::string CrossGameDefines::SAVEDATA_DIRECTORY() {
  return engine::Application::persistentDataPath() + "/CrossData";
}

std::string CrossGameDefines::SAVEDATA_FILENAME() { return SAVEDATA_DIRECTORY() + "/CrossSave"; }
