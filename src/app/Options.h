#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's command line.
struct Options {
  bool headless = false;
  std::string dataDir;
  std::string assetsDir;
  std::optional<uint32_t> seed;
  std::string configFile;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  int frames = -1;  // stop after this many frames; -1 runs until quit
  std::string screenshot;
  std::string scene;
  std::optional<int> level;  // with a battle scene: open it as this level
  std::vector<std::string> deeplinks;
  std::string script;  // a file of requests, or "-" for standard input
  std::string logLevel = "info";
  bool bench = false;
  std::string record;  // write the run's recording here
  std::string replay;  // play this recording back headless
  int autoplay = 0;    // levels the bot plays; 0 for none
  bool autoplayUnaimed = false;  // the bot fires at random points (a balance check)
};

// Parses argv. Returns the exit code to leave with (0 for --help/--version, 2 for bad options),
// or nothing when the program should run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
