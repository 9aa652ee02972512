/*
 * Makes a run repeatable: while recording, readings from outside (frame clock, date, entropy,
 * drain counts, hand-overs) pass through and are written as JSON lines; in replay the same calls
 * answer from the recorded entries. Parse turns the text into a checked Log, and StartReplay sorts
 * its entries into queues and maps. Clock, date and entropy are queues consumed front to back, so
 * a replay has to make those calls in the recorded order; the rest is looked up by frame or id.
 * The state is one shared object with a mutex, and Time::frameCount() stamps the lines.
 */
#include "engine/time/Recording.h"

#include <atomic>
#include <deque>
#include <random>
#include <set>

#include <fmt/format.h>

#include "engine/time/Time.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr int kMaxDepth = 64;
constexpr size_t kMaxMismatches = 32;

struct State {
  std::mutex mutex;
  Recording::Mode mode = Recording::Mode::Off;
  std::ostream* out = nullptr;
  // Replay.
  Json header;
  std::deque<double> clock;
  double lastClock = 0;
  std::deque<int64_t> wall;
  std::deque<uint32_t> entropy;
  // Frame to number of items drained in it.
  std::map<int, size_t> drains;
  // (what, id) to the frame of its hand-over.
  std::map<std::pair<std::string, uint64_t>, int> handOvers;
  std::set<std::pair<std::string, uint64_t>> handedOver;  // recording: written once each
  // Entries of kinds not handled here: kind, then frame, then data. std::less<> lets Due search by
  // string_view without building a string.
  std::map<std::string, std::multimap<int, Json>, std::less<>> program;
  int endFrame = -1;
  std::vector<std::string> mismatches;
};

State& S() {
  static State s;
  return s;
}

// The caller holds the mutex. Both Start functions call this first, so nothing of an earlier run
// leaks into the next.
void ResetLocked(State& s) {
  s.mode = Recording::Mode::Off;
  s.out = nullptr;
  s.header = Json::object();
  s.clock.clear();
  s.lastClock = 0;
  s.wall.clear();
  s.entropy.clear();
  s.drains.clear();
  s.handOvers.clear();
  s.handedOver.clear();
  s.program.clear();
  s.endFrame = -1;
  s.mismatches.clear();
}

// Nesting deeper than the parser's stack can take is refused before parsing.
bool DepthWithin(std::string_view line, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : line) {
    // Brackets inside a string do not nest: {"a":"[["} has depth 1. The escape flag keeps \" from
    // ending the string early.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') inString = true;
    if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    }
    if (c == ']' || c == '}') --depth;
  }
  return true;
}

// Accepts signed values too as long as they are not negative, since the JSON library stores
// integers as either signed or unsigned.
bool IsCount(const Json& v) {
  return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0);
}

// Checks the members a kind of the engine's own must have; empty when the entry is sound.
std::string CheckEntry(const std::string& kind, const Json& o) {
  if (kind == "clock")
    return o.contains("t") && o["t"].is_number() ? "" : "a clock reading needs a number \"t\"";
  if (kind == "wall") {
    return o.contains("ns") && o["ns"].is_number_integer() ? ""
                                                           : "a real-time reading needs an integer \"ns\"";
  }
  if (kind == "entropy") {
    return o.contains("v") && IsCount(o["v"]) && o["v"].get<uint64_t>() <= 0xffffffffu
               ? ""
               : "an entropy reading needs a 32-bit \"v\"";
  }
  if (kind == "drain") {
    return o.contains("n") && IsCount(o["n"]) && o["n"].get<uint64_t>() <= (1u << 20)
               ? ""
               : "a drain needs a count \"n\"";
  }
  if (kind == "ready") {
    return o.contains("what") && o["what"].is_string() && o.contains("id") && IsCount(o["id"])
               ? ""
               : "a hand-over needs \"what\" and \"id\"";
  }
  // Other kinds pass unchecked, among them "end" and whatever callers of Write choose; their data
  // is for the reader of Due to check.
  return "";
}

}  // namespace

