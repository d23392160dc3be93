// RecipeColumns: the short fields of every record of the recipe box, its
// number, code, category, sub-category and name, for a command that shows
// only those. The box is opened as ReadRecipeBox opens it (shared lock,
// read only) and read in large runs of records; only these fields are
// kept, without their trailing blanks, so that the long ones are neither
// copied out nor decoded.
#ifndef QUILLABY_APP_FIND_RECIPE_COLUMNS_H_
#define QUILLABY_APP_FIND_RECIPE_COLUMNS_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/find/recipe_selection.h"
#include "platform/file_system.h"

namespace quillaby {

class RecipeColumns {
 public:
  // False with a message in *error (one line, naming RECIPE.DBF) when the
  // table is missing or unreadable.
  static bool Read(FileSystem& fs, RecipeColumns* out, std::string* error);

  // Records are counted from 0, in table order.
  size_t size() const { return rows_.size(); }
  int number(size_t record) const { return rows_[record].number; }
  // The fields in code page 437 without their trailing blanks; valid while
  // this object lives.
  std::string_view code(size_t record) const { return Text(record, kCode); }
  std::string_view category(size_t record) const { return Text(record, kCategory); }
  std::string_view sub_category(size_t record) const { return Text(record, kSubCategory); }
  std::string_view name(size_t record) const { return Text(record, kName); }
  // Has the processor load a record's texts ahead of their use, for
  // records read out of table order.
  void Prefetch(size_t record) const { __builtin_prefetch(texts_.get() + rows_[record].at); }
  // Whether all four are printable ASCII, the same in UTF-8.
  bool printable_ascii(size_t record) const { return rows_[record].printable_ascii; }

  // Whether the record meets the selection's criteria (its search terms,
  // which need the whole recipe, aside).
  bool MeetsCriteria(size_t record, const RecipeSelection& selection) const;

 private:
  enum Field { kCode, kCategory, kSubCategory, kName, kFields };
  // A record's texts lie one after the other in texts_ from `at` on.
  struct Row {
    int number = 0;
    uint32_t at = 0;
    std::array<uint8_t, kFields> lengths = {};  // a character field is at most 254 wide
    bool printable_ascii = false;
  };
  std::string_view Text(size_t record, Field field) const {
    const Row& row = rows_[record];
    size_t at = row.at;
    for (size_t f = 0; f < field; ++f) at += row.lengths[f];
    return std::string_view(texts_.get() + at, row.lengths[field]);
  }

  std::vector<Row> rows_;
  std::unique_ptr<char[]> texts_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_RECIPE_COLUMNS_H_
