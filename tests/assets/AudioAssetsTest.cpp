// The shipped sound clips: every AudioType member must have a playable clip under Audio/, the
// animal cries must come in the order the spawner picks them by cry class, and the animals' body
// sounds must be indexed, playable and of their kind's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// AudioType members in enumeration order (0..102); a member's name is its clip's file name.
constexpr std::array<std::string_view, 103> kAudioTypes = {
    "水果破碎", "盒子破碎", "玻璃破碎", "击中铁质物体", "击中木制物体", "手枪开火", "击中木板",
    "击中金属片", "击中水泥", "木头击中", "子弹击中杆子", "子弹击中铁板", "主界面BGM", "蝙蝠", "切换",
    "VO_1", "VO_2", "VO_3", "VO_4", "VO_5", "VO_6", "VO_7", "VO_8", "VO_9", "VO_10",
    "VO_g1", "VO_g2", "VO_g3", "VO_g4", "VO_g5", "FINISH",
    "胜利", "失败", "奖杯获得", "获得钱", "按钮点击", "星星达成", "Ready", "Go", "GetBullet",
    "RotatePrize", "bgm", "爆炸", "RPG发射", "开炮", "爆头", "打死爆金币", "打雷", "打中子弹箱子",
    "奖励关音乐",
    "Pistol01", "Pistol01_换弹", "Pistol02", "Pistol02_换弹", "Pistol02_瞄准",
    "Pistol03", "Pistol03_换弹", "Pistol04", "Pistol04_换弹",
    "SMG01", "SMG01_换弹", "SMG02", "SMG02_换弹", "SMG03", "SMG03_换弹", "SMG04", "SMG04_换弹",
    "ShotGun01", "ShotGun01_换弹", "ShotGun01_上膛", "ShotGun02", "ShotGun02_换弹", "ShotGun02_上膛",
    "ShotGun03", "ShotGun03_换弹", "ShotGun03_上膛", "ShotGun04", "ShotGun04_换弹", "ShotGun04_上膛",
    "ShotGun05", "ShotGun05_换弹", "ShotGun05_上膛",
    "SR01", "SR01_换弹", "SR01_上膛", "SR02", "SR02_换弹", "SR02_上膛", "SR03", "SR03_换弹",
    "SR03_上膛", "SR04", "SR04_换弹", "SR04_上膛", "SR05", "SR05_换弹", "SR05_上膛",
    "名次", "购买", "死亡", "GlassBroken", "win", "危险",
};

// Cry class of each of the first fifteen cries: indices 0-2, 3-6, 7-13 and 14.
constexpr std::array<int, 15> kCryClasses = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3};

// The reader fills this from top to bottom and stops at the first problem, so fields may already
// hold values when error is set; check error before trusting the rest.
struct WavInfo {
  std::string error;  // empty when the file parsed
  uint16_t format = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint32_t frames = 0;
  int peak = 0;  // largest absolute 16-bit sample

  // A file that failed to parse has a zero rate and gives 0.0 instead of dividing by zero. 11025
  // frames at 22050 Hz give 0.5.
  [[nodiscard]] double Seconds() const { return sampleRate ? double(frames) / sampleRate : 0.0; }
};

