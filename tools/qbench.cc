// qbench: the table workloads, each as a whole process through the real services.
//
//   qbench generate FILE N   a table of N recipes
//   qbench index FILE        INDEX ON NUMBER TO REC-NO, INDEX ON CAT TO REC-SORT, prepared together
//   qbench index1 FILE       the same, each INDEX ON reading and sorting on its own
//   qbench scan FILE PREFIX  the selection by main category over REC-SORT
//   qbench pack FILE         mark every tenth record, PACK with both indexes open
//   qbench jsonld FILE       read and fit the recipes of a JSON-LD file, as the import does
//                            but writing none: the reading alone, at any size
//
// The index files are written beside FILE.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/exchange/jsonld.h"
#include "app/exchange/recipe_fitting.h"
#include "platform/file_system_linux.h"
#include "platform/processors.h"
#include "services/tables/area_context.h"
#include "services/tables/memory_variables.h"
#include "services/tables/record_filter.h"
#include "services/tables/work_area.h"
#include "tools/lib/bench_table.h"

namespace {

using namespace quillaby;

std::string Beside(const std::string& file, const std::string& name) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

int Fail(const Status& s) {
  std::fprintf(stderr, "qbench: %s\n", s.Message().c_str());
  return 1;
}

int Index(WorkArea& area, const std::string& file, bool together) {
  Status s = area.Use(file);
  if (s.ok() && together) {
    area.PrepareIndexes({{"NUMBER", Beside(file, "REC-NO")}, {"CAT", Beside(file, "REC-SORT")}});
  }
  if (s.ok()) s = area.IndexOn("NUMBER", Beside(file, "REC-NO"));
  if (s.ok()) s = area.IndexOn("CAT", Beside(file, "REC-SORT"));
  if (s.ok()) s = area.Close();
  if (!s.ok()) return Fail(s);
  return 0;
}

// As the main menu leaves it: SET EXACT off, the program's area 1.
int Scan(WorkAreas& areas, const std::string& file, const std::string& prefix) {
  MemoryVariables variables;
  variables.Assign("MEM_CAT", Value::Character(prefix));
  variables.Assign("CONDIT", Value::Character(" UPPER(CAT)  = UPPER(TRIM(MEM_CAT))"));
  AreaContext context(areas, variables);
  WorkArea& area = areas.current();
  Status s = area.Use(file);
  if (s.ok()) s = area.SetIndex({Beside(file, "REC-SORT")});
  if (!s.ok()) return Fail(s);
  area.SetFilter(std::make_unique<VariableFilter>("CONDIT"), context);
  uint64_t count = 0;
  for (s = area.GoTop(); s.ok() && !area.eof(); s = area.Skip(1)) ++count;
  if (s.ok()) s = area.Close();
  if (!s.ok()) return Fail(s);
  std::printf("%llu\n", static_cast<unsigned long long>(count));
  return 0;
}

int Pack(WorkArea& area, const std::string& file) {
  Status s = area.Use(file);
  if (s.ok()) s = area.SetIndex({Beside(file, "REC-NO"), Beside(file, "REC-SORT")});
  for (uint32_t r = 10; s.ok() && r <= area.reccount(); r += 10) {
    s = area.Goto(r);
    if (s.ok()) s = area.Delete();
  }
  if (s.ok()) s = area.Pack();
  uint32_t left = area.reccount();
  if (s.ok()) s = area.Close();
  if (!s.ok()) return Fail(s);
  std::printf("%u\n", left);
  return 0;
}

int ReadJson(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qbench: cannot open %s\n", file.c_str());
    return 1;
  }
  auto next = [&in] {
    std::string piece(64 * 1024, '\0');
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    piece.resize(static_cast<size_t>(in.gcount()));
    return piece;
  };
  uint64_t count = 0;
  int transliterated = 0;
  ReadError error;
  auto fit = [&count](ExchangeRecipe&& r) {
    (void)FitRecipe(r);
    ++count;
    return true;
  };
  if (!ReadJsonLd(next, fit, &transliterated, &error)) {
    std::fprintf(stderr, "qbench: %s:%d: %s\n", file.c_str(), error.line, error.message.c_str());
    return 1;
  }
  std::printf("%llu\n", static_cast<unsigned long long>(count));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  LinuxFileSystem fs;
  FileLocator locator(fs);
  WorkAreas areas(locator, nullptr, TableOptions{.workers = UsableProcessors()});
  WorkArea& area = areas.current();
  if (command == "generate" && argc == 4) {
    Status s =
        GenerateRecipes(fs, argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    return s.ok() ? 0 : Fail(s);
  }
  if (command == "index" && argc == 3) return Index(area, argv[2], true);
  if (command == "index1" && argc == 3) return Index(area, argv[2], false);
  if (command == "scan" && argc == 4) return Scan(areas, argv[2], argv[3]);
  if (command == "pack" && argc == 3) return Pack(area, argv[2]);
  if (command == "jsonld" && argc == 3) return ReadJson(argv[2]);
  std::fprintf(stderr,
               "usage: qbench generate FILE N | index FILE | index1 FILE | scan FILE PREFIX |"
               " pack FILE | jsonld FILE\n");
  return 2;
}
