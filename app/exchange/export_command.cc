/*
 * Exports in two passes over the recipe table. The first scan asks the selection about each recipe
 * and keeps just number and record position, so the list stays small however long the texts are;
 * once sorted, it drives a second pass that reads each record again and formats it into one shared
 * buffer. That buffer goes out in pieces to a replacement file or to standard output. The own-file
 * check, the table checks and the empty selection all come before the first byte is written.
 */
#include "app/exchange/export_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/exchange/csv.h"
#include "app/exchange/jsonld.h"
#include "app/exchange/mealmaster_writer.h"
#include "app/exchange/text_encoding.h"
#include "app/model/box_files.h"
#include "app/model/recipe.h"
#include "platform/file_writer.h"
#include "services/base/text.h"
#include "services/tables/dbf_table.h"
#include "services/tables/file_locator.h"

namespace quillaby {

namespace {

// Tested after each recipe, so a piece can pass this size by the length of one recipe.
constexpr size_t kWritePiece = 256 * 1024;

}  // namespace

int RunExportCommand(FileSystem& fs, const ExportOptions& options) {
  auto fail = [](const std::string& message) {
    std::fprintf(stderr, "quillaby export: %s\n", message.c_str());
    return 1;
  };
  if (!options.output.empty()) {
    // Asked before the table is opened, since the export would otherwise take the place of a file
    // the recipe box itself needs.
    if (std::string own = BoxFileAt(fs, options.output); !own.empty()) {
      return fail("cannot write " + options.output + ": it is the recipe box's " + own);
    }
  }
  FileLocator locator(fs);
  std::optional<std::string> path = locator.Find("RECIPE.DBF");
  if (!path) return fail("RECIPE.DBF: no such table in this directory");
  std::unique_ptr<DbfTable> table;
  if (Status s = DbfTable::Open(fs, *path, "RECIPE.DBF", &table); !s.ok()) {
    if (s.dos_code() == kDosSharingViolation) {
      return fail("RECIPE.DBF: in use by a running copy of the program");
    }
    return fail("RECIPE.DBF: " + s.InWords());
  }
  RecipeLayout layout;
  if (!RecipeLayout::Of(*table, &layout).ok()) {
    return fail("RECIPE.DBF: not a recipe table (a recipe field is missing)");
  }
  // Recipe number order (record order among equal numbers), as REC-NO.NTX gives it.
  std::vector<std::pair<int, uint32_t>> order;
  Recipe recipe;  // each record in turn, in the same texts
  uint32_t recno = 0;
  Status scanned = table->ScanRecords([&](const char* record) {
    // Counts up before the selection is asked, because the position is needed by Read later and
    // skipped recipes hold one too. Numbers 7, 3, 7 in records 1 to 3 sort to records 2, 1, 3.
    ++recno;
    layout.FromRecordInto(record, &recipe);
    if (!options.selected || options.selected(recipe)) order.push_back({recipe.number, recno});
    return true;
  });
  if (!scanned.ok()) return fail("RECIPE.DBF: read error");
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Nothing found is no output at all, not an empty file.
  if (order.empty()) return fail("no recipe selected; nothing written");

  // The output appears whole or not at all; until then a file of that
  // name keeps what it held.
  std::unique_ptr<FileWriter> file;
  if (!options.output.empty()) {
    if (int err = FileWriter::ForReplacing(fs, options.output, &file)) {
      return fail(options.output + ": " + std::strerror(err));
    }
  }
  bool ok = true;
  int write_error = 0;
  // The recipes are formatted into one buffer, written in large pieces.
  std::string out;
  // After a failed write this does nothing more, and the recipe loop stops on the same flag; the
  // first error is the one reported.
  auto write = [&] {
    if (!ok) return;
    if (file) {
      write_error = file->Append(out);
      ok = write_error == 0;
    } else {
      ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    }
    out.clear();
  };
  JsonLdWriter json(order.size());
  MealMasterWriter mealmaster;
  std::string cp437;  // a MealMaster recipe before it becomes UTF-8
  if (options.format == "csv") out = CsvHeader();
  bool read_failed = false;
  for (size_t i = 0; ok && i < order.size(); ++i) {
    const char* record = nullptr;
    read_failed = !table->Read(order[i].second, &record).ok();
    if (read_failed) break;
    layout.FromRecordInto(record, &recipe);
    if (options.format == "jsonld") {
      json.Append(recipe, &out);
    } else if (options.format == "csv") {
      AppendCsvRow(recipe, &out);
    } else if (options.utf8) {
      // Append adds to its text, so the recipe before must be cleared out first.
      cp437.clear();
      mealmaster.Append(recipe, &cp437);
      AppendCp437AsUtf8(cp437, &out);
    } else {
      mealmaster.Append(recipe, &out);
    }
    if (out.size() >= kWritePiece) write();
  }
  if (options.format == "jsonld" && !read_failed) out += json.End();
  write();
  if (read_failed) return fail("RECIPE.DBF: read error");
  // The finished text takes the output's name only here, after every piece was written and every
  // record read.
  if (ok && file) {
    write_error = file->Replace();
    ok = write_error == 0;
  }
  if (!file && std::fflush(stdout) != 0) ok = false;
  if (!ok && file) return fail(options.output + ": " + std::strerror(write_error));
  if (!ok) return fail("standard output: write error");
  return 0;
}

}  // namespace quillaby
