#include "engine/platform/Texture2D.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

// PNG through stb_image, after a check of the chunk structure; JPEG through FFmpeg's decoder,
// since the system's stb_image JPEG path misreads hostile Huffman tables.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

static_assert(sizeof(Color32) == 4, "pixels are uploaded as packed RGBA8");

Texture2D::Texture2D(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{});
}

// The pixels of a deferred texture until they move into it. Shared with the baker, which may
// outlive the texture; whoever runs `once` first draws them.
struct Texture2D::PendingPixels {
  std::once_flag once;
  bool queued = false;  // handed to the baker
  PixelSource source;
  size_t count = 0;
  std::vector<Color32> pixels;

  void Make() {
    std::call_once(once, [this] {
      pixels = source();
      source = nullptr;  // what it captured goes now
      if (pixels.size() != count) {
        Log::Error("Texture2D: a drawn picture has {} pixels, not the {} of its size; it stays transparent",
                   pixels.size(), count);
        pixels.assign(count, Color32{});
      }
    });
  }
};

namespace {

// One worker that draws deferred pictures ahead of their first use, in the order they were
// queued. It lives until the process ends and is never joined, so a run never waits at exit for
// a picture nobody will see; the sources draw from what they captured, never from the scene.
class Baker final {
 public:
  using Job = std::function<void()>;

  static Baker& Instance() {
    static Baker* baker = new Baker();  // deliberately never destroyed (see above)
    return *baker;
  }

  void Queue(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!started_) {
      started_ = true;
      std::thread worker([this] { Run(); });
      thread_ = worker.native_handle();
      worker.detach();
    }
    wake_.notify_all();
  }

  // Someone waits for the baker: it runs at the normal priority until its current picture is done
  // (or, with `untilIdle`, until the queue is empty), so a busy machine cannot starve the waiter.
  void Hurry(bool untilIdle = false) {
    std::lock_guard lock(mutex_);
    if (!started_) return;
    if (untilIdle) hurryUntilIdle_ = true;
    SetIdle(thread_, false);
  }

  void WaitUntilIdle() {
    Hurry(true);
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  // Drawing ahead uses only time no one else wants: the start-up's own work (the main thread,
  // scene preparation) comes first. Failing to change the priority changes nothing else.
  static void SetIdle(pthread_t thread, bool idle) {
    sched_param param{};
    (void)pthread_setschedparam(thread, idle ? SCHED_IDLE : SCHED_OTHER, &param);
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !jobs_.empty(); });
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      SetIdle(pthread_self(), !hurryUntilIdle_);
      lock.unlock();
      job();
      job = nullptr;
      lock.lock();
      busy_ = false;
      if (jobs_.empty()) {
        hurryUntilIdle_ = false;
        idle_.notify_all();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool started_ = false;
  bool busy_ = false;
  bool hurryUntilIdle_ = false;
  pthread_t thread_{};
};

}  // namespace

Texture2D::Texture2D(DeferredSize size) {
  width_ = std::max(size.width, 1);
  height_ = std::max(size.height, 1);
}

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, PixelSource source, bool bakeAhead) {
  std::shared_ptr<Texture2D> texture(new Texture2D(DeferredSize{width, height}));
  auto pending = std::make_shared<PendingPixels>();
  pending->source = std::move(source);
  pending->count = static_cast<size_t>(texture->width_) * static_cast<size_t>(texture->height_);
  texture->pending_ = pending;
  pending->queued = bakeAhead;
  if (bakeAhead) {
    // A picture already made by its first reader (or whose texture is gone) is skipped.
    Baker::Instance().Queue([weak = std::weak_ptr<PendingPixels>(pending)] {
      if (auto job = weak.lock()) job->Make();
    });
  }
  return texture;
}

void Texture2D::WaitForBaker() { Baker::Instance().WaitUntilIdle(); }

