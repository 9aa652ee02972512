/*
 * Downloads one file in two steps: Begin asks for the size with a HEAD request, then Fetch moves
 * the body into the target file unless a resumable file already has that length. Every outcome
 * goes through Finish, which settles the result once and runs the callback. The request callbacks
 * hold a shared pointer to the object, so it stays alive for them even if the caller drops its
 * own. Stop only raises a flag and aborts what is running; it does not call Finish itself.
 */
#include "crosspromo/CrossDownload.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"

using engine::Files;
using engine::Log;

CrossDownload::CrossDownload(Key, std::string url, std::string desDir, bool isSupportResume)
    : url_(std::move(url)), path_(std::move(desDir)), resume_(isSupportResume) {}

std::shared_ptr<CrossDownload> CrossDownload::Start(std::string url, std::string desDir, bool isSupportResume,
                                                    Callback callback) {
  // Begin uses shared_from_this, which needs a shared_ptr that already owns the object, so it is
  // called from here and not from the constructor.
  auto d = std::make_shared<CrossDownload>(Key{}, std::move(url), std::move(desDir), isSupportResume);
  d->callback_ = std::move(callback);
  d->Begin();
  return d;
}

bool CrossDownload::IsPermanent(long code) { return code >= 400 && code < 500 && code != 408 && code != 429; }

void CrossDownload::Begin() {
  head_ = engine::WebRequest::Head(url_);
  head_->timeout = 30;
  auto self = shared_from_this();
  head_->Send([self](engine::WebRequest& head) {
    if (self->stop_) return self->Finish(false, "Download stopped", 0);
    const long code = head.responseCode();
    if (head.result() == engine::WebRequestResult::ConnectionError) {
      return self->Finish(false, head.error(), code);
    }
    if (code == 405 || code == 501) {
      // A server without HEAD: the body alone tells the size.
      self->remoteSize_ = -1;
    } else if (code < 200 || code >= 300) {
      self->permanent_ = IsPermanent(code);
      return self->Finish(false, head.error().empty() ? "HTTP status " + std::to_string(code) : head.error(),
                          code);
    } else {
      const std::string length = head.GetResponseHeader("Content-Length");
      char* end = nullptr;
      // Text left over after the number makes the size unknown: "1024" gives 1024, while "12ab"
      // stops at the "a" and gives -1.
      const long long n = length.empty() ? -1 : std::strtoll(length.c_str(), &end, 10);
      self->remoteSize_ = (n >= 0 && end && *end == '\0') ? n : -1;
    }
    const int64_t held = Files::FileSize(self->path_);
    if (self->resume_ && self->remoteSize_ >= 0 && held == self->remoteSize_) {
      self->resumedFrom_ = held;
      return self->Finish(true, {}, code);
    }
    bool resume = self->resume_;
    if (self->remoteSize_ >= 0 && held > self->remoteSize_) {
      Log::Warn("Cross-promotion: {} holds {} bytes, more than the {} of {}; fetching it again", self->path_,
                held, self->remoteSize_, self->url_);
      // A byte range starting at 6000 of a 5000-byte file cannot be served, so the transfer starts
      // from zero.
      resume = false;
    }
    self->Fetch(resume);
  });
}

void CrossDownload::Fetch(bool resume) {
  engine::FileDownload::Options options;
  options.resume = resume;
  options.timeout = 100;
  auto self = shared_from_this();
  transfer_ = engine::FileDownload::Start(url_, path_, options, [self](engine::FileDownload& d) {
    self->resumedFrom_ = d.resumedFrom();
    Log::Info(">>>>>>>>>");
    if (d.succeeded()) {
      // A HEAD size that the body did not reach is a transfer cut short.
      if (self->remoteSize_ >= 0 && d.bytesReceived() != self->remoteSize_) {
        return self->Finish(false,
                            "the body ended at " + std::to_string(d.bytesReceived()) + " of " +
                                std::to_string(self->remoteSize_) + " bytes",
                            d.responseCode());
      }
      return self->Finish(true, {}, d.responseCode());
    }
    // Only an HTTP status can mark the failure permanent; a lost connection leaves the flag false,
    // so the caller may retry.
    self->permanent_ = d.result() == engine::WebRequestResult::ProtocolError && IsPermanent(d.responseCode());
    self->Finish(false, d.error(), d.responseCode());
  });
  // A Stop that ran while transfer_ was still unset had nothing to abort, so its flag is honoured
  // here.
  if (stop_) transfer_->Stop();
}

void CrossDownload::Stop() {
  stop_ = true;
  if (transfer_) transfer_->Stop();
  if (head_ && !head_->isDone()) head_->Abort();
}

float CrossDownload::progress() const {
  if (succeeded()) return 1.0f;
  if (!transfer_) return 0.0f;
  // Without a HEAD size the total comes from the transfer itself; while neither is known the
  // progress stays 0.
  const int64_t total = remoteSize_ >= 0 ? remoteSize_ : transfer_->totalBytes();
  if (total <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(transfer_->bytesReceived()) / static_cast<double>(total));
}

void CrossDownload::Finish(bool ok, std::string error, long code) {
  // The first outcome wins, so the callback runs at most once.
  if (done_) return;
  done_ = true;
  succeeded_ = ok;
  error_ = std::move(error);
  responseCode_ = code;
  transfer_.reset();
  // The result fields are set by now, so the callback can read them. Moving it into a local
  // releases what it captured once it returns.
  if (auto callback = std::move(callback_)) callback(*this);
}