// There is no bounds check: the caller must know that at + 3 is inside b. Each byte is widened to
// unsigned before its shift, so a top byte of 0x80 or more cannot land in the sign bit of an int.
// Bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A deliberately strict RIFF/WAVE reader: walks the chunks, requires "fmt " before "data" and
// every chunk inside the file, and measures the peak of 16-bit sample data.
WavInfo ReadWav(const fs::path& path) {
  WavInfo info;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    info.error = "cannot open";
    return info;
  }
  // The whole file is held in memory, so every later check can compare an offset with b.size().
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Gives false when fewer than four bytes are left, so it can be asked at any offset.
  auto tag = [&](size_t at, std::string_view t) {
    return at + 4 <= b.size() && std::equal(t.begin(), t.end(), b.begin() + at);
  };
  // The length test comes first: with at least 12 bytes present, the size field at offset 4 can be
  // read without a further check.
  if (b.size() < 12 || !tag(0, "RIFF") || !tag(8, "WAVE")) {
    info.error = "not a RIFF/WAVE file";
    return info;
  }
  // The RIFF size leaves out the tag and the size field itself, hence the 8. Adding in 64 bits
  // keeps a size close to 4 GiB from wrapping to a small number. Bytes after the declared end are
  // tolerated.
  if (uint64_t(Le32(b, 4)) + 8 > b.size()) {
    info.error = "RIFF size runs past the end of the file";
    return info;
  }
  bool haveFmt = false;
  size_t at = 12;
  // A chunk header takes eight bytes; a shorter tail ends the walk and is judged after the loop.
  while (at + 8 <= b.size()) {
    const uint32_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    // Once this has passed, the body can be read, and stepped over, without leaving the buffer.
    if (uint64_t(body) + size > b.size()) {
      info.error = "chunk runs past the end of the file";
      return info;
    }
    if (tag(at, "fmt ")) {
      // The last field read below is two bytes at offset 14, so 16 bytes are the least that will
      // do. Longer fmt chunks are accepted and their extra bytes ignored.
      if (size < 16) {
        info.error = "fmt chunk too short";
        return info;
      }
      info.format = Le16(b, body);
      info.channels = Le16(b, body + 2);
      info.sampleRate = Le32(b, body + 4);
      info.bitsPerSample = Le16(b, body + 14);
      haveFmt = true;
    } else if (tag(at, "data")) {
      if (!haveFmt) {
        info.error = "data before fmt";
        return info;
      }
      // The integer division makes any depth under 8 bits count as zero bytes, and so does a
      // channel count of zero; both must be refused before the division that gives the frames.
      const uint32_t frameBytes = uint32_t(info.channels) * (info.bitsPerSample / 8);
      if (frameBytes == 0) {
        info.error = "zero-sized frames";
        return info;
      }
      // An incomplete last frame is dropped. Twelve bytes of 16-bit stereo are 12 / 4 = 3 frames.
      info.frames = size / frameBytes;
      if (info.bitsPerSample == 16) {
        // All channels share one peak, since samples are taken one by one and not by frame. The i
        // + 1 test leaves out a single odd byte at the end.
        for (size_t i = body; i + 1 < body + size; i += 2) {
          // The cast to int16_t brings the sign back: 0xF448 is 62536 unsigned and -3000 signed.
          // Keeping it in an int lets -32768 be negated to 32768 without overflow.
          const int v = int16_t(Le16(b, i));
          info.peak = std::max(info.peak, v < 0 ? -v : v);
        }
      }
      // The first data chunk ends the walk, so chunks behind it are not checked.
      return info;
    }
    // For a 3-byte body starting at offset 20 the next header is at 20 + 3 + 1 = 24. The size
    // field does not count the pad byte.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  info.error = haveFmt ? "no data chunk" : "no fmt chunk";
  return info;
}

// With the variable unset this is the relative path "Audio", so the tests of the shipped clips
// assert the variable before they come here.
fs::path AudioDir() {
  const char* assets = std::getenv("TW_ASSETS_DIR");
  return fs::path(assets ? assets : "") / "Audio";
}

// Playable by the game's audio backend, audibly there and not clipped.
void ExpectPlayableClip(const fs::path& file) {
  SCOPED_TRACE(file.string());
  // A failed ASSERT returns from this helper only. The caller's loop goes on, so one run reports
  // every bad clip and not just the first.
  ASSERT_TRUE(fs::is_regular_file(file)) << "missing clip";
  const WavInfo w = ReadWav(file);
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.format, 1) << "not PCM";
  EXPECT_EQ(w.channels, 1) << "not mono";
  EXPECT_EQ(w.bitsPerSample, 16);
  EXPECT_TRUE(w.sampleRate == 22050 || w.sampleRate == 44100) << w.sampleRate;
  // At 22050 Hz this asks for at least 1103 frames.
  EXPECT_GE(w.Seconds(), 0.05);
  // the clips are levelled near full scale; one peaking below -20 dBFS is silent in the mix
  EXPECT_GE(w.peak, 3277) << "silent or nearly so";
  // 0.99 × 32767 is 32439.3, rounded up here. The peak is taken over the absolute values, so the
  // negative side is held to the same limit.
  EXPECT_LE(w.peak, 32440) << "clipped (peak above 0.99 of full scale)";
}

