#pragma once

#include "engine/ui/text/FontLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::texttest {

inline std::filesystem::path FontsFolder() {
  const char* assets = std::getenv("TW_ASSETS_DIR");
  return std::filesystem::path(assets ? assets : "assets") / "Fonts";
}

// The shipped fallback chain, loaded once for the whole test binary (loading the CJK face reads 5 MB).
inline const FontLibrary& ShippedFonts() {
  static const std::unique_ptr<FontLibrary> library = [] {
    auto lib = std::make_unique<FontLibrary>();
    const FontLoadResult result = lib->LoadFolder(FontsFolder());
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    return lib;
  }();
  return *library;
}

// A fresh folder under the test temp dir for files a test writes.
inline std::filesystem::path FreshTempFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "_" + info->name() : std::string("x");
  for (char& c : test) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("tw_text_" + std::to_string(::getpid()) + "_" + test + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace engine::texttest
