/*
 * Builds the profile path from the platform's persistent data folder.
 */
#include "data/GameDefines.h"

#include "engine/platform/Application.h"

std::string GameDefines::SAVEDATA_DIRECTORY() { return engine::Application::persistentDataPath() + "/Data"; }

std::string GameDefines::SAVEDATA_FILENAME() { return SAVEDATA_DIRECTORY() + "/Save"; }
