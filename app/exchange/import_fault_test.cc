// The import on the in-memory file system: run once to count the calls it
// makes, then again with the 1st, 2nd, ... of them failing, for each kind of
// fault. After every failure the import reports one clear error line; when
// it says nothing was imported, every file is exactly as before (no copy
// left either); when it says the recipes went in, the table holds them all.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/exchange/import_command.h"
#include "app/model/recipe.h"
#include "platform/file_system_fake.h"
#include "services/tables/dbf_table.h"
#include "services/tables/index_file.h"
#include "services/tables/work_area.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

using Fault = FakeFileSystem::Fault;
using Kind = FakeFileSystem::Kind;
using Files = std::map<std::string, std::string>;

const std::string kSample = std::string(QUILLABY_SOURCE_DIR) + "/data/sample-recipes.mmf";

// The supplied tables with one recipe and both index files.
void Seed(FakeFileSystem& fs) {
  ASSERT_OK(WriteSuppliedTables(fs, "."));
  fs.SetFile(kSample, ReadFileBytes(kSample));  // read through the fake too
  FileLocator locator(fs);
  WorkArea area(locator);
  ASSERT_OK(area.Use("RECIPE"));
  ASSERT_OK(area.AppendBlank());
  ASSERT_OK(area.Replace("NUMBER", Value::Number(7)));
  ASSERT_OK(area.Replace("NAME", Value::Character("Kept")));
  ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
  ASSERT_OK(area.IndexOn("CAT", "REC-SORT"));
  ASSERT_OK(area.Close());
}

struct ImportRun {
  int code = 0;
  std::string err;
  Files before;
  Files after;
};

// The options of an import of `files`.
ImportOptions Importing(std::vector<std::string> files, bool dry_run = false) {
  ImportOptions options;
  options.files = std::move(files);
  options.dry_run = dry_run;
  return options;
}

ImportRun Import(FakeFileSystem& fs, const std::function<void(FakeFileSystem&)>& arm) {
  Seed(fs);
  ImportRun run;
  run.before = fs.Files();
  if (arm) arm(fs);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.code = RunImportCommand(fs, Importing({kSample}));
  testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  run.after = fs.Files();
  return run;
}

// The files but the program's temporaries, which a disk that stays broken
// may keep from being removed (start-up removes them later).
Files WithoutTemporaries(Files files) {
  std::erase_if(files, [](const auto& file) {
    const size_t slash = file.first.rfind('/');
    return file.first.compare(slash == std::string::npos ? 0 : slash + 1, 10, ".quillaby-") == 0;
  });
  return files;
}

// The table's bytes after the header's date: the count and every record.
std::string Records(const std::string& table) { return table.size() > 4 ? table.substr(4) : ""; }

