// Fuzzes the DBF reader: any bytes as a table file must open with a Status
// or be walked record by record, indexed and read field by field, never
// reading past what the file holds.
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

// A scratch directory in memory, named by its full path (the fuzzer's own
// working directory holds the corpus and stays as it is), removed when the
// fuzzer ends.
const std::string& Directory() {
  static const ScratchDirectory dir(ScratchDirectory::Mode::kStayPut, "/dev/shm");
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string table = Directory() + "/FUZZ";
  {
    std::ofstream out(table + ".DBF", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  if (!area.Use(table).ok()) return 0;
  if (area.fields().empty()) std::abort();
  const uint32_t count = area.reccount();
  for (int pass = 0; pass < 2; ++pass) {
    if (!area.GoTop().ok()) return 0;
    uint32_t seen = 0;
    while (!area.eof()) {
      for (const FieldInfo& f : area.fields()) {
        std::optional<Value> v = area.Field(f.name);
        if (!v || (v->is_character() && v->text.size() != static_cast<size_t>(f.width))) {
          std::abort();
        }
      }
      if (++seen > count || !area.Skip(1).ok()) std::abort();
    }
    if (seen != count || area.recno() != count + 1) std::abort();
    // The second pass walks in the order of an index on the first field.
    if (!area.IndexOn(area.fields()[0].name, table).ok()) return 0;
  }
  if (area.AppendBlank().ok() && area.reccount() != count + 1) std::abort();
  area.Close();
  return 0;
}
