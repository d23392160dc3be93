// Fuzzes the index reader: any bytes as an index file over a small fixed
// table must be refused with a Status, or give an order that visits every
// record once and seeks that stay inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "services/tables/work_area.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/test_files.h"

namespace {

using namespace quillaby;

constexpr uint32_t kRecords = 3;

// The table the seed corpus was written for: NUMBER N4 and CAT C10, three
// records, in a scratch directory in memory named by its full path (the
// fuzzer's own working directory holds the corpus), removed when the
// fuzzer ends.
std::string MakeTable() {
  static const ScratchDirectory dir(ScratchDirectory::Mode::kStayPut, "/dev/shm");
  std::string table = dir.Path("FUZZ");
  if (!DbfTable::Create(TestFiles(), table + ".DBF", "FUZZ.DBF",
                        {{"NUMBER", 'N', 4, 0}, {"CAT", 'C', 10, 0}}, {1986, 9, 29})
           .ok()) {
    std::abort();
  }
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  const char* cats[kRecords] = {"SOUP", "CAKE", "SOUP"};
  if (!area.Use(table).ok()) std::abort();
  for (uint32_t i = 0; i < kRecords; ++i) {
    if (!area.AppendBlank().ok() ||
        !area.Replace("NUMBER", Value::Number(static_cast<double>(7 - 3 * i))).ok() ||
        !area.Replace("CAT", Value::Character(cats[i])).ok()) {
      std::abort();
    }
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string table = MakeTable();
  {
    std::ofstream out(table + ".NTX", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  if (!area.Use(table).ok()) std::abort();
  if (!area.SetIndex({table}).ok()) return 0;
  uint32_t seen = 0;
  while (!area.eof()) {
    if (area.recno() < 1 || area.recno() > kRecords || ++seen > kRecords) std::abort();
    if (!area.Skip(1).ok()) std::abort();
  }
  if (seen != kRecords) std::abort();
  area.Seek(Value::Number(4));
  area.Seek(Value::Character("SOUP"));
  if (!area.eof() && (area.recno() < 1 || area.recno() > kRecords)) std::abort();
  area.Close();
  return 0;
}
