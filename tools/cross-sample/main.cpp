// tarnwick-cross-sample: makes promotional material of made-up games and serves it, with the
// game list, on 127.0.0.1 so the game's cross-promotion client can download it and the
// promotion panel can be seen playing.
//
//   tarnwick-cross-sample make DIR
//   tarnwick-cross-sample serve [--port N] [--games N] [--config-out FILE] [--data-dir DIR]
//                               [--port-file FILE] [--click-log FILE]

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "CrossSample.h"
#include "CrossSampleServer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::atomic<bool> stop{false};

// Only sets the flag; the serve loop sees it and returns from main, so the destructors stop the
// server and remove the temporary folder.
void OnSignal(int) { stop = true; }

std::string WorkDir() {
  std::string pattern = (fs::temp_directory_path() / "tw-cross-sample-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards. An
  // empty result means failure.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

// Both zips of a game, from `material` when it holds them, else made now.
bool Material(const cross_sample::Game& g, const std::string& material, const std::string& work,
              std::string& video, std::string& frames) {
  std::string error;
  if (!material.empty()) {
    video = cross_sample::ReadFile((fs::path(material) / (g.slug + ".video.zip")).string());
    frames = cross_sample::ReadFile((fs::path(material) / (g.slug + ".gif.zip")).string());
  }
  // Each zip falls back on its own: a folder with just the video zip still gets its frame zip made
  // here. An empty string counts as missing.
  if (video.empty()) video = cross_sample::VideoZip(g, work, &error);
  if (frames.empty()) frames = cross_sample::FrameZip(g, work, &error);
  if (video.empty() || frames.empty()) {
    std::cerr << "tarnwick-cross-sample: " << g.name << ": " << error << "\n";
    return false;
  }
  return true;
}

// Returns the id kept in the data folder, or makes and stores one, so repeated runs name the same
// device. Empty means a new id could not be written.
std::string DeviceId(const std::string& dataDir) {
  const fs::path file = fs::path(dataDir) / "device-id";
  std::string id = cross_sample::ReadFile(file.string());
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  // Line ends are stripped first, because the file is written with a newline that is not part of
  // the id; a file of nothing but line ends gets a new id.
  if (!id.empty()) return id;
  std::random_device rd;
  const char* hex = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  fs::create_directories(dataDir);
  if (!cross_sample::WriteFile(file.string(), id + "\n")) return {};
  return id;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Promotional material of made-up games, and a loopback server for it"};
  // Exactly one subcommand must be given, so once `make` is ruled out below, the rest of main can
  // assume `serve`.
  app.require_subcommand(1);

  std::string makeDir;
  auto* make = app.add_subcommand("make", "write each game's video zip and frame zip into a folder");
  make->add_option("DIR", makeDir, "the folder")->required();

  int port = 0;
  int games = 5;
  std::string material, configOut, dataDir, portFile, clickLog;
  auto* serve = app.add_subcommand("serve", "serve the game list, the zips and click reports on 127.0.0.1");
  serve->add_option("--port", port, "port (0: a free one)")->check(CLI::Range(0, 65535));
  serve->add_option("--games", games, "how many games the list names")->check(CLI::Range(1, 5));
  serve->add_option("--material", material, "a folder written by make (else the material is made now)");
  serve->add_option("--config-out", configOut,
                    "write a game configuration naming this server, with an ad network that never fills");
  serve->add_option("--data-dir", dataDir,
                    "with --config-out: the game's data folder, whose device becomes a test "
                    "device (so its developer menu can ask for an interstitial)");
  serve->add_option("--port-file", portFile, "write the port here once listening");
  serve->add_option("--click-log", clickLog, "append each click report as a JSON line");
  // Returns from main on --help or a bad argument, before any folder is made or port taken.
  CLI11_PARSE(app, argc, argv);

  const std::string work = WorkDir();
  if (work.empty()) {
    std::cerr << "tarnwick-cross-sample: cannot make a temporary folder\n";
    return 1;
  }
  // Removes the temporary folder on every return from here on, early failures included. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{work};

  if (*make) {
    fs::create_directories(makeDir);
    for (const auto& g : cross_sample::Games()) {
      std::string video, frames;
      // The empty material folder forces both zips to be made anew.
      if (!Material(g, {}, work, video, frames)) return 1;
      if (!cross_sample::WriteFile((fs::path(makeDir) / (g.slug + ".video.zip")).string(), video) ||
          !cross_sample::WriteFile((fs::path(makeDir) / (g.slug + ".gif.zip")).string(), frames)) {
        std::cerr << "tarnwick-cross-sample: cannot write into " << makeDir << "\n";
        return 1;
      }
      std::cout << g.slug << ".video.zip " << video.size() << " bytes, " << g.slug << ".gif.zip "
                << frames.size() << " bytes\n";
    }
    return 0;
  }

  // Bound before the list is built, because the list and the configuration carry URLs with the
  // real port, which for --port 0 is known only now.
  cross_sample::Server server(port);
  if (server.port() <= 0) {
    std::cerr << "tarnwick-cross-sample: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  // Needs Games() to hold at least `games` entries; the option's range check keeps the number
  // between 1 and 5.
  std::vector<cross_sample::Game> listed(cross_sample::Games().begin(),
                                         cross_sample::Games().begin() + games);
  for (const auto& g : listed) {
    std::string video, frames;
    if (!Material(g, material, work, video, frames)) return 1;
    server.SetFile(g.slug + ".video.zip", std::move(video));
    server.SetFile(g.slug + ".gif.zip", std::move(frames));
  }
  server.SetList(server.ListOf(listed).dump());

  if (!configOut.empty()) {
    // Nested braces of key and value pairs become JSON objects, so "max" is an object inside
    // "libs". With --port 0 the URL fits this run only, as the next one may get another port.
    json config = {{"game_name", "Tarnwick"},
                   {"cross_promotion_url", server.Base()},
                   {"libs",
                    {{"max",
                      {{"sdk_key", "cross-sample-sdk-key"},
                       {"interstitial_ad_unit_id", "iv-cross-sample"},
                       {"rewarded_ad_unit_id", "rv-cross-sample"},
                       {"max_banner_ad_unit_id", "banner-cross-sample"},
                       {"max_mrec_ad_unit_id", "mrec-cross-sample"},
                       {"sim_fill_rate", 0},
                       {"sim_load_seconds", 0.5},
                       {"sim_init_seconds", 0.2}}}}}};
    if (!dataDir.empty()) {
      const std::string id = DeviceId(dataDir);
      if (id.empty()) {
        std::cerr << "tarnwick-cross-sample: cannot write the device id into " << dataDir << "\n";
        return 1;
      }
      // The braces make a JSON array with one string, not a plain string.
      config["device_list"] = {id};
    }
    if (!cross_sample::WriteFile(configOut, config.dump(2) + "\n")) {
      std::cerr << "tarnwick-cross-sample: cannot write " << configOut << "\n";
      return 1;
    }
  }
  if (!portFile.empty()) {
    // Written under another name and then renamed, so a script waiting for the port file never
    // reads it half written. It comes after the files, list and configuration, so all of them are
    // ready when it appears.
    const std::string tmp = portFile + ".tmp";
    if (!cross_sample::WriteFile(tmp, std::to_string(server.port()) + "\n")) return 1;
    fs::rename(tmp, portFile);
  }
  std::cout << "Cross-promotion sample server on " << server.Base() << " with " << listed.size()
            << " games; Ctrl-C ends it." << std::endl;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  size_t reported = 0;
  while (!stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Returns every click since the start, and `reported` counts those already printed. With 2
    // reported and 5 in the log, the loop prints indexes 2, 3 and 4. This relies on the server's
    // log only growing.
    const auto clicks = server.Requests("/adjust/onelink_click");
    for (; reported < clicks.size(); ++reported) {
      json line = {{"target", clicks[reported].target}};
      // Parameters become top-level keys of the line, so a name that occurs twice keeps its last
      // value.
      for (const auto& [k, v] : clicks[reported].query) line[k] = v;
      std::cout << "click " << line.dump() << std::endl;
      // Opened and closed for each click, so a line is in the file as soon as it is reported and
      // earlier content is kept.
      if (!clickLog.empty()) std::ofstream(clickLog, std::ios::app) << line.dump() << "\n";
    }
  }
  return 0;
}
