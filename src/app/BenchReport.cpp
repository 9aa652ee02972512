/*
 * Measures how much memory the process uses and turns that, and the start-up timings, into text
 * for people. MeasureMemory takes two separate views: sizes computed from the engine's live
 * objects, and what the kernel and malloc report for the process. Describe prints both from the
 * filled breakdown and measures nothing itself. The computed sizes come from dimensions and
 * element counts, so the two views need not add up. The figures rest on Linux's /proc and glibc's
 * mallinfo2.
 */
#include "app/BenchReport.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace bench {
namespace {

// The colon is part of the prefix, so a longer field name that starts the same way cannot match.
// The kernel gives the value in kB and atof stops at the unit: "VmRSS:  204800 kB" gives 200.0. A
// missing file or field gives 0.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  }
  return 0;
}

// Counts elements by size(), so spare capacity in the arrays is left out.
size_t MeshBytes(const engine::Mesh& m) {
  size_t bytes = m.vertices().size() * sizeof(engine::Vector3) +
                 m.normals().size() * sizeof(engine::Vector3) + m.colors().size() * sizeof(engine::Color) +
                 m.uv().size() * sizeof(engine::Vector2);
  for (int s = 0; s < m.subMeshCount(); ++s) bytes += m.GetTriangles(s).size() * sizeof(int);
  return bytes;
}