// The first line that is not blank must be the header, and an "end" entry must come last. Any bad
// line rejects the whole text, with its 1-based number in `error` when that is given; blank lines
// are skipped but counted.
std::optional<Recording::Log> Recording::Parse(std::string_view text, std::string* error) {
  auto fail = [&](size_t lineNo, const std::string& why) -> std::optional<Log> {
    if (error) *error = fmt::format("line {}: {}", lineNo, why);
    return std::nullopt;
  };
  Log log;
  size_t lineNo = 0;
  size_t pos = 0;
  bool sawHeader = false, sawEnd = false;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    // A last line without a newline still counts: pos then becomes size + 1 and the loop ends.
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!DepthWithin(line, kMaxDepth)) return fail(lineNo, "nested too deeply");
    // With exceptions turned off, bad input gives a discarded value instead of a throw.
    Json o = Json::parse(line, nullptr, false);
    if (o.is_discarded()) return fail(lineNo, "not JSON");
    if (!o.is_object()) return fail(lineNo, "not a JSON object");
    if (!sawHeader) {
      if (!o.contains("tarnwick-replay") || !o["tarnwick-replay"].is_number_integer()) {
        return fail(lineNo, "not a recording of this game (no \"tarnwick-replay\" header)");
      }
      if (o["tarnwick-replay"].get<int64_t>() != kFormatVersion) {
        return fail(lineNo, fmt::format("recording format {} is not the one this build reads ({})",
                                        o["tarnwick-replay"].dump(), kFormatVersion));
      }
      log.header = std::move(o);
      sawHeader = true;
      continue;
    }
    if (sawEnd) return fail(lineNo, "an entry after the end");
    // The upper bound fits an int, so the cast of the frame below loses nothing.
    if (!o.contains("f") || !o["f"].is_number_integer() || o["f"].get<int64_t>() < 0 ||
        o["f"].get<int64_t>() > 1'000'000'000) {
      return fail(lineNo, "an entry needs a frame \"f\"");
    }
    if (!o.contains("k") || !o["k"].is_string() || o["k"].get<std::string>().empty()) {
      return fail(lineNo, "an entry needs a kind \"k\"");
    }
    Entry e;
    e.frame = static_cast<int>(o["f"].get<int64_t>());
    e.kind = o["k"].get<std::string>();
    o.erase("f");
    o.erase("k");
    if (const std::string why = CheckEntry(e.kind, o); !why.empty()) return fail(lineNo, why);
    if (e.kind == "end") sawEnd = true;
    e.data = std::move(o);
    log.entries.push_back(std::move(e));
  }
  if (!sawHeader) return fail(lineNo, "the recording is empty");
  if (!sawEnd) return fail(lineNo, "the recording has no end (the run that wrote it did not finish)");
  return log;
}

// Keeps a pointer to `out`, so the stream must live until Stop. The version is set after copying
// the caller's header and replaces any value under that key.
void Recording::StartRecording(std::ostream& out, const Json& header) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  ResetLocked(s);
  s.mode = Mode::Record;
  s.out = &out;
  Json h = header;
  h["tarnwick-replay"] = kFormatVersion;
  out << h.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// Reads members without checking them, relying on the checks made by Parse; a Log built by hand
// must have the same shape.
void Recording::StartReplay(Log log) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  ResetLocked(s);
  s.mode = Mode::Replay;
  s.header = std::move(log.header);
  for (Entry& e : log.entries) {
    if (e.kind == "clock") {
      s.clock.push_back(e.data["t"].get<double>());
    } else if (e.kind == "wall") {
      s.wall.push_back(e.data["ns"].get<int64_t>());
    } else if (e.kind == "entropy") {
      s.entropy.push_back(static_cast<uint32_t>(e.data["v"].get<uint64_t>()));
    } else if (e.kind == "drain") {
      // Several drains in one frame add up: 3 and 2 in frame 10 are stored as 5.
      s.drains[e.frame] += e.data["n"].get<size_t>();
    } else if (e.kind == "ready") {
      // If a pair appears twice, the later entry's frame wins.
      s.handOvers[{e.data["what"].get<std::string>(), e.data["id"].get<uint64_t>()}] = e.frame;
    } else if (e.kind == "end") {
      s.endFrame = e.frame;
    } else {
      s.program[e.kind].emplace(e.frame, std::move(e.data));
    }
  }
}

// Writes the end entry that Parse insists on, then lets go of the stream. The header, end frame
// and mismatches stay readable until the next start.
void Recording::Stop() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.mode == Mode::Record && s.out) {
    WriteLocked(Time::frameCount(), "end", Json::object());
    s.out->flush();
  }
  s.mode = Mode::Off;
  s.out = nullptr;
}

Recording::Mode Recording::mode() {
  std::lock_guard lock(S().mutex);
  return S().mode;
}

// The caller holds the mutex, which is not recursive, so this must not lock it. Members of `data`
// named f or k are skipped so they cannot replace the frame and kind.
void Recording::WriteLocked(int frame, std::string_view kind, Json data) {
  State& s = S();
  if (!s.out) return;
  Json line = Json::object();
  line["f"] = frame;
  line["k"] = kind;
  for (auto& [key, value] : data.items()) {
    if (key != "f" && key != "k") line[key] = value;
  }
  // Text that is not UTF-8 (a stray byte from a client) is kept with replacement characters.
  *s.out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The caller holds the mutex. Once the list is full, further mismatches are dropped and the first
// ones kept.
void Recording::Mismatch(std::string what) {
  State& s = S();
  if (s.mismatches.size() < kMaxMismatches) s.mismatches.push_back(std::move(what));
}

// Replay takes the next recorded reading; when none is left it notes a mismatch and returns the
// live time, so the run goes on.
std::chrono::system_clock::time_point Recording::WallNow() {
  using namespace std::chrono;
  const auto live = system_clock::now();
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.mode == Mode::Record) {
    WriteLocked(Time::frameCount(), "wall",
                Json{{"ns", duration_cast<nanoseconds>(live.time_since_epoch()).count()}});
  } else if (s.mode == Mode::Replay) {
    if (s.wall.empty()) {
      Mismatch(fmt::format("frame {}: a reading of the date and time the recording does not have",
                           Time::frameCount()));
      return live;
    }
    const int64_t ns = s.wall.front();
    s.wall.pop_front();
    return system_clock::time_point(duration_cast<system_clock::duration>(nanoseconds(ns)));
  }
  return live;
}

