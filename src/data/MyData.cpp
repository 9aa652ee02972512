/*
 * Keeps the enemy, level and weapon tables in static storage and looks records up by id.
 * InitMyData must run first: it loads each text, and the parsers take the lines from ReadCSV and
 * read their cells by position into records. Enemies and weapons are searched by their id cell,
 * while levels are found by position. Levels past the table are derived from held ones on request,
 * so a lookup can add to the state.
 */
#include "data/MyData.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/ReadCSV.h"
#include "engine/core/Resources.h"
#include "engine/math/NumberFormat.h"

using engine::Result;
using engine::Status;

// No value means not loaded; an empty list means loaded without rows. InitMyData relies on the
// difference.
std::optional<std::vector<MyEnemyData>> MyData::enemies_;
// A deque, because appending at its end leaves references to existing rows valid; a vector could
// move the rows handed out.
std::deque<MySceneData> MyData::scenes_;
std::vector<MyWeaponData> MyData::weapons_;
std::map<int, MySceneData> MyData::farScenes_;
std::optional<Status> MyData::firstLoad_;

namespace {

// Reads the cells of one data row, each by position, remembering the first failure.
class CellReader {
 public:
  CellReader(std::string_view source, const CsvLine& row) : source_(source), row_(row) {}

  // Must succeed before any cell is read, as the readers below index the row unchecked.
  [[nodiscard]] bool Need(size_t cells) {
    if (row_.cells.size() >= cells) return true;
    Fail(fmt::format("{} cells, {} needed", row_.cells.size(), cells));
    return false;
  }
  // A bad cell is recorded and reading goes on, so the record must not be used before status() has
  // been checked.
  int Int(size_t column, std::string_view field) {
    int v = 0;
    if (!engine::TryParseInt(row_.cells[column], v)) {
      Fail(fmt::format("column {} ({}): \"{}\" is not an integer", column, field, row_.cells[column]));
    }
    return v;
  }
  float Float(size_t column, std::string_view field) {
    float v = 0;
    if (!engine::TryParseFloat(row_.cells[column], v)) {
      Fail(fmt::format("column {} ({}): \"{}\" is not a number", column, field, row_.cells[column]));
    }
    return v;
  }
  // True exactly for an integer 1; another integer is false; a non-integer is an error.
  bool Flag(size_t column, std::string_view field) { return Int(column, field) == 1; }
  const std::string& Text(size_t column) const { return row_.cells[column]; }

  [[nodiscard]] Status status() const { return error_.empty() ? Status::Success() : Status::Failure(error_); }

 private:
  void Fail(const std::string& what) {
    // Later failures are dropped: with bad cells in columns 4 and 6, the message names column 4.
    if (error_.empty()) error_ = fmt::format("{} line {}: {}", source_, row_.line, what);
  }