TEST(ImportFaultTest, EveryFailedCallLeavesTheTableAsBeforeOrWithEveryRecipe) {
  ScratchDirectory scratch;
  FakeFileSystem clean_fs;
  const ImportRun clean = Import(clean_fs, nullptr);
  ASSERT_EQ(clean.code, 0) << clean.err;
  {
    // The seeded recipe and the sample's 32.
    std::unique_ptr<DbfTable> table;
    ASSERT_OK(DbfTable::Open(clean_fs, "RECIPE.DBF", "RECIPE.DBF", &table));
    ASSERT_EQ(table->record_count(), 33u);
  }

  const std::regex one_error_line(
      "quillaby import: ([^\\n]*(RECIPE\\.DBF|REC-NO\\.NTX|REC-SORT\\.NTX): "
      "(write|read) error[^\\n]*|[^\\n]*sample-recipes\\.mmf: "
      "Input/output error; nothing imported)\\n");
  struct Target {
    Kind kind;
    std::vector<Fault> faults;
  };
  const Target targets[] = {{Kind::kChange, {Fault::kNoSpace, Fault::kIo, Fault::kShortWrite}},
                            {Kind::kRead, {Fault::kIo}}};
  int runs = 0, untouched = 0, imported = 0;
  for (const Target& target : targets) {
    FakeFileSystem probe;
    int calls = 0;
    Import(probe, [&](FakeFileSystem& fs) { calls = -fs.Count(target.kind); });
    calls += probe.Count(target.kind);
    ASSERT_GT(calls, 0);
    for (bool persistent : {false, true}) {
      for (Fault fault : target.faults) {
        for (int n = 1; n <= calls; ++n) {
          SCOPED_TRACE("call " + std::to_string(n) + " of kind " +
                       std::to_string(static_cast<int>(target.kind)) + ", fault " +
                       std::to_string(static_cast<int>(fault)) +
                       (persistent ? ", and every call after it" : ", once"));
          FakeFileSystem fs;
          ImportRun failed = Import(fs, [&](FakeFileSystem& f) {
            if (persistent) {
              f.FailFrom(target.kind, n, fault);
            } else {
              f.FailCall(target.kind, n, fault);
            }
          });
          if (persistent) {
            fs.StopFailing();  // the disk mended, to look at what is left
            failed.after = WithoutTemporaries(failed.after);
          }
          ++runs;
          EXPECT_TRUE(std::regex_match(failed.err, one_error_line)) << failed.err;
          if (failed.err.ends_with("; nothing imported\n")) {
            EXPECT_EQ(failed.code, 1);
            EXPECT_TRUE(failed.after == failed.before);
            untouched += failed.after == failed.before;
            continue;
          }
          // The recipes went in: the table holds them all and opens; the index
          // files are the old ones or the rebuilt ones, whole.
          ASSERT_TRUE(failed.err.find("recipes imported, but") != std::string::npos) << failed.err;
          EXPECT_EQ(failed.code, kImportedButNotIndexed);
          EXPECT_EQ(Records(failed.after.at("RECIPE.DBF")), Records(clean.after.at("RECIPE.DBF")));
          std::unique_ptr<DbfTable> table;
          EXPECT_OK(DbfTable::Open(fs, "RECIPE.DBF", "RECIPE.DBF", &table));
          for (const char* index : {"REC-NO.NTX", "REC-SORT.NTX"}) {
            const std::string& bytes = failed.after.at(index);
            EXPECT_TRUE(bytes == failed.before.at(index) || bytes == clean.after.at(index))
                << index;
          }
          EXPECT_EQ(failed.after.size(), failed.before.size());  // no copy left behind
          ++imported;
        }
      }
    }
  }
  EXPECT_EQ(untouched + imported, runs);
  std::printf("import: %d failed calls, %d left every file as it was, %d imported all\n", runs,
              untouched, imported);
}

TEST(ImportFaultTest, AFailedWriteWhileReadingALargeFileLeavesEveryFile) {
  // Some 1.7 MB of table: the new table is written a block at a time while
  // the file is read, and the first block's write fails.
  ScratchDirectory scratch;
  const std::string sample = ReadFileBytes(kSample);
  std::string large;
  for (int i = 0; i < 40; ++i) large += sample;
  for (Fault fault : {Fault::kNoSpace, Fault::kShortWrite}) {
    FakeFileSystem fs;
    Seed(fs);
    fs.SetFile("large.mmf", large);
    const Files before = fs.Files();
    fs.FailCall(Kind::kWrite, 1, fault);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ImportOptions options = Importing({"large.mmf"});
    options.keep_duplicates = true;  // the sample's recipes, many times over
    const int code = RunImportCommand(fs, options);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(std::regex_match(
        err, std::regex("quillaby import: large\\.mmf:[0-9]+: cannot write the new table: "
                        "RECIPE\\.DBF: write error \\(is the disk full\\?\\); "
                        "nothing imported\n")))
        << err;
    EXPECT_TRUE(fs.Files() == before);
  }
}

}  // namespace
}  // namespace quillaby
