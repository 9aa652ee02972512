/*
 * Declares the command line with CLI11, binds each option to a field of Options, and parses.
 * Options left out keep the defaults set in the struct. Rules on which options may go together are
 * declared before the parse, so a bad combination ends like any other bad option, with a message
 * and exit code 2.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "BuildSettings.h"

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Tarnwick, a first-person hunting and target-shooting game", "tarnwick"};
  app.set_version_flag("--version", std::string("tarnwick ") + tw::settings::kVersion);
  app.add_flag("--headless", o.headless, "No window and no sound device; a fixed 1/60 s step");
  app.add_option("--data-dir", o.dataDir, "Folder for the profile, preferences and logs");
  app.add_option("--assets", o.assetsDir, "Folder of the game's assets (found by itself otherwise)");
  app.add_option("--seed", o.seed, "Seed of every random draw (with --headless the run is reproducible)");
  app.add_option("--config", o.configFile, "Configuration text used in place of the shipped one")
      ->check(CLI::ExistingFile);
  app.add_option("--width", o.width, "Window or screenshot width in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--height", o.height, "Window or screenshot height in pixels")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  // The default of -1, meaning no limit, cannot be typed; leaving the option out is the way to get
  // it.
  app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file");
  app.add_option("--scene", o.scene, "Start in the named scene");
  app.add_option("--level", o.level, "With a battle scene (场景1 ... 场景6, 场景100, 场景101): play it as this level")
      ->check(CLI::Range(1, 100000));
  app.add_option("--deeplink", o.deeplinks, "Deliver this deep link as the deep-link plug-in would");
  app.add_option("--script", o.script, "Automation requests from this file, or - for standard input");
  app.add_option("--log-level", o.logLevel, "Lowest log level written: info, warn or error")
      ->check(CLI::IsMember({"info", "warn", "error"}));
  auto* bench = app.add_flag("--bench", o.bench, "Measure simulation and rendering speed, start-up time and memory");
  auto* record = app.add_option("--record", o.record, "Write a recording of this run (seed, input, clock readings) to this file");
  auto* replay = app.add_option("--replay", o.replay, "Play a recording back headless and check it ends in the same state")
                     ->check(CLI::ExistingFile);
  auto* autoplay = app.add_option("--autoplay", o.autoplay, "Let the bot play this many levels and report them in the data folder")
                       ->check(CLI::Range(1, 100000));
  // A bot run drives the game itself, so it takes no script, scene or level. Exclusions given by
  // name are looked up at once, so those options must already have been added above.
  autoplay->excludes(replay)->excludes(bench)->excludes("--script")->excludes("--scene")->excludes("--level");
  app.add_flag("--autoplay-unaimed", o.autoplayUnaimed,
               "The bot fires at random points instead of aiming (a level should not be won so)")
      ->needs(autoplay);
  record->excludes(replay)->excludes(bench);
  // A replay takes its seed, scene and level from the recording, where Program::PrepareReplay
  // overwrites these fields.
  replay->excludes(bench)->excludes("--script")->excludes("--scene")->excludes("--level")->excludes("--seed");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "tarnwick: " << e.what() << "\n" << "Try --help for the options.\n";
    return 2;
  }
  return std::nullopt;
}
