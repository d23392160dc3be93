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

constexpr char kUsage[] =
    "usage: quillaby export [--format mealmaster|jsonld|csv] [--encoding cp437|utf-8]\n"
    "                       [--output FILE] [--numbers FROM-TO] [--code CODE] [--category TEXT]\n";

struct Options {
  std::string format = "mealmaster";
  std::string encoding;
  std::string output;
  int from = 0;
  int to = kRecipeHighestNumber;
  std::optional<std::string> code;
  std::optional<std::string> category;
};

bool ParseNumber(const std::string& text, int* number) {
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  *number = std::stoi(text);
  return true;
}

// Options from the arguments; a message when they are not usable.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options* o) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (name.starts_with("--") && i + 1 < args.size()) {
      value = args[++i];
    } else {
      return "unexpected argument " + name;
    }
    if (name == "--format") {
      if (value != "mealmaster" && value != "jsonld" && value != "csv")
        return "unknown format " + value;
      o->format = value;
    } else if (name == "--encoding") {
      if (value == "utf8") value = "utf-8";
      if (value != "cp437" && value != "utf-8") return "unknown encoding " + value;
      o->encoding = value;
    } else if (name == "--output") {
      o->output = value;
    } else if (name == "--numbers") {
      size_t dash = value.find('-');
      std::string from = value.substr(0, dash);
      std::string to = dash == std::string::npos ? from : value.substr(dash + 1);
      if (!ParseNumber(from, &o->from) || !ParseNumber(to, &o->to) || o->from > o->to) {
        return "--numbers wants FROM-TO, recipe numbers 0-9999";
      }
    } else if (name == "--code") {
      o->code = UpperText(TrimRight(value));
    } else if (name == "--category") {
      o->category = UpperText(TrimRight(value));
    } else {
      return "unknown option " + name;
    }
  }
  if (o->encoding == "cp437" && o->format != "mealmaster") return o->format + " is always UTF-8";
  if (o->encoding.empty()) o->encoding = o->format == "mealmaster" ? "cp437" : "utf-8";
  return std::nullopt;
}

bool Selected(const Recipe& r, const Options& o) {
  if (r.number < o.from || r.number > o.to) return false;
  if (o.code && UpperText(r.code) != *o.code) return false;
  if (o.category && !UpperText(r.category).starts_with(*o.category)) return false;
  return true;
}

}  // namespace

int RunExportCommand(FileSystem& fs, const std::vector<std::string>& args) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options options;
  if (std::optional<std::string> problem = ParseOptions(args, &options)) {
    std::fprintf(stderr, "quillaby export: %s\n%s", problem->c_str(), kUsage);
    return 2;
  }
  auto fail = [](const std::string& message) {
    std::fprintf(stderr, "quillaby export: %s\n", message.c_str());
    return 1;
  };
  if (!options.output.empty()) {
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
    return fail("RECIPE.DBF: " + s.ToString());
  }
  RecipeLayout layout;
  if (!RecipeLayout::Of(*table, &layout).ok()) {
    return fail("RECIPE.DBF: not a recipe table (a recipe field is missing)");
  }
  // Recipe number order (record order among equal numbers), as REC-NO.NTX gives it.
  std::vector<std::pair<int, uint32_t>> order;
  for (uint32_t r = 1; r <= table->record_count(); ++r) {
    const char* record = nullptr;
    if (Status s = table->Read(r, &record); !s.ok()) return fail("RECIPE.DBF: read error");
    Recipe recipe = layout.FromRecord(record);
    if (Selected(recipe, options)) order.push_back({recipe.number, r});
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  // The output appears whole or not at all; until then a file of that
  // name keeps what it held.
  std::unique_ptr<FileWriter> file;
  if (!options.output.empty()) {
    if (int err = FileWriter::ForReplacing(fs, options.output, &file)) {
      return fail(options.output + ": " + std::strerror(err));
    }
  }
  bool utf8 = options.encoding == "utf-8";
  bool read_failed = false;
  auto recipe_at = [&](size_t i, Recipe* recipe) {
    const char* record = nullptr;
    read_failed = !table->Read(order[i].second, &record).ok();
    if (read_failed) return false;
    *recipe = layout.FromRecord(record);
    return true;
  };
  bool ok = true;
  int write_error = 0;
  auto write = [&](const std::string& text) {
    if (!ok) return;
    if (file) {
      write_error = file->Append(text);
      ok = write_error == 0;
    } else {
      ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    }
  };
  if (options.format == "jsonld") {
    std::vector<Recipe> recipes(order.size());
    for (size_t i = 0; ok && i < order.size(); ++i) ok = recipe_at(i, &recipes[i]);
    write(JsonLdRecipes(recipes));
  } else {
    if (options.format == "csv") write(CsvHeader());
    for (size_t i = 0; ok && i < order.size(); ++i) {
      Recipe recipe;
      ok = recipe_at(i, &recipe);
      if (!ok) break;
      if (options.format == "csv") {
        write(CsvRow(recipe));
      } else {
        std::string text = MealMasterRecipe(recipe);
        write(utf8 ? Cp437ToUtf8(text) : text);
      }
    }
  }
  if (read_failed) return fail("RECIPE.DBF: read error");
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
