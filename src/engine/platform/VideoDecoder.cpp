/*
 * Decodes the video stream of a file into RGBA frames, bottom row first, through FFmpeg. Open
 * finds the stream, starts its decoder and fills in the size, rate and length; Next then pulls one
 * frame per call, feeding packets to the decoder only when it asks for more. At the end of the
 * file the decoder is drained before Next reports the end, and Rewind clears that state so that
 * decoding can start over. The FFmpeg objects, the timing base and the frame counter live in one
 * Impl, which successive calls change without a lock.
 */
#include "engine/platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own complaints go to the engine's log rather than straight to stderr; the caller
// reports the failure itself, so only errors are kept.
void LogFromFfmpeg(void* avcl, int level, const char* format, va_list args) {
  // FFmpeg's levels grow as messages get less serious, so anything above the error level is
  // dropped.
  if (level > AV_LOG_ERROR) return;
  char line[1024];
  int prefix = 1;
  av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
  std::string_view text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (!text.empty()) Log::Warn("FFmpeg: {}", text);
}

// Refuse absurd sizes from a damaged or hostile header before allocating frames.
constexpr int kMaxSide = 8192;

}  // namespace

// Owns the FFmpeg objects, so an early return from Open releases whatever had been created by
// then. The free calls accept members that are still null.
struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  // Packets of other streams, such as audio, are read from the same file and skipped by comparing
  // with this index.
  int stream = -1;
  AVRational timeBase{1, 1};
  // Timestamp of the stream's beginning in timeBase units, subtracted so that playback time starts
  // at zero; AV_NOPTS_VALUE when the file does not tell.
  int64_t startPts = AV_NOPTS_VALUE;
  // Stands in for a clock when a frame carries no timestamp, hence the reset on rewind.
  int64_t decoded = 0;  // frames returned since the last rewind
  double frameRate = 0;
  // Set once the decoder has been told that no more packets will come; from then on only the
  // frames it still holds are taken out.
  bool flushing = false;
  std::string scratch;  // top-first RGBA from swscale

  ~Impl() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // A failed avformat_open_input frees the context and leaves the pointer null, so there may be
    // nothing to close.
    if (format) avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs its destructor.
VideoDecoder::~VideoDecoder() = default;

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::Open(const std::string& path) {
  using R = Result<std::unique_ptr<VideoDecoder>>;
  // The log callback is global to the process, so it is installed once, before the first file is
  // opened.
  static std::once_flag logHook;
  std::call_once(logHook, [] { av_log_set_callback(&LogFromFfmpeg); });
  auto impl = std::make_unique<Impl>();
  int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr);
  if (rc < 0) return R::Failure("cannot open " + path + ": " + AvError(rc));
  rc = avformat_find_stream_info(impl->format, nullptr);
  if (rc < 0) return R::Failure("cannot read the streams of " + path + ": " + AvError(rc));
  const AVCodec* decoder = nullptr;
  // Picks the stream and its decoder together; a stream without a usable decoder is refused below.
  impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || !decoder) return R::Failure(path + " has no video stream that can be decoded");
  AVStream* stream = impl->format->streams[impl->stream];
  impl->codec = avcodec_alloc_context3(decoder);
  if (!impl->codec) return R::Failure("out of memory");
  // Must precede avcodec_open2: the decoder takes its size and setup data from these parameters.
  rc = avcodec_parameters_to_context(impl->codec, stream->codecpar);
  if (rc < 0) return R::Failure("bad codec parameters in " + path + ": " + AvError(rc));
  impl->codec->thread_count = 1;  // already on a worker thread
  rc = avcodec_open2(impl->codec, decoder, nullptr);
  if (rc < 0) return R::Failure("cannot open the decoder for " + path + ": " + AvError(rc));
  if (impl->codec->width <= 0 || impl->codec->height <= 0 || impl->codec->width > kMaxSide ||
      impl->codec->height > kMaxSide)
    return R::Failure(path + " has an unsupported frame size");
  impl->packet = av_packet_alloc();
  impl->frame = av_frame_alloc();
  if (!impl->packet || !impl->frame) return R::Failure("out of memory");
  impl->timeBase = stream->time_base;
  impl->startPts = stream->start_time;

  VideoInfo info;
  info.width = impl->codec->width;
  info.height = impl->codec->height;
  AVRational rate = av_guess_frame_rate(impl->format, stream, nullptr);
  // Without a usable rate, 25 frames per second is assumed, which also feeds the estimated frame
  // count and the timestamps of frames that carry none.
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
  // The stream's own duration counts in its time base, the container's in AV_TIME_BASE units, so
  // each needs its own conversion to seconds.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    info.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  else if (impl->format->duration != AV_NOPTS_VALUE && impl->format->duration > 0)
    info.duration = static_cast<double>(impl->format->duration) / AV_TIME_BASE;
  // When the container stores no count it is estimated: 10 seconds at 25 frames per second give
  // 250.
  info.frameCount = stream->nb_frames > 0
                        ? stream->nb_frames
                        : static_cast<int64_t>(std::llround(info.duration * info.frameRate));
  impl->frameRate = info.frameRate;

  std::unique_ptr<VideoDecoder> decoderObject(new VideoDecoder(std::move(impl)));
  decoderObject->info_ = info;
  return decoderObject;
}

