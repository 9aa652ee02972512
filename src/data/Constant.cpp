/*
 * Forwards the platform's persistent data path as the save folder.
 */
#include "data/Constant.h"

#include "engine/platform/Application.h"

std::string Constant::SavePaht() { return engine::Application::persistentDataPath(); }
