#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/platform/Files.h"

// A fresh folder under the test temp dir, removed at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = engine::Files::Join(testing::TempDir(), "tw-platform-XXXXXX");
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() { (void)engine::Files::RemoveAll(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::string operator/(const std::string& name) const {
    return engine::Files::Join(path_, name);
  }

 private:
  std::string path_;
};
