#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/MonoBehaviour.h"
#include "engine/platform/Texture2D.h"
#include "engine/platform/VideoDecoder.h"

namespace engine {

// Plays a video file into a texture. A worker thread decodes a few frames ahead; Update hands
// them over on the main thread at the video's own rate, in game time. At the end of the video
// loopPointReached is called; a looping player goes on from the start, another one stops on
// its last frame. When decoding falls behind, the clock waits for the next frame rather than
// skipping frames.
class VideoPlayer final : public MonoBehaviour {
 public:
  ~VideoPlayer() override;

  void Reflect(Reflector& r) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts or resumes playback; a changed url starts the new file from its beginning.
  void Play();
  void Pause();
  // Stops, rewinds and lets the decoder go.
  void Stop();

  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  [[nodiscard]] bool isPrepared() const { return prepared_; }
  // Index of the frame shown, -1 before the first.
  [[nodiscard]] int64_t frame() const { return frame_; }
  [[nodiscard]] uint64_t frameCount() const {
    return info_.frameCount > 0 ? static_cast<uint64_t>(info_.frameCount) : 0;
  }
  [[nodiscard]] double frameRate() const { return info_.frameRate; }
  [[nodiscard]] double length() const { return info_.duration; }
  [[nodiscard]] int width() const { return info_.width; }
  [[nodiscard]] int height() const { return info_.height; }
  // Playback position in seconds within the current pass.
  [[nodiscard]] double time() const { return time_; }
  // The current frame; null until the first frame is shown.
  [[nodiscard]] Texture2D* texture() const { return texture_.get(); }
  [[nodiscard]] const std::string& lastError() const { return lastError_; }

  std::string url;
  bool isLooping = false;
  bool playOnAwake = true;
  std::function<void(VideoPlayer&)> loopPointReached;
  std::function<void(VideoPlayer&, const std::string&)> errorReceived;

 private:
  struct DecodedFrame {
    std::string rgba;
    double seconds = 0;
    int pass = 0;  // how many times the decoder had rewound when it made this frame
  };
  // Shared with the decoding thread.
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<DecodedFrame> frames;
    bool stop = false;
    bool ended = false;  // no more frames in this pass and no rewind coming
    bool hasInfo = false;
    VideoInfo info;
    std::string error;
    double lastFrameEnd = 0;  // end of the last frame decoded, once the first pass is complete
    std::atomic<bool> looping{false};
  };
  static constexpr size_t kAhead = 4;

  void StartDecoder();
  void StopDecoder();
  static void Decode(std::shared_ptr<Shared> shared, std::string path);
  void Present(DecodedFrame& f);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  std::string openedUrl_;
  std::unique_ptr<Texture2D> texture_;
  VideoInfo info_;
  bool playing_ = false;
  bool paused_ = false;
  bool prepared_ = false;
  bool finished_ = false;  // the last pass ended; Play starts over
  int64_t frame_ = -1;
  double time_ = 0;
  int pass_ = 0;
  std::string lastError_;
};

}  // namespace engine
