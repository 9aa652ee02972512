// Linked into every test program: whatever finds the data folder by itself (HOME,
// XDG_DATA_HOME) lands in a scratch folder that is removed at the end, never in the user's home.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class ScratchHome final : public testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "tw-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", (std::filesystem::path(home_) / "xdg").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

 private:
  std::string home_;
};

[[maybe_unused]] testing::Environment* const kScratchHome = testing::AddGlobalTestEnvironment(new ScratchHome);

}  // namespace
