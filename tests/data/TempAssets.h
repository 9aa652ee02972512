/*
 * Points the engine's assets root at a new temporary folder, so that code under test reads the
 * tables a test writes there.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"

// A fresh assets folder for one test; the previous assets root comes back at the end.
class TempAssets {
 public:
  TempAssets() : previous_(engine::Resources::assetsRoot()) {
    std::string pattern = testing::TempDir() + "tw_data_XXXXXX";
    // mkdtemp returns null on failure, which leaves root_ empty; the destructor then deletes
    // nothing.
    if (char* made = mkdtemp(pattern.data())) root_ = made;
    EXPECT_FALSE(root_.empty()) << "cannot make a temporary folder";
    std::filesystem::create_directories(root_ + "/Datas");
    engine::Resources::SetAssetsRoot(root_);
  }
  ~TempAssets() {
    engine::Resources::SetAssetsRoot(previous_);
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the same folder and set the root back a second time.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes assets/Datas/<name>.csv.
  void Table(const std::string& name, const std::string& text) const {
    // Opening truncates, so writing a name again replaces the table.
    std::ofstream out(root_ + "/Datas/" + name + ".csv", std::ios::binary);
    out << text;
  }
  [[nodiscard]] const std::string& root() const { return root_; }

 private:
  std::string previous_;
  std::string root_;
};
