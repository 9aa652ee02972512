#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Promotional material of made-up games: animation frames drawn here, short videos encoded with
// ffmpeg from frames drawn here, and the zips the cross-promotion client downloads.
namespace cross_sample {

struct Game {
  std::string name;                        // the display title (game_name)
  std::string slug;                        // file names on the server
  std::string package;                     // store package name
  uint32_t sky = 0, ground = 0, hero = 0;  // 0xRRGGBB
  int motion = 0;                          // how the hero moves: 0 hop, 1 glide, 2 orbit
};

// Five made-up games.
[[nodiscard]] const std::vector<Game>& Games();

// `count` PNG frames of `size` × `size` pixels, one loop of the game's animation.
[[nodiscard]] std::vector<std::string> Frames(const Game& game, int count = 12, int size = 128);

// An MPEG-4 video (mp4) of the game's animation: `seconds` long at `fps`, `width` × `height`.
// Encoded by running ffmpeg (no shell) in `workDir`. Empty with `error` set when that failed.
[[nodiscard]] std::string Video(const Game& game, const std::string& workDir, std::string* error,
                                double seconds = 2, int width = 320, int height = 180, int fps = 15);

// A zip archive holding `entries` (name, bytes) in this order, stored under the names as given
// (also hostile ones such as "../x" or "/abs", for tests). Empty with `error` set on failure.
using Entries = std::vector<std::pair<std::string, std::string>>;
[[nodiscard]] std::string Zip(const Entries& entries, const std::string& workDir, std::string* error);

// The frame zip and the video zip of a game (file names "frame_NN.png", "<slug>.mp4").
[[nodiscard]] std::string FrameZip(const Game& game, const std::string& workDir, std::string* error,
                                   int frames = 12);
[[nodiscard]] std::string VideoZip(const Game& game, const std::string& workDir, std::string* error);

[[nodiscard]] bool WriteFile(const std::string& path, const std::string& bytes);
[[nodiscard]] std::string ReadFile(const std::string& path);

}  // namespace cross_sample
