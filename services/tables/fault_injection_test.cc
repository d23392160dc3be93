// Every write path, run once on the in-memory file system to count the calls
// that change files, then again with the 1st, 2nd, ... of those calls
// failing, for each kind of fault, once or from that call on (a disk that
// stays full: the clean-up fails too). After every failure the program
// reports a write fault (or, for EIO, a read fault) naming the file, each
// file is as it was before or as the run without faults left it, and the
// table opens with every record it had before. A failure the program gets
// over (the start-up build reads the table again itself) must leave what
// the run without faults left. The work areas use four threads and read
// tables in small parts, so that the threaded reads and sorts fail too.
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/clock_fake.h"
#include "platform/file_system_fake.h"
#include "services/tables/dbf_table.h"
#include "services/tables/mem_file.h"
#include "services/tables/work_area.h"
#include "tests/lib/status_matchers.h"

namespace quillaby {
namespace {

using Fault = FakeFileSystem::Fault;
using Kind = FakeFileSystem::Kind;
using Files = std::map<std::string, std::string>;

const std::vector<FieldInfo> kFields = {{"NUMBER", 'N', 4, 0}, {"CAT", 'C', 6, 0}};
const TableOptions kThreaded = {.workers = 4, .part_bytes = 4096};

struct WritePath {
  const char* name;
  std::function<Status(WorkArea& area, FileSystem& fs)> run;
};

const std::vector<WritePath>& Paths() {
  static const std::vector<WritePath> paths = {
      {"append", [](WorkArea& a, FileSystem&) { return a.AppendBlank(); }},
      {"field replace",
       [](WorkArea& a, FileSystem&) {
         Status s = a.Goto(2);
         return s.ok() ? a.Replace("NUMBER", Value::Number(7)) : s;
       }},
      {"delete mark",
       [](WorkArea& a, FileSystem&) {
         Status s = a.Goto(1);
         return s.ok() ? a.Delete() : s;
       }},
      {"PACK", [](WorkArea& a, FileSystem&) { return a.Pack(); }},
      {"ZAP", [](WorkArea& a, FileSystem&) { return a.Zap(); }},
      {"index write", [](WorkArea& a, FileSystem&) { return a.IndexOn("CAT", "REC-SORT"); }},
      {"big index",
       [](WorkArea& a, FileSystem&) {
         Status s = a.Use("BIG");
         return s.ok() ? a.IndexOn("CAT", "BIG") : s;
       }},
      {"start-up build",
       [](WorkArea& a, FileSystem&) {
         Status s = a.Use("BIG");
         if (!s.ok()) return s;
         a.PrepareIndexes({{"NUMBER", "BIG-NO"}, {"CAT", "BIG"}});
         s = a.IndexOn("NUMBER", "BIG-NO");
         return s.ok() ? a.IndexOn("CAT", "BIG") : s;
       }},
      {"SAVE TO",
       [](WorkArea&, FileSystem& fs) {
         return WriteMemFile(fs, "CONFIG.MEM", {{"MPATH", Value::Character("C:\\NEW")}});
       }},
      {"SDF import", [](WorkArea& a, FileSystem&) { return a.AppendFromSdf("IN.TXT"); }},
  };
  return paths;
}

// A table whose index on CAT is written in several pieces: more than 64 KB
// of entries.
const std::string& BigTable() {
  static const std::string bytes = [] {
    FakeFileSystem fs;
    std::unique_ptr<DbfTable> table;
    if (!DbfTable::Create(fs, "BIG.DBF", "BIG.DBF", kFields, {1986, 9, 29}).ok() ||
        !DbfTable::Open(fs, "BIG.DBF", "BIG.DBF", &table).ok()) {
      return std::string();
    }
    std::string record = table->BlankRecord();
    for (int i = 0; i < 20000; ++i) {
      char number[8], cat[8];
      std::snprintf(number, sizeof number, "%4d", (i * 31) % 10000);
      std::snprintf(cat, sizeof cat, "%06d", (i * 7919) % 20000);
      record.replace(1, 4, number);
      record.replace(5, 6, cat);
      if (!table->Append(record).ok()) return std::string();
    }
    return table->Close().ok() ? fs.Files().at("BIG.DBF") : std::string();
  }();
  return bytes;
}

// A table of three recipes (the third marked), its index, a MEM file, a
// text file to import and a bigger table, on a fresh in-memory file system.
void Seed(FakeFileSystem& fs, FakeClock& clock) {
  FileLocator locator(fs);
  ASSERT_OK(DbfTable::Create(fs, "RECIPE.DBF", "RECIPE.DBF", kFields, {1986, 9, 29}));
  WorkArea area(locator, &clock);
  ASSERT_OK(area.Use("RECIPE"));
  for (int i = 1; i <= 3; ++i) {
    ASSERT_OK(area.AppendBlank());
    ASSERT_OK(area.Replace("NUMBER", Value::Number(i)));
    ASSERT_OK(area.Replace("CAT", Value::Character("CAT" + std::to_string(i))));
  }
  ASSERT_OK(area.Delete());
  ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
  ASSERT_OK(area.Close());
  ASSERT_OK(WriteMemFile(fs, "CONFIG.MEM", {{"MPATH", Value::Character("C:\\")}}));
  fs.SetFile("IN.TXT", "   9SOUP  \r\n");
  ASSERT_FALSE(BigTable().empty());
  fs.SetFile("BIG.DBF", BigTable());
}

// The records of the table as the file holds them, each with its mark.
std::vector<std::string> Records(const std::string& table) {
  const size_t header = 32 + 32 * kFields.size() + 1, length = 1 + 4 + 6;
  std::vector<std::string> records;
  for (size_t at = header; at + length <= table.size(); at += length) {
    records.push_back(table.substr(at, length));
  }
  return records;
}

struct Outcome {
  Status status;
  Files before;
  Files after;
};

// Opens the table with its index, then runs `path` and closes the area
// (which writes what the index still holds); `fail` arms the fault first.
Outcome RunPath(const WritePath& path, const std::function<void(FakeFileSystem&)>& fail,
                FakeFileSystem& fs) {
  FakeClock clock;
  clock.set_today({2030, 1, 2});
  Seed(fs, clock);
  FileLocator locator(fs);
  WorkArea area(locator, &clock, kThreaded);
  Outcome out;
  out.status = area.Use("RECIPE");
  if (out.status.ok()) out.status = area.SetIndex({"REC-NO"});
  out.before = fs.Files();
  if (!out.status.ok()) return out;
  if (fail) fail(fs);
  out.status = path.run(area, fs);
  Status closed = area.Close();
  if (out.status.ok()) out.status = closed;
  fs.StopFailing();
  out.after = fs.Files();
  return out;
}

bool Has(const Files& files, const std::string& name) { return files.count(name) != 0; }

// Each file: absent or present, and its bytes, as before or as after. On a
// disk that stays broken nothing can be put back: the table's records are
// checked by RecordsKept instead, and a replacement that could not be
// removed may be left (start-up clears the program's own temporaries).
bool FilesWhole(const Outcome& failed, const Outcome& clean, bool persistent) {
  static const std::regex temporary(".*\\.T[0-9]{5}");
  bool whole = true;
  std::vector<std::string> names;
  for (const Files* f : {&failed.before, &clean.after, &failed.after}) {
    for (const auto& [name, bytes] : *f) names.push_back(name);
  }
  for (const std::string& name : names) {
    if (persistent && (name == "RECIPE.DBF" || std::regex_match(name, temporary))) continue;
    const bool as_before =
        Has(failed.after, name) == Has(failed.before, name) &&
        (!Has(failed.after, name) || failed.after.at(name) == failed.before.at(name));
    const bool as_after =
        Has(failed.after, name) == Has(clean.after, name) &&
        (!Has(failed.after, name) || failed.after.at(name) == clean.after.at(name));
    EXPECT_TRUE(as_before || as_after) << name;
    whole = whole && (as_before || as_after);
  }
  return whole;
}

// The table opens, with every record it had (PACK and ZAP mean to drop
// some); a replace or a mark changes its own record only, as a whole.
bool RecordsKept(FakeFileSystem& fs, const Outcome& failed, const Outcome& clean,
                 const std::string& path_name) {
  FileLocator locator(fs);
  WorkArea check(locator);
  Status opened = check.Use("RECIPE");
  EXPECT_OK(opened);
  if (!opened.ok()) return false;
  const std::vector<std::string> had = Records(failed.before.at("RECIPE.DBF"));
  const std::vector<std::string> has = Records(failed.after.at("RECIPE.DBF"));
  const std::vector<std::string> done = Records(clean.after.at("RECIPE.DBF"));
  bool kept = check.reccount() == has.size();
  if (path_name == "PACK" || path_name == "ZAP") {
    kept = kept && (has == had || has == done);
  } else {
    kept = kept && has.size() >= had.size();
    for (size_t i = 0; kept && i < had.size(); ++i) kept = has[i] == had[i] || has[i] == done[i];
  }
  EXPECT_TRUE(kept);
  EXPECT_OK(check.Close());
  return kept;
}

TEST(FaultInjectionTest, EveryFailedCallOfEveryWritePathLeavesWholeFiles) {
  const std::regex reported(
      "  DOS error (29|30) (RECIPE\\.DBF|REC-NO\\.NTX|REC-SORT\\.NTX|"
      "CONFIG\\.MEM|IN\\.TXT|BIG\\.DBF|BIG\\.NTX|BIG-NO\\.NTX)");
  int runs = 0, reported_errors = 0, recovered = 0, files_whole = 0, records_kept = 0;
  for (const WritePath& path : Paths()) {
    FakeFileSystem clean_fs;
    Outcome clean = RunPath(path, nullptr, clean_fs);
    ASSERT_OK(clean.status) << path.name;
    // The calls that change files, and the reads, while the path runs:
    // those after opening. A failed read can only be an I/O error.
    struct Target {
      Kind kind;
      std::vector<Fault> faults;
      int calls = 0;
    };
    std::vector<Target> targets = {
        {Kind::kChange, {Fault::kNoSpace, Fault::kIo, Fault::kShortWrite}},
        {Kind::kRead, {Fault::kIo}}};
    for (Target& target : targets) {
      FakeFileSystem probe;
      RunPath(
          path, [&](FakeFileSystem& fs) { target.calls = -fs.Count(target.kind); }, probe);
      target.calls += probe.Count(target.kind);
    }
    ASSERT_GT(targets[0].calls, 0) << path.name;
    int path_runs = 0;
    for (const Target& target : targets) {
      for (Fault fault : target.faults) {
        for (bool persistent : {false, true}) {
          for (int n = 1; n <= target.calls; ++n) {
            SCOPED_TRACE(std::string(path.name) + ", call " + std::to_string(n) + " of kind " +
                         std::to_string(static_cast<int>(target.kind)) + ", fault " +
                         std::to_string(static_cast<int>(fault)) +
                         (persistent ? ", and every later one" : ", once"));
            FakeFileSystem fs;
            Outcome failed = RunPath(
                path,
                [&](FakeFileSystem& f) {
                  if (persistent) {
                    f.FailFrom(target.kind, n, fault);
                  } else {
                    f.FailCall(target.kind, n, fault);
                  }
                },
                fs);
            ++runs;
            ++path_runs;
            const std::string message = failed.status.Message();
            if (failed.status.ok()) {
              EXPECT_EQ(failed.after, clean.after) << "a failure got over must not show";
              ++recovered;
            } else {
              EXPECT_TRUE(std::regex_match(message, reported)) << message;
              if (target.kind == Kind::kRead) {
                EXPECT_EQ(message.substr(0, 14), "  DOS error 30");
              } else if (fault != Fault::kIo) {
                EXPECT_EQ(message.substr(0, 14), "  DOS error 29");
              }
              reported_errors += std::regex_match(message, reported);
            }

            files_whole += FilesWhole(failed, clean, persistent);
            records_kept += RecordsKept(fs, failed, clean, path.name);
          }
        }
      }
    }
    std::printf("fault injection: %-13s %2d changing calls, %2d reads, %3d runs\n", path.name,
                targets[0].calls, targets[1].calls, path_runs);
  }
  std::printf(
      "fault injection: %d runs: %d errors reported, %d got over, %d with files whole, %d with "
      "records intact\n",
      runs, reported_errors, recovered, files_whole, records_kept);
}

}  // namespace
}  // namespace quillaby
