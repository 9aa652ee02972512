// ./play from another folder: the paths a user gives are the user's. The build steps are
// replaced by ones that do nothing, and the built game by the one these tests run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "e2e/GameProcess.h"

namespace fs = std::filesystem;

namespace {

void WriteScript(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

TEST(PlayScriptTest, RelativePathsResolveAgainstTheCallersFolder) {
  TempDir scratch;
  const fs::path repo = fs::path(scratch.path()) / "repo";
  const fs::path tools = fs::path(scratch.path()) / "tools";
  const fs::path user = fs::path(scratch.path()) / "user";
  fs::create_directories(repo / "scripts");
  fs::create_directories(repo / "build/default/src/app");
  fs::create_directories(tools);
  fs::create_directories(user);
  fs::copy_file(fs::path(TW_SOURCE_ROOT) / "play", repo / "play");
  WriteScript(repo / "scripts/install-deps", "#!/bin/sh\necho installing\n");
  WriteScript(tools / "cmake", "#!/bin/sh\necho building\n");
  fs::create_symlink(GameProcess::Binary(), repo / "build/default/src/app/tarnwick");
  std::ofstream(user / "requests.jsonl") << R"({"id":1,"cmd":"step","args":{"frames":2}})" "\n";

  const std::string command = "cd '" + user.string() + "' && PATH='" + tools.string() + "':\"$PATH\" '" +
                              (repo / "play").string() +
                              "' --headless --data-dir data --script requests.jsonl --screenshot shot.png 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string stdoutText;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof chunk, out)) stdoutText.append(chunk, n);
  const int status = pclose(out);
  EXPECT_EQ(status, 0) << stdoutText;

  EXPECT_TRUE(fs::exists(user / "data/logs/tarnwick.log")) << "--data-dir is the caller's";
  EXPECT_TRUE(fs::exists(user / "shot.png")) << "--screenshot is the caller's";
  EXPECT_FALSE(fs::exists(repo / "data"));
  // Standard output holds the replies only: the set-up's chatter goes to standard error.
  ASSERT_FALSE(stdoutText.empty()) << "--script is the caller's";
  auto reply = nlohmann::json::parse(stdoutText.substr(0, stdoutText.find('\n')), nullptr, false);
  ASSERT_FALSE(reply.is_discarded()) << stdoutText;
  EXPECT_EQ(reply["id"], 1);
  EXPECT_TRUE(reply["ok"].get<bool>());
}

}  // namespace
