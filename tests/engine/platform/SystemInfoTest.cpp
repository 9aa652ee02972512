/*
 * Checks the device identifier kept in the data folder and the facts read from the machine. An
 * identifier is made on first use, stored in a file and remembered in memory; ResetForTesting
 * drops the memory, which imitates a new run. The fixture points the data path at a temporary
 * folder and restores the earlier path afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SystemInfo.h"

using engine::Application;
using engine::Files;
using engine::SystemInfo;

namespace {

// Accepts exactly 32 lowercase hex digits; uppercase ones are refused.
bool IsHexId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

class SystemInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Application::persistentDataPath();
    Application::SetPersistentDataPath(dir.path());
    // Without this an identifier remembered from earlier use could hide what the new folder holds.
    SystemInfo::ResetForTesting();
  }
  void TearDown() override {
    Application::SetPersistentDataPath(previous_);
    SystemInfo::ResetForTesting();
  }
  TempFolder dir;

 private:
  std::string previous_;
};

}  // namespace

TEST_F(SystemInfoTest, DeviceIdentifierIsMadeOnceAndKept) {
  const std::string id = SystemInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHexId(id)) << id;
  EXPECT_EQ(Files::ReadAll(dir / "device-id").value_or(""), id + "\n");
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

  // A later run reads it back.
  SystemInfo::ResetForTesting();
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

  // Another data folder is another install.
  TempFolder other;
  Application::SetPersistentDataPath(other.path());
  // No reset comes before this call: changing the data path alone must give another identifier,
  // and changing it back must give the first again.
  const std::string second = SystemInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHexId(second));
  EXPECT_NE(second, id);
  Application::SetPersistentDataPath(dir.path());
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST_F(SystemInfoTest, DamagedIdentifierFileIsReplaced) {
  ASSERT_TRUE(Files::WriteAtomic(dir / "device-id", "not an id").ok());
  const std::string id = SystemInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHexId(id));
  SystemInfo::ResetForTesting();
  // The same identifier after a reset shows that the replacement was written to the file, not just
  // held in memory.
  EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST(SystemInfo, MachineFacts) {
  long long memTotalKb = 0;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  // The first line of /proc/meminfo is the total in kB. Integer division gives whole megabytes,
  // rounded down: 8000000 kB becomes 7812.
  meminfo >> key >> memTotalKb;
  ASSERT_EQ(key, "MemTotal:");
  EXPECT_EQ(SystemInfo::systemMemorySize(), static_cast<int>(memTotalKb / 1024));
  EXPECT_GE(SystemInfo::processorCount(), 1);
  EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u) << SystemInfo::operatingSystem();
  EXPECT_FALSE(SystemInfo::deviceModel().empty());
  EXPECT_FALSE(SystemInfo::deviceName().empty());
}