  std::string_view source_;
  const CsvLine& row_;
  std::string error_;
};

// Derived values grow by small steps from table cells; saturate instead of overflowing on a
// nonsensical cell.
int AddClamped(int value, int step) {
  // Summed in a wider type, so INT_MAX + 10 is held at INT_MAX. Only the upper end is checked
  // because the steps passed are positive.
  const long long sum = static_cast<long long>(value) + step;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// One derivation step: the row 30 levels after `b`.
MySceneData DeriveFrom(const MySceneData& b, int id) {
  MySceneData d;
  d.id = id;
  d.atkMax = AddClamped(b.atkMax, 10);
  // The cap also pulls down: a ratio of 99 becomes 100, and a count of 20 becomes 15.
  d.atkRatio = std::min(AddClamped(b.atkRatio, 3), 100);
  d.count = std::min(AddClamped(b.count, 1), 15);
  d.dir = std::min(b.dir + 5.0f, 80.0f);
  d.RateLevel = 10;
  d.TrophyLevel = 0;
  d.pointIndex = b.pointIndex;
  d.Scene = b.Scene;
  d.scorebasescale = 1;
  return d;
}

// `steps` derivation steps from `b` at once, with exactly the values the steps one by one give.
// The integer fields only climb towards their caps; the float is stepped until it stops
// changing, which takes at most a few hundred steps from any sensible table value.
MySceneData DeriveSteps(const MySceneData& b, long long steps, int id) {
  // Supplies the fields that are the same after one step or many; those that depend on the number
  // of steps are overwritten below.
  MySceneData d = DeriveFrom(b, id);
  // Capping once at the end equals capping at every step, since the steps are positive. A ratio of
  // 40 after 67 steps is 40 + 201, capped to 100.
  const auto climb = [steps](int from, long long step, long long cap) {
    return static_cast<int>(std::min(static_cast<long long>(from) + step * steps, cap));
  };
  d.atkMax = climb(b.atkMax, 10, INT_MAX);
  d.atkRatio = climb(b.atkRatio, 3, 100);
  d.count = climb(b.count, 1, 15);
  float dir = b.dir;
  // Stepped rather than multiplied, because repeated float addition can round differently. From 60
  // it goes 65, 70, 75, 80 and stops when 80 repeats. NaN never equals itself, so it needs its own
  // test to end the loop.
  for (long long k = 0; k < steps; ++k) {
    const float next = std::min(dir + 5.0f, 80.0f);
    const bool settled = next == dir || std::isnan(next);
    dir = next;
    if (settled) break;
  }
  d.dir = dir;
  return d;
}

// Data rows of a table: every kept line after the first (the header).
Result<std::vector<CsvLine>> DataRows(std::string_view text, std::string_view source) {
  auto lines = ReadCSV::ReadLines(text, 1, -1, -1, true);
  if (!lines) return Result<std::vector<CsvLine>>::Failure(fmt::format("{}: {}", source, lines.error()));
  std::vector<CsvLine> rows = std::move(lines).value();
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

Result<std::string> LoadTable(const char* path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) return Result<std::string>::Failure(fmt::format("{}: table not found", path));
  return std::move(*text);
}

}  // namespace

Status MyData::ParseEnemyTable(std::string_view text, std::string_view source,
                               std::vector<MyEnemyData>& out) {
  auto rows = DataRows(text, source);
  if (!rows) return Status::Failure(rows.error());
  for (const CsvLine& row : *rows) {
    CellReader r(source, row);
    // A row that is too short stops here, before the reads by position; extra cells are ignored.
    if (!r.Need(14)) return r.status();
    MyEnemyData d;
    // The numbers are file columns, whose order differs from that of the struct's members.
    d.id = r.Int(0, "id");
    d.atk = r.Int(1, "atk");
    d.name = r.Text(2);
    d.chineseName = r.Text(3);
    d.fleeRatio = r.Int(4, "fleeRatio");
    d.attackRatio = r.Int(5, "attackRatio");
    d.maxHp = r.Int(6, "maxHp");
    d.bird = r.Flag(7, "bird");
    d.describe = r.Text(8);
    d.englishName = r.Text(9);
    d.money = r.Int(10, "money");
    d.big = r.Flag(11, "big");
    d.speed = r.Float(12, "speed");
    d.Type = r.Int(13, "Type");
    // Checked before the append, so no record with a bad cell reaches `out`.
    if (Status s = r.status(); !s) return s;
    out.push_back(std::move(d));
  }
  return Status::Success();
}

Status MyData::ParseSceneTable(std::string_view text, std::string_view source, std::deque<MySceneData>& out) {
  auto rows = DataRows(text, source);
  if (!rows) return Status::Failure(rows.error());
  for (const CsvLine& row : *rows) {
    CellReader r(source, row);
    if (!r.Need(9)) return r.status();
    MySceneData d;
    d.id = r.Int(0, "id");
    d.atkMax = r.Int(1, "atkMax");
    d.count = r.Int(2, "count");
    d.atkRatio = r.Int(3, "atkRatio");
    d.dir = r.Float(4, "dir");
    d.TrophyLevel = r.Int(5, "TrophyLevel");
    d.Scene = r.Int(6, "Scene");
    d.pointIndex = r.Int(7, "pointIndex");
    d.scorebasescale = r.Float(8, "scorebasescale");
    // Not in the table: 5 marks a table row, while DeriveFrom sets 10.
    d.RateLevel = 5;
    if (Status s = r.status(); !s) return s;
    // The place in `out` decides which level this is for GetSceneDataByID; the id cell is stored
    // but not compared.
    out.push_back(d);
  }
  return Status::Success();
}

Status MyData::ParseWeaponTable(std::string_view text, std::string_view source,
                                std::vector<MyWeaponData>& out) {
  auto rows = DataRows(text, source);
  if (!rows) return Status::Failure(rows.error());
  for (const CsvLine& row : *rows) {
    CellReader r(source, row);
    if (!r.Need(8)) return r.status();
    MyWeaponData d;
    d.id = r.Int(0, "id");
    d.name = r.Text(1);
    d.bulletCount = r.Int(2, "bulletCount");
    d.power = r.Float(3, "power");
    d.money = r.Int(4, "money");
    d.Type = r.Text(5);
    d.influenceLength = r.Float(6, "influenceLength");
    d.prefab_name = r.Text(7);
    if (Status s = r.status(); !s) return s;
    out.push_back(std::move(d));
  }
  return Status::Success();
}

Status MyData::InitMyData() {
  if (enemies_) return firstLoad_.value_or(Status::Success());

  auto enemyText = LoadTable(kEnemyPath);
  // Returns before the enemy list exists, so a later call tries the load again.
  if (!enemyText) return Status::Failure(enemyText.error());
  // The enemy array exists from here on, even if a row below fails: a later call loads nothing
  // and reports what this one found.
  enemies_.emplace();
  // Each table is read only after the one before succeeded: a bad level row leaves the weapon list
  // empty.
  firstLoad_ = [&]() -> Status {
    if (Status s = ParseEnemyTable(*enemyText, kEnemyPath, *enemies_); !s) return s;
    auto sceneText = LoadTable(kScenePath);
    if (!sceneText) return Status::Failure(sceneText.error());
    if (Status s = ParseSceneTable(*sceneText, kScenePath, scenes_); !s) return s;
    auto weaponText = LoadTable(kWeaponPath);
    if (!weaponText) return Status::Failure(weaponText.error());
    return ParseWeaponTable(*weaponText, kWeaponPath, weapons_);
  }();
  return *firstLoad_;
}

const MyEnemyData* MyData::GetEnemyDataByID(int id) {
  if (!enemies_) return nullptr;
  for (const MyEnemyData& d : *enemies_) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

// Counts rows, so it says nothing about the largest id when ids have gaps or repeat.
int MyData::EnemyMaxCount() { return enemies_ ? static_cast<int>(enemies_->size()) : 0; }

int MyData::EnemyMaxID() {
  int best = 0;
  if (enemies_) {
    for (const MyEnemyData& d : *enemies_) best = std::max(best, d.id);
  }
  return best;
}

bool MyData::HasEnemyWithAtkAtMost(int atkMax) {
  if (!enemies_) return false;
  // Only ids the spawner can draw (0..EnemyMaxID) count.
  const int maxId = EnemyMaxID();
  for (const MyEnemyData& d : *enemies_) {
    // The last test skips a row hidden behind an earlier one with the same id. If id 4 has atk 90
    // and then atk 10, a limit of 20 finds nothing in them, as a lookup of 4 gives the first.
    if (d.atk <= atkMax && d.id >= 0 && d.id <= maxId && GetEnemyDataByID(d.id) == &d) return true;
  }
  return false;
}

std::span<const MyEnemyData> MyData::myenemydatas() {
  if (!enemies_) return {};
  return *enemies_;
}

Result<const MySceneData*> MyData::GetSceneDataByID(int id) {
  using R = Result<const MySceneData*>;
  if (id == 0) return R::Failure("id is 0");
  if (id < 0) return R::Failure(fmt::format("level id {} is out of range", id));

  const int held = static_cast<int>(scenes_.size());
  // Deriving looks 30 rows back, so fewer held rows leave no base. Levels within a short table are
  // still served.
  if (id > held && held < kDeriveBlock) {
    return R::Failure(
        fmt::format("level {} is beyond the level table, which holds {} rows; at least {} are needed "
                    "to derive further levels",
                    id, held, kDeriveBlock));
  }
  // With 60 rows held, level 3060 is still reached by appending blocks, while 3061 is derived
  // alone.
  if (id - held > kFarLevelGap) {
    auto it = farScenes_.find(id);
    if (it == farScenes_.end()) {
      // Level id comes from level id - 30k, the first one at or below the last row held.
      const long long steps = (static_cast<long long>(id) - held + kDeriveBlock - 1) / kDeriveBlock;
      const long long base = id - steps * kDeriveBlock;
      it = farScenes_.emplace(id, DeriveSteps(scenes_[static_cast<size_t>(base - 1)], steps, id)).first;
    }
    return &it->second;
  }
  // Grows by whole blocks: asking for level 75 with 60 held appends 61 to 90.
  while (static_cast<int>(scenes_.size()) < id) {
    // Fixed before the inner loop, because the size changes with each push.
    const int a = static_cast<int>(scenes_.size());
    for (int i = 0; i < kDeriveBlock; ++i) {
      // Level a + i + 1 - 30, already held: a table row or a row of the previous block.
      const MySceneData& b = scenes_[static_cast<size_t>(a + i - kDeriveBlock)];
      scenes_.push_back(DeriveFrom(b, a + i + 1));
    }
  }
  return &scenes_[static_cast<size_t>(id - 1)];
}

int MyData::SceneDataMaxID() { return static_cast<int>(scenes_.size()); }

// Before the load the list is empty, so every id gives null.
const MyWeaponData* MyData::GetMyWeaponDataByID(int id) {
  for (const MyWeaponData& d : weapons_) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

int MyData::WeaponMaxID() {
  int best = 0;
  for (const MyWeaponData& d : weapons_) best = std::max(best, d.id);
  return best;
}

// Invalidates every record and span handed out. The lists must be emptied along with the load
// marker, since the parsers append to them.
void MyData::Reset() {
  enemies_.reset();
  scenes_.clear();
  weapons_.clear();
  farScenes_.clear();
  firstLoad_.reset();
}
