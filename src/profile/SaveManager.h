#pragma once
#include "engine/core/MonoBehaviour.h"

// Keeps the profile on the device: makes sure the save file exists when the game starts, and
// writes the profile back on every focus change and when the application quits. It must be
// created before anything first reads SaveData::Instance().
class SaveManager final : public engine::MonoBehaviour {
 public:
  // The creation step: kept across scene loads; the save folder is created and cleared of the
  // temporary files of interrupted writes (here and in the data folder above it), a first launch
  // writes a new profile (which becomes the current one; a profile already in memory is written
  // instead), and the data manager is told to read the player's language from the profile.
  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

  // Writes SaveData::Instance() to the save file, unless donsave is set. Nothing is written over
  // a stored file the profile could not read, and a file whose damaged fields were repaired on
  // reading is first copied beside it (SaveData::PrepareStoredFileForSave). A failed write is
  // logged and leaves the previous file as it was; false then, and when nothing was written.
  static bool Save();

  // Set by the developer panel before it deletes the save file and quits, so that the quit
  // does not write it back.
  static inline bool donsave = false;
};