// Frames already inside the decoder are taken before more input is read, since one packet may
// yield no frame or several. The loop runs until there is a frame, the end or an error; `rgba` and
// `seconds` are set only for a frame.
VideoDecoder::Step VideoDecoder::Next(std::string& rgba, double& seconds, std::string& error) {
  Impl& d = *impl_;
  for (;;) {
    int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      const int w = info_.width;
      const int h = info_.height;
      // A frame of another size (a mid-stream change) is scaled to the size announced at the start.
      d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height,
                                      static_cast<AVPixelFormat>(d.frame->format), w, h, AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!d.scaler) {
        av_frame_unref(d.frame);
        error = "cannot convert the video's pixel format";
        return Step::Error;
      }
      const size_t row = static_cast<size_t>(w) * 4;
      // swscale writes the top row first. The copy below turns the picture over: with h = 4, row 0
      // lands in row 3.
      d.scratch.resize(row * static_cast<size_t>(h));
      uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(d.scratch.data()), nullptr, nullptr, nullptr};
      int dstStride[4] = {static_cast<int>(row), 0, 0, 0};
      sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, dst, dstStride);
      rgba.resize(d.scratch.size());
      for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + row * static_cast<size_t>(h - 1 - y),
                    d.scratch.data() + row * static_cast<size_t>(y), row);

      const int64_t pts = d.frame->best_effort_timestamp;
      if (pts != AV_NOPTS_VALUE) {
        const int64_t start = d.startPts == AV_NOPTS_VALUE ? 0 : d.startPts;
        // With a time base of 1/90000, a start of 9000 and a pts of 12600, this gives 3600 / 90000
        // = 0.04 seconds. A frame stamped before the start is held at 0.
        seconds = static_cast<double>(pts - start) * av_q2d(d.timeBase);
        if (seconds < 0) seconds = 0;
      } else {
        // After 50 frames at 25 per second, the next one is placed at 2.0 seconds.
        seconds = d.frameRate > 0 ? static_cast<double>(d.decoded) / d.frameRate : 0;
      }
      ++d.decoded;
      av_frame_unref(d.frame);
      return Step::Frame;
    }
    if (rc == AVERROR_EOF) return Step::End;
    if (rc != AVERROR(EAGAIN)) {
      error = "decoding failed: " + AvError(rc);
      return Step::Error;
    }
    if (d.flushing) return Step::End;
    // The decoder wants more input.
    rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) {
      d.flushing = true;
      // A null packet starts draining: the decoder hands out the frames it was holding back, then
      // answers AVERROR_EOF.
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (rc < 0) {
      error = "reading the video failed: " + AvError(rc);
      return Step::Error;
    }
    if (d.packet->stream_index == d.stream) {
      rc = avcodec_send_packet(d.codec, d.packet);
      // A damaged packet costs a frame, not the video.
      if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
        av_packet_unref(d.packet);
        error = "decoding failed: " + AvError(rc);
        return Step::Error;
      }
    }
    // The packet is reused for the next read, so its data is released here whichever stream it
    // belonged to.
    av_packet_unref(d.packet);
  }
}

// Seeks to the stream's start, or failing that lets the container seek to any position at or
// before 0. On false the decoder and counters are left as they were.
bool VideoDecoder::Rewind() {
  Impl& d = *impl_;
  if (av_seek_frame(d.format, d.stream, d.startPts == AV_NOPTS_VALUE ? 0 : d.startPts, AVSEEK_FLAG_BACKWARD) <
          0 &&
      avformat_seek_file(d.format, -1, INT64_MIN, 0, 0, 0) < 0)
    return false;
  // Drops frames from before the seek and takes the decoder out of draining, without which it
  // would accept no packets after an end of file.
  avcodec_flush_buffers(d.codec);
  d.flushing = false;
  d.decoded = 0;
  return true;
}

}  // namespace engine
