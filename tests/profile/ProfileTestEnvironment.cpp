#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace {

// Whatever resolves the data folder by itself lands in a scratch folder, never in the user's home.
class ProfileTestEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = engine::Files::Join(testing::TempDir(), "tw-profile-home-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", engine::Files::Join(home_, "xdg").c_str(), 1);
    engine::Application::SetPersistentDataPath(engine::Files::Join(home_, "data"));
  }
  void TearDown() override { (void)engine::Files::RemoveAll(home_); }

 private:
  std::string home_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ProfileTestEnvironment);

}  // namespace
