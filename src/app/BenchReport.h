#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/platform/StartupTimeline.h"

namespace bench {

// Where the memory of a run goes: what the assets hold on the CPU side (the renderer keeps a
// copy of each texture and mesh on the GPU, which for a software rasteriser is main memory too),
// next to the process's resident and peak memory.
struct MemoryBreakdown {
  size_t textureBytes = 0;
  int textures = 0;
  // The largest textures and render targets, largest first.
  struct Item {
    std::string name;
    int width = 0, height = 0;
    size_t bytes = 0;
  };
  std::vector<Item> largestTextures;
  size_t glyphAtlasBytes = 0;
  int glyphPages = 0;
  size_t meshBytes = 0;
  int meshes = 0;
  size_t navigationBytes = 0;
  size_t soundBytes = 0;
  int sounds = 0;
  int soundsLoaded = 0;
  double residentMiB = 0;
  double peakMiB = 0;

  // Resident memory by kind of mapping (/proc/self/smaps), in bytes.
  struct Resident {
    size_t rendererCode = 0;   // LLVM and Mesa: the software rasteriser and its compiler
    size_t programCode = 0;    // this program's own file
    size_t otherLibraries = 0;
    size_t heap = 0;           // the main malloc heap
    size_t anonymous = 0;      // other malloc arenas, large blocks, thread stacks, the renderer's buffers
    size_t shared = 0;         // shared memory: the window's image
    size_t other = 0;
  } resident;
  // The allocator's own view (mallinfo2): what is handed out, and what it keeps free for reuse.
  size_t mallocInUse = 0;
  size_t mallocFree = 0;
};
// Sums the resident memory of an smaps text (as /proc/<pid>/smaps gives it) by kind of mapping;
// `program` is the path of the program's own file.
[[nodiscard]] MemoryBreakdown::Resident ResidentByKind(std::string_view smaps, std::string_view program);
[[nodiscard]] MemoryBreakdown MeasureMemory();
[[nodiscard]] std::string Describe(const MemoryBreakdown& m);

// The start-up's phases, one a line: when each ended (since the process started) and how long it took.
[[nodiscard]] std::string DescribeStartup(const std::vector<engine::StartupTimeline::Mark>& marks);

// Resident and peak memory of this process in MiB (VmRSS, VmHWM); 0 when unknown.
[[nodiscard]] double ResidentMiB();
[[nodiscard]] double PeakMiB();

// Marks the phases of a frame: added after the window backend and the renderer, its hooks run
// after theirs, so the frame splits into simulation (up to the render), render submission (the
// renderer's draw calls) and the wait for the GPU (the present and finish at the end of frame).
class FrameProbe final : public engine::Subsystem {
 public:
  using Clock = std::chrono::steady_clock;
  void OnLateUpdateDone() override { simulated = Clock::now(); }
  void OnRender() override { submitted = Clock::now(); }
  void OnEndOfFrame() override { presented = Clock::now(); }

  Clock::time_point simulated;
  Clock::time_point submitted;
  Clock::time_point presented;
};

}  // namespace bench
