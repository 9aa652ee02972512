/*
 * Captures what a run starts from and checks, while it is replayed, that it unfolds the same way.
 * SnapshotFolder turns a data folder into JSON and HeaderOf puts that list beside the seed, scene,
 * level, size and frame step; StartOf and RestoreFolder are the way back, validating as they go.
 * During frames, the driver feeds recorded requests, focus and pause changes in at their recorded
 * frame numbers. At intervals, and once more in Finish, it writes StateHash to a recording or
 * compares it with the recorded one. Both sides share the mode and entries held by
 * engine::Recording.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fmt/format.h>

#include "app/Automation.h"
#include "battle/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/random/Random.h"
#include "engine/time/Recording.h"
#include "engine/time/Time.h"
#include "profile/SaveData.h"

namespace fs = std::filesystem;

namespace replay {
namespace {

using Json = nlohmann::json;

// These limits apply both when a folder is recorded and when it is restored, so keep one set for
// both directions. A file of exactly 8 << 20 = 8388608 bytes still passes, and four of those fill
// the folder limit exactly.
constexpr int64_t kMaxFileBytes = int64_t{8} << 20;
constexpr int64_t kMaxFolderBytes = int64_t{32} << 20;
constexpr size_t kMaxFiles = 512;

// A running 64-bit hash: each byte is XORed in, then the value is multiplied, wrapping on
// overflow. The multiplication makes the result depend on order, so the same values fed in another
// sequence give another hash.
class Hasher final {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  // The length goes in first so that neighbouring texts keep their borders: "ab" then "c" would
  // otherwise feed the same bytes as "a" then "bc".
  void Text(std::string_view s) {
    const uint64_t n = s.size();
    Bytes(&n, sizeof n);
    Bytes(s.data(), s.size());
  }
  // Hashes the value's bytes in memory, so the width of T matters: changing an int to an int64_t
  // changes the hash and old recordings stop matching. Pass plain numbers only; a struct with
  // padding would add bytes of no defined value.
  template <class T>
  void Value(T v) {
    Bytes(&v, sizeof v);
  }
  void Vec(const engine::Vector3& v) { Value(v.x), Value(v.y), Value(v.z); }
  [[nodiscard]] uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// Walks the object and its descendants depth first, parents before children, in child order. Only
// local transforms are needed, since the parents' are hashed too.
void HashTree(Hasher& h, const engine::GameObject& go) {
  h.Text(go.name());
  h.Value(go.activeSelf());
  const engine::Transform* t = go.transform();
  h.Vec(t->localPosition());
  const engine::Quaternion q = t->localRotation();
  h.Value(q.x), h.Value(q.y), h.Value(q.z), h.Value(q.w);
  h.Vec(t->localScale());
  // The counts record the shape of the tree. Without the child count, a grandchild could hash the
  // same as a second child. Components are only counted; their fields are not looked at.
  h.Value(static_cast<uint64_t>(go.components().size()));
  h.Value(static_cast<uint64_t>(go.children().size()));
  for (const auto& child : go.children()) HashTree(h, *child);
}

// A relative path made of plain names only: no root, no "..", no "." and nothing empty.
bool IsPlainRelative(const std::string& path) {
  // The NUL test matters because a C file call would stop reading the name there, and so use a
  // different path from the one checked.
  if (path.empty() || path.size() > 512 || path.front() == '/' || path.find('\0') != std::string::npos)
    return false;
  // Checks part by part, so "a/../b" is refused for its middle part while a name such as "a..b"
  // passes. A trailing slash yields an empty last part and is refused too.
  for (const auto& part : fs::path(path)) {
    const std::string p = part.string();
    if (p.empty() || p == "." || p == ".." || p == "/") return false;
  }
  return true;
}

}  // namespace

// Recording and replay must feed the same fields in the same order, so adding, removing or
// reordering one here makes existing recordings differ.
std::string StateHash() {
  Hasher h;
  h.Value(engine::Time::frameCount());
  h.Value(engine::Time::time());
  h.Value(engine::Time::unscaledTime());
  h.Value(engine::Time::timeScale());
  // Takes the generator's state as text instead of drawing a number, which would advance it and
  // alter the run being checked.
  std::ostringstream generator;
  generator << engine::Random::Generator();
  h.Text(generator.str());
  for (engine::Scene* scene : engine::Engine::Current().loadedScenes()) {
    h.Text(scene->name());
    for (const auto& root : scene->roots()) HashTree(h, *root);
  }
  if (const GameManager* gm = engine::FindObjectOfType<GameManager>()) {
    h.Value(static_cast<int>(gm->gameState));
    h.Value(gm->NowLevel());
    h.Value(gm->BulletNumber());
    h.Value(gm->NowScore());
    h.Value(gm->nowStar);
  }
  if (SaveData::HasInstance()) h.Value(static_cast<int64_t>(SaveData::Instance().Money()));
  // Padded to 16 digits, so 0xab becomes 00000000000000ab; hashes are stored and compared as text.
  return fmt::format("{:016x}", h.value());
}

engine::Result<Json> SnapshotFolder(const std::string& folder) {
  Json files = Json::array();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;  // a fresh data folder: nothing to carry
  int64_t total = 0;
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(folder);
    // Matches the top-level folder only: "logs" is skipped, "a/logs" is carried.
    if (it->is_directory(ec) && rel == "logs") {
      it.disable_recursion_pending();  // this run's and earlier runs' logs are not state
      continue;
    }
    // Directories get no entry of their own, so an empty one is not carried.
    if (!it->is_regular_file(ec)) continue;
    paths.push_back(rel.generic_string());
  }
  if (ec) return engine::Result<Json>::Failure(fmt::format("cannot list {}: {}", folder, ec.message()));
  // Directory iteration has no specified order; sorting makes the same folder give the same list.
  std::sort(paths.begin(), paths.end());
  if (paths.size() > kMaxFiles) {
    return engine::Result<Json>::Failure(
        fmt::format("the data folder holds {} files (at most {})", paths.size(), kMaxFiles));
  }
  for (const std::string& rel : paths) {
    const std::string full = engine::Files::Join(folder, rel);
    const int64_t size = engine::Files::FileSize(full);
    // Sizes are checked before reading, so an oversized file is never loaded. A negative size adds
    // nothing to the total.
    if (size > kMaxFileBytes || (total += std::max<int64_t>(size, 0)) > kMaxFolderBytes) {
      return engine::Result<Json>::Failure(
          fmt::format("the data folder is too big to record ({} is {} bytes; at most {} a file, {} in all)",
                      rel, size, kMaxFileBytes, kMaxFolderBytes));
    }
    auto bytes = engine::Files::ReadAll(full);
    if (!bytes.ok())
      return engine::Result<Json>::Failure(fmt::format("cannot read {}: {}", rel, bytes.error()));
    files.push_back(Json{{"path", rel}, {"data", engine::Base64::Encode(*bytes)}});
  }
  return files;
}

// Stops at the first bad entry and leaves the files already written in place, so after a failure
// the folder may be partly filled.
engine::Status RestoreFolder(const Json& files, const std::string& folder) {
  if (!files.is_array()) return engine::Status::Failure("\"files\" is not a list");
  if (files.size() > kMaxFiles) return engine::Status::Failure("too many files");
  int64_t total = 0;
  for (const Json& f : files) {
    if (!f.is_object() || !f.contains("path") || !f["path"].is_string() || !f.contains("data") ||
        !f["data"].is_string()) {
      return engine::Status::Failure("a file entry needs a \"path\" and \"data\"");
    }
    const std::string rel = f["path"].get<std::string>();
    // Must come before the path is joined to the folder, as it keeps ".." and absolute paths from
    // leading outside it.
    if (!IsPlainRelative(rel))
      return engine::Status::Failure(fmt::format("the file path '{}' is not a plain relative path", rel));
    auto bytes = engine::Base64::Decode(f["data"].get<std::string>());
    if (!bytes.ok()) return engine::Status::Failure(fmt::format("{} is not base64: {}", rel, bytes.error()));
    total += static_cast<int64_t>(bytes->size());
    if (static_cast<int64_t>(bytes->size()) > kMaxFileBytes || total > kMaxFolderBytes) {
      return engine::Status::Failure("the files are bigger than a recording carries");
    }
    const std::string full = engine::Files::Join(folder, rel);
    if (auto made = engine::Files::CreateDirectories(engine::Files::ParentOf(full)); !made.ok()) return made;
    if (auto written = engine::Files::WriteAtomic(full, *bytes); !written.ok()) return written;
  }
  return engine::Status::Success();
}

Json HeaderOf(const Start& start) {
  Json h = Json::object();
  h["seed"] = start.seed;
  h["scene"] = start.scene;
  h["level"] = start.level ? Json(*start.level) : Json(nullptr);
  h["width"] = start.width;
  h["height"] = start.height;
  h["frameStep"] = start.frameStep;
  h["files"] = start.files;
  return h;
}

engine::Result<Start> StartOf(const Json& header) {
  using R = engine::Result<Start>;
  Start s;
  // Writes `out` before testing the range, so `v` is meaningful only after a true result. A number
  // written as 640.0 is refused, being no integer in JSON.
  auto number = [&](const char* key, int64_t lo, int64_t hi, int64_t& out) {
    if (!header.contains(key) || !header[key].is_number_integer()) return false;
    out = header[key].get<int64_t>();
    return out >= lo && out <= hi;
  };
  int64_t v = 0;
  if (!number("seed", 0, 0xffffffffll, v)) return R::Failure("the header's \"seed\" is not a 32-bit number");
  s.seed = static_cast<uint32_t>(v);
  if (!header.contains("scene") || !header["scene"].is_string())
    return R::Failure("the header has no \"scene\" text");
  s.scene = header["scene"].get<std::string>();
  // A missing level and a null one both mean none was given; HeaderOf writes null.
  if (header.contains("level") && !header["level"].is_null()) {
    if (!number("level", 1, 100000, v)) return R::Failure("the header's \"level\" is not 1 to 100000");
    s.level = static_cast<int>(v);
  }
  if (!number("width", 64, 16384, v)) return R::Failure("the header's \"width\" is not 64 to 16384");
  s.width = static_cast<int>(v);
  if (!number("height", 64, 16384, v)) return R::Failure("the header's \"height\" is not 64 to 16384");
  s.height = static_cast<int>(v);
  if (!header.contains("frameStep") || !header["frameStep"].is_number() ||
      header["frameStep"].get<double>() < 0 || header["frameStep"].get<double>() > 1) {
    return R::Failure("the header's \"frameStep\" is not 0 to 1 s");
  }
  s.frameStep = header["frameStep"].get<double>();
  // Only the list itself is checked here; RestoreFolder checks its entries.
  if (!header.contains("files") || !header["files"].is_array())
    return R::Failure("the header has no \"files\" list");
  s.files = header["files"];
  return s;
}

void Driver::OnInput() {
  if (engine::Recording::mode() != engine::Recording::Mode::Replay || !protocol_) return;
  // The protocol takes them at this frame's automation step, as it did when they were recorded.
  for (const Json& r : engine::Recording::Due("request", engine::Time::frameCount())) {
    if (!r.contains("line") || !r["line"].is_string()) {
      engine::Log::Warn("Replay: a request entry at frame {} has no line; skipped",
                        engine::Time::frameCount());
      continue;
    }
    (void)protocol_->Feed(r["line"].get<std::string>());
  }
}

void Driver::OnEndOfFrame() {
  const int frame = engine::Time::frameCount();
  if (engine::Recording::mode() == engine::Recording::Mode::Replay) {
    // The window reports focus and pause at the end of a frame; so does the replay.
    for (const char* kind : {"focus", "pause"}) {
      for (const Json& e : engine::Recording::Due(kind, frame)) {
        if (!e.contains("v") || !e["v"].is_boolean()) continue;
        const bool v = e["v"].get<bool>();
        // Compared as a string_view because == on two char pointers would compare addresses, not
        // letters.
        if (kind == std::string_view("focus")) {
          engine::Application::DeliverFocus(v);
        } else {
          engine::Application::DeliverPause(v);
        }
      }
    }
  }
  // Comes after the focus and pause deliveries, so what they change is part of this frame's hash.
  if (frame % kHashEvery == 0) Check(frame);
}

// Covers a last frame that falls between two regular checks; lastChecked_ prevents hashing the
// same frame twice.
void Driver::Finish() {
  const int frame = engine::Time::frameCount();
  if (frame != lastChecked_) Check(frame);
}

void Driver::Check(int frame) {
  lastChecked_ = frame;
  const std::string hash = StateHash();
  const engine::Recording::Mode mode = engine::Recording::mode();
  if (mode == engine::Recording::Mode::Record) {
    engine::Recording::Write("hash", Json{{"h", hash}});
    engine::Log::Info("State hash at frame {}: {}", frame, hash);
    return;
  }
  if (mode != engine::Recording::Mode::Replay) return;
  const auto recorded = engine::Recording::Due("hash", frame);
  // A frame without a recorded hash is neither a match nor a mismatch and does not raise checked_.
  if (recorded.empty()) return;
  const Json& r = recorded.front();
  const std::string expected = r.contains("h") && r["h"].is_string() ? r["h"].get<std::string>() : "";
  ++checked_;
  if (hash == expected) {
    report_ << fmt::format("frame {} state {} matches\n", frame, hash);
  } else {
    // Keeps the earliest difference, negative meaning none yet: with mismatches at frames 120 and
    // 180 it stays 120.
    if (firstMismatch_ < 0) firstMismatch_ = frame;
    report_ << fmt::format("frame {} state {} differs: the recording has {}\n", frame, hash, expected);
  }
  // Flushed after each check so that the lines so far are handed on even if the run ends abruptly.
  report_.flush();
}

}  // namespace replay