struct CryEntry {
  std::string file;
  int cls = -1;
  std::string what;
};

// error is written only on failure and never cleared, so pass it in empty. After a malformed line
// the entries read before it are still returned.
std::vector<CryEntry> ReadCryIndex(const fs::path& path, std::string& error) {
  std::vector<CryEntry> out;
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path.string();
    return out;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Blank lines are counted before they are skipped, so the number in a message matches the line
    // in the file.
    ++lineNo;
    if (line.empty()) continue;
    std::istringstream fields(line);
    CryEntry e;
    std::string cls;
    // The first two reads stop at a tab and the third takes the rest of the line, so a description
    // may itself contain tabs. A line with too few fields makes one of the reads fail, and the
    // size of cls is tested before its first character is looked at.
    if (!std::getline(fields, e.file, '\t') || !std::getline(fields, cls, '\t') ||
        !std::getline(fields, e.what) || e.what.empty() || cls.size() != 1 || cls[0] < '0' || cls[0] > '3') {
      error = "line " + std::to_string(lineNo) + " is not <file>\\t<class 0-3>\\t<description>";
      return out;
    }
    e.cls = cls[0] - '0';
    out.push_back(e);
  }
  return out;
}

// The animals' body sounds: "<file>\t<description>" lines.
std::vector<std::pair<std::string, std::string>> ReadBodyIndex(const fs::path& path, std::string& error) {
  // Same contract as ReadCryIndex: error must come in empty, and a bad line ends the reading with
  // the earlier entries returned.
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path.string();
    return out;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    // Exactly one tab is allowed, with text on both sides. In "a.wav\t" the tab is at 5 and the
    // size is 6, so the description is empty; in "a.wav\tx\ty" the search from 6 finds a second
    // tab at 7.
    if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size() || line.find('\t', tab + 1) != std::string::npos) {
      error = "line " + std::to_string(lineNo) + " is not <file>\\t<description>";
      return out;
    }
    out.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return out;
}

// How long each kind of body sound may run: a footfall is padded to the pause before the next
// step, a hit is a knock, a death a groan and the fall after it.
struct LengthBounds {
  // Compared with the start of the file name; the limits are in seconds and both are inclusive.
  std::string_view prefix;
  double min, max;
};
// No prefix here is the start of another, so a file matches one row at most; keep it so when
// adding a kind. A new row also needs at least one shipped clip, because the body sound test
// expects every kind to be met.
constexpr std::array<LengthBounds, 7> kBodyLengths = {{
    {"step_", 0.15, 0.8},
    {"hit_", 0.1, 0.5},
    {"death_", 0.4, 3.0},
    {"attack_", 0.15, 1.2},
    {"wing_flap", 0.08, 0.3},
    {"bird_hit", 0.1, 0.6},
    {"bird_death", 0.4, 2.0},
}};

// ---------------------------------------------------------------- the shipped clips

TEST(AudioAssets, EveryAudioTypeHasAPlayableClip) {
  ASSERT_NE(std::getenv("TW_ASSETS_DIR"), nullptr) << "TW_ASSETS_DIR must name the assets folder";
  for (std::string_view name : kAudioTypes) ExpectPlayableClip(AudioDir() / (std::string(name) + ".wav"));
}

TEST(AudioAssets, AudioTypeTableHasNoDuplicates) {
  // A set keeps one of each name, so a repeat makes it smaller than the table. Names missing from
  // the initialiser would be empty strings, and two or more of those collapse as well.
  std::set<std::string_view> seen(kAudioTypes.begin(), kAudioTypes.end());
  EXPECT_EQ(seen.size(), kAudioTypes.size());
}