void Texture2D::RealizePending() const {
  // Keep the pending state alive through the draw even if a source reads this texture.
  std::shared_ptr<PendingPixels> pending = std::move(pending_);
  pending_ = nullptr;
  // The baker may be drawing this very picture: then this thread waits for it, at full speed.
  if (pending->queued) Baker::Instance().Hurry();
  pending->Make();
  pixels_ = std::move(pending->pixels);
}

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The decoder gives no reason for some failures (a null text).
std::string DecoderReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown reason";
}

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool IsJpeg(std::string_view b) {
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
         static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

// Every chunk must fit in the bytes that remain, up to IEND: a decoder that trusts a chunk length
// would otherwise allocate what the file claims.
bool PngChunksFit(std::string_view b) {
  size_t at = 8;
  while (at + 12 <= b.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    const uint64_t length = (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
    if (length > b.size() - at - 12) return false;
    if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

// Decodes a JPEG with FFmpeg into top-row-first RGBA.
bool DecodeJpeg(std::string_view bytes, int maxSize, int& w, int& h, std::vector<uint8_t>& rgba,
                std::string& why) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
  if (!codec) {
    why = "no JPEG decoder";
    return false;
  }
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* sws = nullptr;
  bool ok = false;
  // The decoder reads a little past the end of its input: give it zeroed padding.
  std::vector<uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::memcpy(padded.data(), bytes.data(), bytes.size());
  if (ctx && packet && frame && avcodec_open2(ctx, codec, nullptr) == 0) {
    packet->data = padded.data();
    packet->size = static_cast<int>(bytes.size());
    if (avcodec_send_packet(ctx, packet) == 0 && avcodec_send_packet(ctx, nullptr) >= 0 &&
        avcodec_receive_frame(ctx, frame) == 0) {
      w = frame->width;
      h = frame->height;
      if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        why = "image size " + std::to_string(w) + "x" + std::to_string(h) + " is not supported";
      } else {
        sws = sws_getContext(w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
        // swscale's vector code writes whole aligned blocks, so it gets a buffer of its own with
        // aligned, padded rows; the rows are copied out afterwards.
        uint8_t* dst[4] = {};
        int dstStride[4] = {};
        if (sws && av_image_alloc(dst, dstStride, w, h, AV_PIX_FMT_RGBA, 64) >= 0) {
          ok = sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride) == h;
          if (ok) {
            const size_t row = static_cast<size_t>(w) * 4;
            rgba.resize(row * static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
              std::memcpy(rgba.data() + row * y, dst[0] + static_cast<size_t>(dstStride[0]) * y, row);
          }
          av_freep(&dst[0]);
        }
        if (!ok) why = "cannot convert the JPEG's pixels";
      }
    } else {
      why = "cannot decode the JPEG data";
    }
  } else {
    why = "cannot start the JPEG decoder";
  }
  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  return ok;
}

}  // namespace

bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (bytes.empty()) return fail("no image data");
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("image data too large");
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first
  if (IsPng(bytes)) {
    if (!PngChunksFit(bytes)) return fail("not a PNG or JPEG image: broken PNG chunks");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
      return fail(std::string("not a PNG or JPEG image: ") + DecoderReason());
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize)
      return fail("image size " + std::to_string(w) + "x" + std::to_string(h) + " is not supported");
    stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!decoded) return fail(std::string("cannot decode image: ") + DecoderReason());
    rgba.assign(decoded, decoded + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(decoded);
  } else if (IsJpeg(bytes)) {
    std::string why;
    if (!DecodeJpeg(bytes, kMaxSize, w, h, rgba, why)) return fail(why);
  } else {
    return fail("not a PNG or JPEG image");
  }

  pending_ = nullptr;
  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Files store the top row first; textures keep the bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels_[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)],
                rgba.data() + row * static_cast<size_t>(y), row);
  Apply();
  return true;
}

std::string Texture2D::EncodeToPNG() const {
  Realize();
  std::string out;
  const int stride = width_ * 4;
  // Point at the top row and walk down: a negative stride writes the file top-first.
  const auto* top = reinterpret_cast<const uint8_t*>(pixels_.data()) +
                    static_cast<size_t>(height_ - 1) * static_cast<size_t>(stride);
  auto sink = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(sink, &out, width_, height_, 4, top, -stride)) return {};
  return out;
}

int Texture2D::Wrap(int v, int size) const {
  switch (wrapMode) {
    case TextureWrapMode::Clamp:
      return std::clamp(v, 0, size - 1);
    case TextureWrapMode::Mirror: {
      int period = 2 * size;
      int m = ((v % period) + period) % period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      int m = v < 0 ? -v - 1 : v;
      return std::clamp(m, 0, size - 1);
    }
    case TextureWrapMode::Repeat:
    default:
      return ((v % size) + size) % size;
  }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  Realize();
  return pixels_[static_cast<size_t>(Wrap(y, height_)) * static_cast<size_t>(width_) +
                 static_cast<size_t>(Wrap(x, width_))];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
  Realize();
  std::vector<Color> out;
  out.reserve(pixels_.size());
  for (const Color32& c : pixels_) out.push_back(c.ToColor());
  return out;
}

void Texture2D::SetPixel32(int x, int y, const Color32& color) {
  Realize();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  Realize();
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = pixels;
  return true;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
  Realize();
  if (pixels.size() != pixels_.size()) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32(pixels[i]);
  return true;
}

const uint8_t* Texture2D::GetRawTextureData() const {
  Realize();
  return reinterpret_cast<const uint8_t*>(pixels_.data());
}

bool Texture2D::LoadRawTextureData(std::string_view rgba) {
  Realize();
  if (rgba.size() != pixels_.size() * 4) return false;
  std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  return true;
}

bool Texture2D::Reinitialize(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize) return false;
  pending_ = nullptr;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
  return true;
}

}  // namespace engine
