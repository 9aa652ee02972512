#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Result.h"

namespace engine {

struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;    // frames per second
  int64_t frameCount = 0;  // from the container, or duration × rate when it does not say
  double duration = 0;     // seconds
};

// Decodes the video stream of a file into RGBA frames with FFmpeg, one frame per call. Used by
// VideoPlayer on its worker thread; one decoder belongs to one thread at a time.
class VideoDecoder final {
 public:
  enum class Step { Frame, End, Error };

  [[nodiscard]] static Result<std::unique_ptr<VideoDecoder>> Open(const std::string& path);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  [[nodiscard]] const VideoInfo& info() const { return info_; }
  // The next frame as width × height × 4 bytes, bottom row first (texture order), and its
  // presentation time in seconds from the start.
  Step Next(std::string& rgba, double& seconds, std::string& error);
  // Back to the first frame.
  bool Rewind();

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  VideoInfo info_;
};

}  // namespace engine
