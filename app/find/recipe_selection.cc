/*
 * Reads the recipe box and picks out a selection's recipes in stages, the cheap tests first. The
 * box is locked and its table opened and checked; then the records are scanned in table order, and
 * a quick test on the raw bytes turns away what it can before a record is made into a Recipe. The
 * full test decides on the rest, and what is left is sorted by number. The criteria that need no
 * search terms stand apart, so that a reader holding only the short fields can use them too.
 */
#include "app/find/recipe_selection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "services/base/text.h"
#include "services/tables/dbf_table.h"
#include "services/tables/file_locator.h"

namespace quillaby {

namespace {

// Four digits at most keep the value in 0-9999 and within what std::stoi can hold. Signs and
// blanks are refused; "0012" reads as 12.
bool ReadNumber(std::string_view text, int* number) {
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  *number = std::stoi(std::string(text));
  return true;
}

// The 1986 form's rule for a text criterion: the field in capitals starts
// with the criterion in capitals, its trailing blanks left out. The field's
// own trailing blanks change nothing: the criterion ends in a non-blank.
bool StartsWith(std::string_view field, const std::optional<std::string>& criterion) {
  if (!criterion) return true;
  // "mi " is cut to "mi", which accepts "MISC" and "Misc" but not "M". A criterion of blanks alone
  // is cut to nothing and accepts any field.
  const std::string_view wanted(criterion->data(), TrimmedLength(*criterion));
  if (field.size() < wanted.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (UpperAscii(field[i]) != UpperAscii(wanted[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> SetNumberRange(std::string_view text, RecipeSelection* selection) {
  // "20-35" gives 20 and 35, and "7" gives 7 for both ends. "5-" leaves the second number empty
  // and "1-2-3" leaves it as "2-3"; ReadNumber refuses both.
  size_t dash = text.find('-');
  std::string_view from = text.substr(0, dash);
  std::string_view to = dash == std::string_view::npos ? from : text.substr(dash + 1);
  int a = 0, b = 0;
  if (!ReadNumber(from, &a) || !ReadNumber(to, &b) || a > b) {
    return "--numbers wants FROM-TO or N, recipe numbers 0-9999";
  }
  // Set only once both numbers are known to be good, so a refused text leaves the range as it was.
  selection->from = a;
  selection->to = b;
  return std::nullopt;
}

bool AddRecipeNumber(std::string_view text, RecipeSelection* selection) {
  int number = 0;
  if (!ReadNumber(text, &number)) return false;
  // A number given twice does no harm: the list is only searched for a match.
  selection->numbers.push_back(number);
  return true;
}

bool NumberSelected(int number, const RecipeSelection& s) {
  if (number < s.from || number > s.to) return false;
  // The range and the list must both hold: 5 and 40 named with the range 0-10 select 5 alone. An
  // empty list sets no limit.
  return s.numbers.empty() ||
         std::find(s.numbers.begin(), s.numbers.end(), number) != s.numbers.end();
}

RecordTest QuickTest(const RecipeSelection& selection) {
  // Held by a shared pointer so that copies of the test use one buffer. The test refers to
  // `selection` without copying it, so the selection must outlive it.
  auto scratch = std::make_shared<std::string>();
  return [&selection, scratch](std::string_view record, int number) {
    return NumberSelected(number, selection) &&
           (selection.query.empty() || selection.query.MayMatch(record, scratch.get()));
  };
}

bool MeetsCriteria(int number, std::string_view code, std::string_view category,
                   std::string_view sub_category, std::string_view name, const RecipeSelection& s) {
  return NumberSelected(number, s) && StartsWith(code, s.code) &&
         StartsWith(category, s.category) && StartsWith(sub_category, s.sub_category) &&
         StartsWith(name, s.name);
}

bool IsSelected(const Recipe& recipe, const RecipeSelection& s) {
  return MeetsCriteria(recipe.number, recipe.code, recipe.category, recipe.sub_category,
                       recipe.name, s) &&
         (s.query.empty() || s.query.Matches(recipe));
}

std::string RecipeBoxError(const Status& status) {
  return "RECIPE.DBF: " + status.Message().substr(status.Message().find_first_not_of(' '));
}

bool OpenRecipeBox(FileSystem& fs, OpenedBox* box, std::string* error) {
  // The box's shared lock keeps an import from replacing the table while it
  // is read; copies of the program hold it too, so it never keeps them out.
  if (fs.LockDirectory(".", FileSystem::LockMode::kShared, false, &box->lock) == EWOULDBLOCK) {
    std::fputs("quillaby: waiting for an import into this recipe box to end\n", stderr);
    static_cast<void>(fs.LockDirectory(".", FileSystem::LockMode::kShared, true, &box->lock));
  }
  // Looked up only after the lock step, so that an import holding the box has finished before the
  // table is found and opened.
  std::optional<std::string> path = FileLocator(fs).Find("RECIPE.DBF");
  if (!path) {
    *error = "RECIPE.DBF: no such table in this directory";
    return false;
  }
  if (Status s = DbfTable::OpenForReading(fs, *path, "RECIPE.DBF", &box->table); !s.ok()) {
    *error = RecipeBoxError(s);
    return false;
  }
  // Fills the layout that later turns records into recipes, besides checking that the fields are
  // there.
  if (!RecipeLayout::Of(*box->table, &box->layout).ok()) {
    *error = "RECIPE.DBF: not a recipe table (a recipe field is missing)";
    return false;
  }
  return true;
}

bool ReadRecipeBox(FileSystem& fs, const RecordTest& may_match,
                   const std::function<bool(const Recipe&)>& each, std::string* error) {
  OpenedBox box;
  if (!OpenRecipeBox(fs, &box, error)) return false;
  const DbfTable& table = *box.table;
  // The number's place is worked out once, so that testing a record decodes this one field and not
  // the whole recipe.
  const int number = table.FieldIndex("NUMBER");
  const auto number_at = static_cast<size_t>(table.offsets()[number]);
  const auto number_width = static_cast<size_t>(table.fields()[number].width);
  Status s = box.table->ScanRecords([&](const char* record) {
    if (may_match && !may_match(std::string_view(record, table.record_length()),
                                static_cast<int>(DecodeNumber(
                                    std::string_view(record + number_at, number_width))))) {
      // True goes on to the next record; a record turned away must not end the scan.
      return true;
    }
    return each(box.layout.FromRecord(record));
  });
  if (!s.ok()) {
    *error = RecipeBoxError(s);
    return false;
  }
  return true;
}

bool ReadSelectedRecipes(FileSystem& fs, const RecipeSelection& selection,
                         std::vector<Recipe>* recipes, std::string* error) {
  // Gathered here first, so that `*recipes` keeps what it held when reading fails.
  std::vector<Recipe> found;
  bool ok = ReadRecipeBox(
      fs, QuickTest(selection),
      [&](const Recipe& recipe) {
        // The quick test only says that a record may match, so the full test has to follow.
        if (IsSelected(recipe, selection)) found.push_back(recipe);
        return true;
      },
      error);
  if (!ok) return false;
  std::stable_sort(found.begin(), found.end(),
                   [](const Recipe& a, const Recipe& b) { return a.number < b.number; });
  *recipes = std::move(found);
  return true;
}

}  // namespace quillaby