// Switches unit at exactly 1 MiB: 1536 bytes print as "1.5 KiB", 1048576 as "1.0 MiB".
std::string MiB(size_t bytes) {
  if (bytes < 1024 * 1024) return fmt::format("{:.1f} KiB", static_cast<double>(bytes) / 1024.0);
  return fmt::format("{:.1f} MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

}  // namespace

// Expects the marks in time order, since each phase's own time is the difference from the mark
// before. Marks at 0.12 s and 0.20 s print 120.0 (+120.0) and 200.0 (+80.0).
std::string DescribeStartup(const std::vector<engine::StartupTimeline::Mark>& marks) {
  std::string out = "start-up phases (ms since the process started, and the phase's own):\n";
  double previous = 0;
  for (const auto& m : marks) {
    out += fmt::format("  {:<34} {:>7.1f}  (+{:.1f})\n", m.phase, m.atSeconds * 1000, (m.atSeconds - previous) * 1000);
    previous = m.atSeconds;
  }
  return out;
}

MemoryBreakdown::Resident ResidentByKind(std::string_view smaps, std::string_view program) {
  MemoryBreakdown::Resident r;
  // Carries the current mapping's kind from its header to the Rss line that follows; an Rss line
  // before any header would go to other.
  size_t* kind = &r.other;
  std::istringstream in{std::string(smaps)};
  std::string line;
  while (std::getline(in, line)) {
    // A mapping's header: "start-end perms offset dev inode [path]"; its fields follow as "Name: value kB".
    const size_t dash = line.find('-');
    const size_t space = line.find(' ');
    // In a header the first dash sits inside the address range, before the first space, and no
    // colon comes before that space. A field line such as "Rss:   12 kB" has its colon first, so
    // it fails the test.
    if (dash != std::string::npos && space != std::string::npos && dash < space && line.find(':') > space) {
      std::istringstream header(line);
      std::string range, perms, offset, dev, inode, path;
      header >> range >> perms >> offset >> dev >> inode;
      // Takes the rest of the line, so a path with spaces stays whole; an anonymous mapping leaves
      // it empty.
      std::getline(header >> std::ws, path);
      if (path.empty()) {
        kind = &r.anonymous;
      } else if (path == "[heap]") {
        kind = &r.heap;
      } else if (path == "[stack]") {
        kind = &r.anonymous;
      } else if (path.rfind("/SYSV", 0) == 0 || path.rfind("/dev/shm/", 0) == 0 || path.rfind("/memfd:", 0) == 0) {
        // These paths also start with a slash, so they must be tested before the general file case
        // below.
        kind = &r.shared;
      } else if (path == program) {
        kind = &r.programCode;
      } else if (path.find("libLLVM") != std::string::npos || path.find("/dri/") != std::string::npos ||
                 path.find("libgallium") != std::string::npos || path.find("libglapi") != std::string::npos ||
                 path.find("mesa") != std::string::npos) {
        kind = &r.rendererCode;
      } else if (path[0] == '/') {
        // Takes every remaining mapped file, data files as well as libraries.
        kind = &r.otherLibraries;
      } else {
        kind = &r.other;
      }
      continue;
    }
    // The value is in kB: "Rss:  12 kB" adds 12288 bytes to the current kind.
    if (line.rfind("Rss:", 0) == 0) *kind += static_cast<size_t>(std::atoll(line.c_str() + 4)) * 1024;
  }
  return r;
}

double ResidentMiB() { return StatusMiB("VmRSS"); }
// VmHWM is the kernel's high-water mark of resident memory, so it can stay above ResidentMiB after
// memory is given back.
double PeakMiB() { return StatusMiB("VmHWM"); }

MemoryBreakdown MeasureMemory() {
  MemoryBreakdown m;
  engine::Object::ForEachLiveObject([&](engine::Object& o) {
    if (auto* t = dynamic_cast<engine::Texture2D*>(&o)) {
      // A picture not drawn yet holds no pixels.
      const size_t bytes =
          t->pixelsPending() ? 0 : static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4;
      // Four bytes a pixel, so 1024x1024 counts as 4 MiB. A pending texture still adds to the
      // count and the list, with zero bytes.
      m.textureBytes += bytes;
      ++m.textures;
      m.largestTextures.push_back({t->name().empty() ? "texture" : t->name(), t->width(), t->height(), bytes});
    } else if (auto* rt = dynamic_cast<engine::RenderTexture*>(&o)) {
      // Colour plus depth, as the renderer allocates them.
      const size_t bytes =
          static_cast<size_t>(rt->width()) * static_cast<size_t>(rt->height()) * (rt->depth() > 0 ? 8 : 4);
      m.textureBytes += bytes;
      ++m.textures;
      m.largestTextures.push_back({"render target " + rt->name(), rt->width(), rt->height(), bytes});
    } else if (auto* mesh = dynamic_cast<engine::Mesh*>(&o)) {
      m.meshBytes += MeshBytes(*mesh);
      ++m.meshes;
    } else if (auto* clip = dynamic_cast<engine::AudioClip*>(&o)) {
      // Asking for the samples would read them: count only those already in memory.
      if (clip->samplesLoaded()) {
        m.soundBytes += clip->data().size() * sizeof(int16_t);
        ++m.soundsLoaded;
      }
      ++m.sounds;
    }
  });
  std::sort(m.largestTextures.begin(), m.largestTextures.end(),
            [](const MemoryBreakdown::Item& a, const MemoryBreakdown::Item& b) { return a.bytes > b.bytes; });
  // The size check matters: resize alone would pad a shorter list with empty items.
  if (m.largestTextures.size() > 5) m.largestTextures.resize(5);
  engine::GlyphAtlas& atlas = engine::UiFonts::Shared().atlas();
  for (size_t i = 0; i < atlas.pageCount(); ++i) m.glyphAtlasBytes += atlas.page(i).pixels.size();
  m.glyphPages = static_cast<int>(atlas.pageCount());
  if (const auto& nav = engine::NavMeshWorld::Get().navMesh()) m.navigationBytes = nav->dataBytes();
  m.residentMiB = ResidentMiB();
  m.peakMiB = PeakMiB();
  {
    std::ifstream smaps("/proc/self/smaps");
    std::stringstream text;
    text << smaps.rdbuf();
    std::error_code ec;
    // With the error code a failed read_symlink gives an empty path instead of throwing; the
    // program's own mappings then count as other libraries.
    m.resident = ResidentByKind(text.str(), std::filesystem::read_symlink("/proc/self/exe", ec).string());
  }
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps on their own are in hblkhd, not in uordblks, so both are needed.
  m.mallocInUse = info.uordblks + info.hblkhd;
  m.mallocFree = info.fordblks;
  return m;
}

std::string Describe(const MemoryBreakdown& m) {
  const size_t known = m.textureBytes + m.glyphAtlasBytes + m.meshBytes + m.navigationBytes + m.soundBytes;
  std::string out;
  out += fmt::format("peak memory: {:.1f} MiB (resident now {:.1f} MiB)\n", m.peakMiB, m.residentMiB);
  out += fmt::format("  textures:        {:>10} ({} textures and render targets)\n", MiB(m.textureBytes),
                     m.textures);
  for (const auto& t : m.largestTextures) {
    out += fmt::format("    {:>10}  {}x{} {}\n", MiB(t.bytes), t.width, t.height, t.name);
  }
  out += fmt::format("  glyph atlases:   {:>10} ({} pages)\n", MiB(m.glyphAtlasBytes), m.glyphPages);
  out += fmt::format("  meshes:          {:>10} ({} meshes)\n", MiB(m.meshBytes), m.meshes);
  out += fmt::format("  navigation data: {:>10}\n", MiB(m.navigationBytes));
  out += fmt::format("  sound clips:     {:>10} ({} of {} clips in memory)\n", MiB(m.soundBytes), m.soundsLoaded,
                     m.sounds);
  // Can go negative, because the computed sizes may include pages that are not resident. With 300
  // MiB resident and 180 MiB known it prints 120.0.
  const double rest = m.residentMiB - static_cast<double>(known) / (1024.0 * 1024.0);
  out += fmt::format(
      "  the rest:        {:>6.1f} MiB (code, the renderer's copies and buffers, physics, objects)\n", rest);
  const MemoryBreakdown::Resident& r = m.resident;
  out += "resident now by kind:\n";
  out += fmt::format("  renderer's code (LLVM, Mesa):    {:>10}\n", MiB(r.rendererCode));
  out += fmt::format("  the program's code:              {:>10}\n", MiB(r.programCode));
  out += fmt::format("  other libraries:                 {:>10}\n", MiB(r.otherLibraries));
  out += fmt::format("  main heap:                       {:>10}\n", MiB(r.heap));
  out += fmt::format("  anonymous (arenas, big blocks, stacks, renderer buffers): {:>10}\n", MiB(r.anonymous));
  out += fmt::format("  shared (the window's image):     {:>10}\n", MiB(r.shared));
  if (r.other > 0) out += fmt::format("  other:                           {:>10}\n", MiB(r.other));
  out += fmt::format("  malloc: {} handed out (the assets above among it), {} free and kept\n", MiB(m.mallocInUse),
                     MiB(m.mallocFree));
  return out;
}

}  // namespace bench
