/*
 * Draws small scenes in memory, encodes them as PNG, and packs them into a zip either directly or
 * as an mp4 made by ffmpeg. Pictures, videos and archives are passed around as bytes in strings.
 * Video and Zip each work in a fresh folder under workDir and read their result back into memory
 * before removing it. They report failure as an empty string, with a message if the caller gave an
 * error pointer.
 */
#include "CrossSample.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

extern char** environ;

namespace cross_sample {
namespace {

struct Rgb {
  float r, g, b;
};

// Channels stay on the 0 to 255 scale: 0x3a6fa8 gives 58, 111, 168.
Rgb Unpack(uint32_t c) {
  return {static_cast<float>((c >> 16) & 0xff), static_cast<float>((c >> 8) & 0xff),
          static_cast<float>(c & 0xff)};
}

// t is not clamped; Draw keeps it between 0 and 1, so mixed colours stay between their two ends.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// One picture of the game's loop at phase t in [0, 1): a sky, rolling ground, and the hero.
std::vector<unsigned char> Draw(const Game& game, double t, int w, int h) {
  // Three bytes a pixel, top row first, with no padding between rows; Png relies on this layout.
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  const Rgb sky = Unpack(game.sky), ground = Unpack(game.ground), hero = Unpack(game.hero);
  const Rgb high = Mix(sky, Rgb{255, 255, 255}, 0.45f);
  const double tau = 6.283185307179586;
  double hx = 0.5, hy = 0.45;
  if (game.motion == 0) {
    // Crosses from 20% to 80% of the width in four hops, as the absolute value turns each half
    // wave into one. At t = 0.125 the sine is 1 and hy peaks at 0.63.
    hx = 0.2 + 0.6 * t;
    hy = 0.38 + 0.25 * std::abs(std::sin(t * tau * 2));
  } else if (game.motion == 1) {
    // The height swings twice for each sideways swing, which traces a figure of eight.
    hx = 0.5 + 0.32 * std::sin(t * tau);
    hy = 0.55 + 0.12 * std::sin(t * tau * 2);
  } else {
    hx = 0.5 + 0.28 * std::cos(t * tau);
    hy = 0.5 + 0.22 * std::sin(t * tau);
  }
  const double radius = 0.09 * std::min(w, h);
  for (int y = 0; y < h; ++y) {
    const double v = 1.0 - static_cast<double>(y) / h;  // 0 at the bottom
    for (int x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w;
      // The two waves keep this between 0.20 and 0.36, so the division by hill below cannot meet
      // zero.
      const double hill = 0.28 + 0.05 * std::sin((u + t) * tau * 1.5) + 0.03 * std::sin((u * 3 - t) * tau);
      Rgb c = v < hill ? Mix(ground, Rgb{0, 0, 0}, static_cast<float>(0.35 * (hill - v) / hill))
                       : Mix(sky, high, static_cast<float>(v));
      // Measured in pixels, so the hero stays round when width and height differ. hy counts from
      // the bottom and y from the top, hence the flip.
      const double dx = x - hx * w, dy = y - (1.0 - hy) * h;
      const double d = std::sqrt(dx * dx + dy * dy);
      // A half-white spot fills the inner 35% of the radius, and a dark rim two pixels wide lies
      // outside it. At 128 × 128 the radius is 11.52 and the spot ends near 4.
      if (d < radius)
        c = Mix(hero, Rgb{255, 255, 255}, static_cast<float>(d < radius * 0.35 ? 0.5 : 0.0));
      else if (d < radius + 2)
        c = Mix(c, Rgb{20, 20, 20}, 0.8f);
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(c.r);
      p[1] = static_cast<unsigned char>(c.g);
      p[2] = static_cast<unsigned char>(c.b);
    }
  }
  return px;
}

// Write callback for stb; context is the string that Png collects into.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string Png(const std::vector<unsigned char>& rgb, int w, int h) {
  std::string out;
  stbi_write_png_to_func(Append, &out, w, h, 3, rgb.data(), w * 3);
  return out;
}

// Returns the exit code, or -1 when the program could not be started or waited for, or did not
// exit normally. Arguments reach the program as they are, so spaces in paths need no quoting.
int Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // The argument list must end in a null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Input and output go to /dev/null, but the error stream is inherited, so ffmpeg's messages
  // still appear.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. workDir
// must already exist. An empty result means failure, and callers then read errno.
std::string TempFolder(const std::string& workDir, const std::string& stem) {
  std::string pattern = (std::filesystem::path(workDir) / (stem + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to a game stay valid.
const std::vector<Game>& Games() {
  static const std::vector<Game> games = {
      {"Marsh Lantern", "marsh-lantern", "com.example.marshlantern", 0x3a6fa8, 0x3f7d3a, 0xffd24a, 0},
      {"Copper Kite", "copper-kite", "com.example.copperkite", 0xe59a5c, 0x8a5a2b, 0xd9462f, 1},
      {"Tidepool Tactics", "tidepool-tactics", "com.example.tidepool", 0x2aa7b8, 0xd9c38a, 0xf25c8a, 2},
      {"Orchard Drift", "orchard-drift", "com.example.orcharddrift", 0x9fd3e6, 0x5c9e3f, 0xe8402a, 1},
      {"Frostline Rally", "frostline-rally", "com.example.frostline", 0x6b7fa8, 0xe8eef5, 0x2f5fd9, 0},
  };
  return games;
}

// The phase is i / count and stops short of 1: twelve frames run from 0 to 11/12.
std::vector<std::string> Frames(const Game& game, int count, int size) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.push_back(Png(Draw(game, static_cast<double>(i) / count, size, size), size, size));
  return out;
}

std::string Video(const Game& game, const std::string& workDir, std::string* error, double seconds, int width,
                  int height, int fps) {
  const std::string folder = TempFolder(workDir, "frames");
  if (folder.empty()) {
    if (error) *error = "cannot make a folder in " + workDir + ": " + std::strerror(errno);
    return {};
  }
  // At least one frame is drawn even for a tiny duration. The defaults give 2 × 15 = 30 frames,
  // spread over one pass of the phase.
  const int count = std::max(1, static_cast<int>(std::lround(seconds * fps)));
  for (int i = 0; i < count; ++i) {
    char name[32];
    // The name pattern must match the one given to ffmpeg below.
    std::snprintf(name, sizeof name, "f%04d.png", i);
    if (!WriteFile((std::filesystem::path(folder) / name).string(),
                   Png(Draw(game, static_cast<double>(i) / count, width, height), width, height))) {
      if (error) *error = "cannot write frames in " + folder;
      return {};
    }
  }
  const std::string out = (std::filesystem::path(folder) / "out.mp4").string();
  // The frame rate stands before the input because it sets how fast the pictures are read: 30
  // frames at 15 a second last 2 seconds.
  const int rc = Run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-framerate", std::to_string(fps),
                      "-i", (std::filesystem::path(folder) / "f%04d.png").string(), "-c:v", "mpeg4", "-q:v",
                      "5", "-pix_fmt", "yuv420p", out});
  std::string bytes = rc == 0 ? ReadFile(out) : std::string();
  std::error_code ec;
  // With an error code this does not throw on a failed removal, so the video already read is still
  // returned.
  std::filesystem::remove_all(folder, ec);
  if (bytes.empty() && error)
    *error = rc == -1 ? "cannot run ffmpeg" : "ffmpeg failed with " + std::to_string(rc);
  return bytes;
}

std::string Zip(const Entries& entries, const std::string& workDir, std::string* error) {
  const std::string folder = TempFolder(workDir, "zip");
  if (folder.empty()) {
    if (error) *error = "cannot make a folder in " + workDir + ": " + std::strerror(errno);
    return {};
  }
  const std::string path = (std::filesystem::path(folder) / "out.zip").string();
  int code = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  bool ok = za != nullptr;
  for (size_t i = 0; ok && i < entries.size(); ++i) {
    const auto& [name, bytes] = entries[i];
    // The last argument 0 tells libzip not to free the bytes. It does not copy them either, so
    // entries must stay alive until zip_close has read them.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    // A repeated name replaces the earlier entry. After a successful add the archive owns the
    // source, so it is freed here only when the add failed.
    ok = src && zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) >= 0;
    if (!ok && src) zip_source_free(src);
  }
  if (za) {
    if (ok) {
      // The archive is written out at this point, so errors in writing show up here and not while
      // adding.
      ok = zip_close(za) == 0;
    } else {
      zip_discard(za);
    }
  }
  std::string bytes = ok ? ReadFile(path) : std::string();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  // An empty entry list also ends here, since libzip leaves no file for an archive without
  // entries.
  if (bytes.empty() && error) *error = "cannot write the zip";
  return bytes;
}

std::string FrameZip(const Game& game, const std::string& workDir, std::string* error, int frames) {
  Entries entries;
  const auto pngs = Frames(game, frames);
  for (size_t i = 0; i < pngs.size(); ++i) {
    char name[32];
    // Two digits keep the names in frame order when sorted, up to 100 frames.
    std::snprintf(name, sizeof name, "frame_%02zu.png", i);
    entries.emplace_back(name, pngs[i]);
  }
  return Zip(entries, workDir, error);
}

std::string VideoZip(const Game& game, const std::string& workDir, std::string* error) {
  std::string video = Video(game, workDir, error);
  // Video has already set the error, so it is passed up untouched.
  if (video.empty()) return {};
  return Zip({{game.slug + ".mp4", video}}, workDir, error);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty string, just like an empty file; Video and Zip treat
// both as failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace cross_sample