TEST(AudioAssets, CriesAreIndexedInCryClassOrder) {
  ASSERT_NE(std::getenv("TW_ASSETS_DIR"), nullptr);
  const fs::path dir = AudioDir() / "Cries";
  std::string error;
  const std::vector<CryEntry> index = ReadCryIndex(dir / "index.txt", error);
  ASSERT_EQ(error, "");
  // More cries than the fifteen with a fixed class are welcome. Fewer must stop the test here,
  // since the loop below indexes by position.
  ASSERT_GE(index.size(), kCryClasses.size());
  for (size_t i = 0; i < kCryClasses.size(); ++i) EXPECT_EQ(index[i].cls, kCryClasses[i]) << index[i].file;

  std::set<std::string> listed;
  // Runs over the whole index, so cries after the fifteenth must be playable and listed once too.
  for (const CryEntry& e : index) {
    EXPECT_TRUE(listed.insert(e.file).second) << "listed twice: " << e.file;
    ExpectPlayableClip(dir / e.file);
  }
  // a clip in the folder but not in the index would be silently left out of the order
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() == ".wav") {
      EXPECT_TRUE(listed.count(f.path().filename().string())) << f.path();
    }
  }
}

TEST(AudioAssets, AnimalBodySoundsAreIndexedPlayableAndOfTheirLength) {
  ASSERT_NE(std::getenv("TW_ASSETS_DIR"), nullptr);
  const fs::path dir = AudioDir() / "Animals";
  std::string error;
  const auto index = ReadBodyIndex(dir / "index.txt", error);
  ASSERT_EQ(error, "");
  ASSERT_FALSE(index.empty());
  std::set<std::string> listed;
  std::set<std::string_view> kinds;
  for (const auto& [file, what] : index) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(listed.insert(file).second) << "listed twice";
    ExpectPlayableClip(dir / file);
    // Read a second time because ExpectPlayableClip hands nothing back. If the file is missing or
    // broken, the rate check below fails as well.
    const WavInfo w = ReadWav(dir / file);
    // Stricter than ExpectPlayableClip, which also accepts 44100.
    EXPECT_EQ(w.sampleRate, 22050u);
    const LengthBounds* bounds = nullptr;
    for (const LengthBounds& b : kBodyLengths) {
      // Searching backwards from position 0 can only match at the very start, so "bird_hit" does
      // not count as "hit_".
      if (file.rfind(b.prefix, 0) == 0) bounds = &b;
    }
    // Must be an ASSERT: bounds is dereferenced right below.
    ASSERT_NE(bounds, nullptr) << "a body sound of no known kind";
    kinds.insert(bounds->prefix);
    EXPECT_GE(w.Seconds(), bounds->min);
    EXPECT_LE(w.Seconds(), bounds->max);
  }
  // The set collects the prefixes met, so its size equals the table's only when each kind has at
  // least one clip.
  EXPECT_EQ(kinds.size(), kBodyLengths.size()) << "some kind of body sound is missing";
  for (const auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() == ".wav") {
      EXPECT_TRUE(listed.count(f.path().filename().string())) << "not in the index: " << f.path();
    }
  }
}

// ---------------------------------------------------------------- the reader itself

class WavReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path gives each test of this fixture its own folder.
    dir_ = fs::path(testing::TempDir()) /
           ("tw_wav_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same seed may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Low byte first, the inverse of Le32: 22050 is written as 22 56 00 00 (hex).
  static void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
  }
  static void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
  }
  // The size field holds the length without padding. "abc" becomes 4 + 4 + 3 + 1 = 12 bytes with a
  // stated size of 3.
  static std::string Chunk(std::string_view id, const std::string& body) {
    std::string s(id);
    Put32(s, uint32_t(body.size()));
    s += body;
    if (body.size() & 1) s.push_back('\0');
    return s;
  }
  // Builds the 16-byte body that ReadWav needs at least. Mono 16-bit at 22050 Hz gets 44100 bytes
  // per second and 2 bytes per frame; the reader skips these two derived fields.
  static std::string Fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t format = 1) {
    std::string f;
    Put16(f, format);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * (bits / 8));
    Put16(f, uint16_t(channels * (bits / 8)));
    Put16(f, bits);
    return Chunk("fmt ", f);
  }
  static std::string Samples(const std::vector<int16_t>& v) {
    std::string d;
    for (int16_t x : v) Put16(d, uint16_t(x));
    return Chunk("data", d);
  }
  static std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // Counts "WAVE" and the chunks but not the first eight bytes, which ReadWav adds back.
    Put32(s, uint32_t(4 + chunks.size()));
    return s + "WAVE" + chunks;
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned. Writing the same name again replaces the content.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  fs::path dir_;
};

