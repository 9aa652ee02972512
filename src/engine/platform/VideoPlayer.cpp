/*
 * Plays a video by letting one worker thread decode while the main thread shows frames. Play
 * starts the worker, which fills a short queue in a mutex-guarded shared block; Update advances
 * the clock, takes the frames that are due and uploads the newest to the texture. Frames carry the
 * number of the pass they belong to, so frames of the next loop can wait in the queue while the
 * current one finishes. A worker must be stopped and joined before another starts, which Play,
 * Stop, OnDestroy and the destructor do through StopDecoder.
 */
#include "engine/platform/VideoPlayer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/time/Time.h"

namespace engine {

VideoPlayer::~VideoPlayer() { StopDecoder(); }

void VideoPlayer::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("url", url);
  r.Field("isLooping", isLooping);
  r.Field("playOnAwake", playOnAwake);
}

void VideoPlayer::Awake() {
  if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDestroy() { StopDecoder(); }

void VideoPlayer::Play() {
  if (url.empty()) {
    Log::Error("VideoPlayer: Play without a url");
    return;
  }
  // A paused player with the same url skips this block and resumes with its clock and queued
  // frames. The texture is not cleared here, so the old picture stays until the new first frame is
  // presented.
  if (!shared_ || url != openedUrl_ || finished_) {
    StopDecoder();
    time_ = 0;
    frame_ = -1;
    pass_ = 0;
    prepared_ = false;
    finished_ = false;
    lastError_.clear();
    StartDecoder();
  }
  shared_->looping = isLooping;
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  StopDecoder();
  openedUrl_.clear();
  playing_ = false;
  paused_ = false;
  prepared_ = false;
  finished_ = false;
  time_ = 0;
  frame_ = -1;
  pass_ = 0;
}

void VideoPlayer::StartDecoder() {
  shared_ = std::make_shared<Shared>();
  shared_->looping = isLooping;
  openedUrl_ = url;
  worker_ = std::thread(&VideoPlayer::Decode, shared_, url);
}

void VideoPlayer::StopDecoder() {
  // A null block means no worker, so repeated calls, as from OnDestroy and then the destructor, do
  // nothing.
  if (!shared_) return;
  {
    std::lock_guard lock(shared_->mutex);
    // Set under the mutex so that the worker cannot miss it between testing its wait condition and
    // going to sleep. The lock is released before the join because the worker needs it to finish.
    shared_->stop = true;
  }
  shared_->wake.notify_all();
  if (worker_.joinable()) worker_.join();
  shared_.reset();
}

// Static, with its own path and share of the block, so the worker touches no member of the player.
// The decoder lives and dies on this thread.
void VideoPlayer::Decode(std::shared_ptr<Shared> shared, std::string path) {
  auto opened = VideoDecoder::Open(path);
  if (!opened) {
    std::lock_guard lock(shared->mutex);
    shared->error = opened.error();
    shared->ended = true;
    return;
  }
  std::unique_ptr<VideoDecoder> decoder = std::move(opened).value();
  const VideoInfo info = decoder->info();
  {
    std::lock_guard lock(shared->mutex);
    shared->info = info;
    shared->hasInfo = true;
  }
  const double frameLength = info.frameRate > 0 ? 1.0 / info.frameRate : 0.04;
  int pass = 0;
  double lastEnd = 0;
  for (;;) {
    {
      std::unique_lock lock(shared->mutex);
      // The queue limit bounds memory; decoding then runs without the lock, so Update is not held
      // up by it.
      shared->wake.wait(lock, [&] { return shared->stop || shared->frames.size() < kAhead; });
      if (shared->stop) return;
    }
    DecodedFrame f;
    std::string error;
    const VideoDecoder::Step step = decoder->Next(f.rgba, f.seconds, error);
    if (step == VideoDecoder::Step::Frame) {
      f.pass = pass;
      // A frame's end is its start plus one frame length: at 25 fps a last frame at 1.96 s ends at
      // 2.00 s.
      lastEnd = std::max(lastEnd, f.seconds + frameLength);
      std::lock_guard lock(shared->mutex);
      shared->frames.push_back(std::move(f));
      continue;
    }
    if (step == VideoDecoder::Step::Error) {
      std::lock_guard lock(shared->mutex);
      shared->error = error;
      shared->ended = true;
      return;
    }
    {
      std::lock_guard lock(shared->mutex);
      if (pass == 0) shared->lastFrameEnd = lastEnd;
    }
    // Decoding the next pass ahead keeps the loop seamless.
    if (shared->looping && lastEnd > 0 && decoder->Rewind()) {
      ++pass;
      continue;
    }
    std::lock_guard lock(shared->mutex);
    shared->ended = true;
    return;
  }
}

void VideoPlayer::Present(DecodedFrame& f) {
  if (!texture_) texture_ = std::make_unique<Texture2D>(info_.width, info_.height);
  if (texture_->width() != info_.width || texture_->height() != info_.height)
    texture_->Reinitialize(info_.width, info_.height);
  if (texture_->LoadRawTextureData(f.rgba)) texture_->Apply();
  frame_ = static_cast<int64_t>(std::llround(f.seconds * info_.frameRate));
}

void VideoPlayer::Update() {
  if (!shared_) return;
  std::string error;
  bool waiting = false;  // the next frame is not decoded yet
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->hasInfo && !prepared_) {
      info_ = shared_->info;
      prepared_ = true;
    }
    // Frames decoded before a failure are played first; the error is reported once the queue is
    // empty.
    if (!shared_->error.empty() && shared_->frames.empty()) error = shared_->error;
    waiting = shared_->frames.empty() && !shared_->ended;
  }
  if (!error.empty()) {
    lastError_ = error;
    Log::Error("VideoPlayer: cannot play {}: {}", openedUrl_, error);
    StopDecoder();
    playing_ = false;
    finished_ = true;
    // State is settled before the handler runs, so it may call Play to try again.
    if (errorReceived) errorReceived(*this, error);
    return;
  }
  if (!playing_) return;
  shared_->looping = isLooping;
  if (waiting) return;
  time_ += Time::deltaTime();

  for (int guard = 0; guard < 4; ++guard) {
    DecodedFrame chosen;
    bool have = false;
    bool passOver = false;  // every frame of this pass has been taken
    bool ended = false;
    double end = 0;
    {
      std::lock_guard lock(shared_->mutex);
      // Takes all due frames and keeps the newest: with frames at 0, 0.04 and 0.08 s and the clock
      // at 0.05, the one at 0.04 is shown.
      while (!shared_->frames.empty()) {
        DecodedFrame& f = shared_->frames.front();
        if (f.pass > pass_) break;
        if (f.seconds > time_ + 1e-9) break;
        chosen = std::move(f);
        have = true;
        shared_->frames.pop_front();
      }
      ended = shared_->ended;
      passOver = (shared_->frames.empty() && ended) ||
                 (!shared_->frames.empty() && shared_->frames.front().pass > pass_);
      end = shared_->lastFrameEnd > 0 ? shared_->lastFrameEnd : info_.duration;
    }
    if (have) {
      shared_->wake.notify_all();
      Present(chosen);
    }
    // The last frame stays up for its full length before the pass counts as over.
    if (!passOver || time_ + 1e-9 < end) return;
    if (isLooping) {
      bool nextPassReady = false;
      {
        std::lock_guard lock(shared_->mutex);
        nextPassReady = !shared_->frames.empty() && shared_->frames.front().pass > pass_;
      }
      if (nextPassReady) {
        ++pass_;
        // The overshoot carries into the next pass: a clock of 2.01 s with an end of 2.00 s goes
        // on at 0.01 s.
        time_ = std::max(0.0, time_ - end);
        if (loopPointReached) loopPointReached(*this);
        continue;  // the new pass's first frame is due now
      }
      if (!ended) return;  // the next pass is still being decoded
    }
    // Also reached by a looping player whose worker has already ended, for instance when the
    // rewind failed.
    playing_ = false;
    finished_ = true;
    if (loopPointReached) loopPointReached(*this);
    return;
  }
}

}  // namespace engine