uint32_t Recording::Entropy() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.mode == Mode::Replay) {
    if (!s.entropy.empty()) {
      const uint32_t v = s.entropy.front();
      s.entropy.pop_front();
      return v;
    }
    // After noting the mismatch, replay falls through to the real device below.
    Mismatch(
        fmt::format("frame {}: a draw of outside entropy the recording does not have", Time::frameCount()));
  }
  std::random_device device;
  const uint32_t v = device();
  if (s.mode == Mode::Record) WriteLocked(Time::frameCount(), "entropy", Json{{"v", v}});
  return v;
}

// Replay ignores `live`. After the last recorded value, say 12.0, further calls return about
// 12.0167, then 12.0333.
double Recording::FrameClock(double live) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.mode == Mode::Record) {
    WriteLocked(Time::frameCount(), "clock", Json{{"t", live}});
  } else if (s.mode == Mode::Replay) {
    if (!s.clock.empty()) {
      s.lastClock = s.clock.front();
      s.clock.pop_front();
    } else {
      // Past the recording's last frame: the frames are a sixtieth of a second apart.
      s.lastClock += 1.0 / 60.0;
    }
    return s.lastClock;
  }
  return live;
}

namespace {
// Atomic because the setter and getter below use it without the mutex.
std::atomic<int> handOverDelayFrames{0};
}  // namespace

void Recording::SetHandOverDelay(int frames) { handOverDelayFrames = frames < 0 ? 0 : frames; }

int Recording::handOverDelay() { return handOverDelayFrames; }

// Tells whether the result of `what` number `id` may be handed over in this frame. Replay ignores
// `ready` and answers from the recorded frame: a pair recorded at frame 40 is false at 39 and true
// from 40 on, and an unrecorded pair stays false.
bool Recording::HandOver(std::string_view what, uint64_t id, bool ready, int submittedFrame) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // The delay replaces the caller's `ready`: submitted in frame 100 with a delay of 3, the answer
  // turns true at 103. A negative submittedFrame opts out.
  if (s.mode != Mode::Replay && submittedFrame >= 0 && handOverDelayFrames > 0) {
    ready = Time::frameCount() >= submittedFrame + handOverDelayFrames;
  }
  if (s.mode == Mode::Record) {
    // Callers may ask again after a pair is ready; the set's insert succeeds just once, so one
    // line is written.
    if (ready && s.handedOver.emplace(std::string(what), id).second) {
      WriteLocked(Time::frameCount(), "ready", Json{{"what", what}, {"id", id}});
    }
    return ready;
  }
  if (s.mode == Mode::Replay) {
    auto it = s.handOvers.find({std::string(what), id});
    return it != s.handOvers.end() && it->second <= Time::frameCount();
  }
  return ready;
}

// Replay returns the recorded count whatever `available` is. Recording skips empty drains, which
// is why a frame without an entry reads as 0.
size_t Recording::DrainCount(size_t available) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.mode == Mode::Record) {
    if (available > 0) WriteLocked(Time::frameCount(), "drain", Json{{"n", available}});
    return available;
  }
  if (s.mode == Mode::Replay) {
    auto it = s.drains.find(Time::frameCount());
    return it == s.drains.end() ? 0 : it->second;
  }
  return available;
}

// Does nothing unless recording, so callers need not test the mode.
void Recording::Write(std::string_view kind, Json data) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.mode == Mode::Record) WriteLocked(Time::frameCount(), kind, std::move(data));
}

// Returns copies and removes nothing, so asking again for the same frame gives the same entries.
// Those of one frame keep their recorded order, as a multimap holds equal keys in insertion order.
std::vector<Json> Recording::Due(std::string_view kind, int frame) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  std::vector<Json> out;
  auto k = s.program.find(kind);
  if (k == s.program.end()) return out;
  auto [from, to] = k->second.equal_range(frame);
  for (auto it = from; it != to; ++it) out.push_back(it->second);
  return out;
}

int Recording::EndFrame() {
  std::lock_guard lock(S().mutex);
  return S().endFrame;
}

// Returns a copy made under the lock, so the caller can read it while the run adds more.
std::vector<std::string> Recording::Mismatches() {
  std::lock_guard lock(S().mutex);
  return S().mismatches;
}

// The reference points into the shared state, so a later StartRecording or StartReplay changes
// what it shows.
const Json& Recording::Header() {
  // The header is written once, at StartReplay, before the frames run.
  return S().header;
}

}  // namespace engine
