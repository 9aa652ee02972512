// Table texts come from asset files a content author edits by hand: every reader must turn any
// text into rows or an error, never crash.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "data/DataTable.h"
#include "data/EnemyData.h"
#include "data/LanguageData.h"
#include "data/MyData.h"
#include "data/ReadCSV.h"
#include "data/RecordField.h"
#include "data/ScendData.h"
#include "data/TrophyData.h"
#include "data/WeaponData.h"

namespace {

template <class T>
void Fill(const DataTable& table) {
  std::vector<T> list;
  (void)FillRecords(table, list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first bytes pick the row range and cell count of the windowed read.
  int startRow = 1, endRow = -1, endColumn = -1;
  bool jump = true;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size >= 3) {
    startRow = 1 + data[0] % 8;
    endRow = data[1] % 16 == 0 ? -1 : startRow + data[1] % 16;
    endColumn = static_cast<int>(data[2] % 20) - 1;
    jump = (data[0] & 0x80) != 0;
  }

  (void)ReadCSV::Read(text);
  (void)ReadCSV::Read(text, startRow, 0, endRow, endColumn, jump);

  std::vector<MyEnemyData> enemies;
  (void)MyData::ParseEnemyTable(text, "fuzz", enemies);
  std::deque<MySceneData> scenes;
  (void)MyData::ParseSceneTable(text, "fuzz", scenes);
  std::vector<MyWeaponData> weapons;
  (void)MyData::ParseWeaponTable(text, "fuzz", weapons);

  auto table = DataTable::Parse(text, "fuzz");
  if (table.ok()) {
    Fill<TrophyData>(*table);
    Fill<WeaponData>(*table);
    Fill<LanguageData>(*table);
    Fill<ScendData>(*table);
    Fill<EnemyData>(*table);
  }
  return 0;
}