TEST_F(WavReaderTest, ReadsFormatLengthAndPeakPastOtherChunks) {
  // an odd-sized chunk before fmt checks the pad byte is skipped
  const std::string bytes = Riff(Chunk("LIST", "abc") + Fmt(1, 22050, 16) + Samples({0, 120, -3000, 7}));
  const WavInfo w = ReadWav(Write("ok.wav", bytes));
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.sampleRate, 22050u);
  EXPECT_EQ(w.bitsPerSample, 16);
  EXPECT_EQ(w.frames, 4u);
  EXPECT_EQ(w.peak, 3000);
}

// Six interleaved samples over two channels make three frames. Silence is no error to the reader;
// only ExpectPlayableClip turns it down.
TEST_F(WavReaderTest, ReportsStereoFramesAndSilence) {
  const WavInfo w = ReadWav(Write("st.wav", Riff(Fmt(2, 44100, 16) + Samples({0, 0, 0, 0, 0, 0}))));
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.frames, 3u);
  EXPECT_EQ(w.peak, 0);
}

TEST_F(WavReaderTest, RejectsBrokenFiles) {
  const std::string good = Riff(Fmt(1, 22050, 16) + Samples({1, 2, 3, 4}));
  // The whole file is 12 + 24 + 16 = 52 bytes and its RIFF size still says so, which the remaining
  // 49 cannot satisfy.
  std::string truncated = good.substr(0, good.size() - 3);
  std::string noData = Riff(Fmt(1, 22050, 16));
  // Both chunks are intact; only their order is wrong.
  std::string dataFirst = Riff(Samples({1, 2}) + Fmt(1, 22050, 16));
  std::string notRiff = "RIFX" + good.substr(4);
  // Replaces bytes 8 to 11, the form type, and leaves the sizes correct.
  std::string notWave = good.substr(0, 8) + "AVI " + good.substr(12);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"truncated", truncated}, {"noData", noData}, {"dataFirst", dataFirst},
               {"notRiff", notRiff},     {"notWave", notWave}, {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(ReadWav(Write(std::string(c.name) + ".wav", c.bytes)).error, "");
  }
  EXPECT_NE(ReadWav(dir_ / "absent.wav").error, "");
}

TEST_F(WavReaderTest, CryIndexRejectsMalformedLines) {
  std::string error;
  Write("good.txt", "cry_00.wav\t0\trabbit\n\ncry_01.wav\t3\telephant\n");
  const auto good = ReadCryIndex(dir_ / "good.txt", error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(good.size(), 2u);
  EXPECT_EQ(good[1].file, "cry_01.wav");
  EXPECT_EQ(good[1].cls, 3);
  // In turn: no tabs at all, a class outside 0-3, and no description.
  for (const char* bad : {"cry_00.wav 0 rabbit\n", "cry_00.wav\t7\trabbit\n", "cry_00.wav\t0\n"}) {
    // The reader leaves error alone on success, so without this an earlier message would hide a
    // bad line that was accepted.
    error.clear();
    Write("bad.txt", bad);
    ReadCryIndex(dir_ / "bad.txt", error);
    EXPECT_NE(error, "") << bad;
  }
}

}  // namespace

TEST_F(WavReaderTest, BodyIndexRejectsMalformedLines) {
  std::string error;
  const auto good = ReadBodyIndex(Write("good.txt", "a.wav\tone\n\nb.wav\ttwo words\n"), error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(good.size(), 2u);
  EXPECT_EQ(good[1].first, "b.wav");
  EXPECT_EQ(good[1].second, "two words");
  // One line for each rule: no tab, empty file name, empty description, second tab.
  for (const char* bad : {"a.wav\n", "\tdescription\n", "a.wav\t\n", "a.wav\tx\ty\n"}) {
    error.clear();
    (void)ReadBodyIndex(Write("bad.txt", bad), error);
    EXPECT_NE(error, "") << bad;
  }
  error.clear();
  (void)ReadBodyIndex(dir_ / "missing.txt", error);
  EXPECT_NE(error, "");
}
