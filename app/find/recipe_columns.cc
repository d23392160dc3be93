#include "app/find/recipe_columns.h"

#include "services/base/text.h"

namespace quillaby {

bool RecipeColumns::Read(FileSystem& fs, RecipeColumns* out, std::string* error) {
  OpenedBox box;
  if (!OpenRecipeBox(fs, &box, error)) return false;
  DbfTable& table = *box.table;
  // OpenRecipeBox found every one of them.
  struct Slot {
    size_t offset, width;
  };
  auto slot = [&table](std::string_view name) {
    const auto i = static_cast<size_t>(table.FieldIndex(name));
    return Slot{static_cast<size_t>(table.offsets()[i]),
                static_cast<size_t>(table.fields()[i].width)};
  };
  const Slot number = slot("NUMBER");
  const std::array<Slot, kFields> slots = {slot("CODE"), slot("CAT"), slot("SUB_CAT"),
                                           slot("NAME")};
  RecipeColumns columns;
  columns.rows_.reserve(table.record_count());
  // Room for every text untrimmed; the pages the trimmed ones leave
  // unused are never touched.
  size_t widest = 0;
  for (const Slot& s : slots) widest += s.width;
  columns.texts_.reserve(size_t{table.record_count()} * widest);
  Status s = table.ScanRecords([&](const char* record) {
    Row row;
    row.number =
        static_cast<int>(DecodeNumber(std::string_view(record + number.offset, number.width)));
    row.at = static_cast<uint32_t>(columns.texts_.size());
    for (size_t f = 0; f < kFields; ++f) {
      const std::string_view text(record + slots[f].offset, slots[f].width);
      row.lengths[f] = static_cast<uint8_t>(TrimmedLength(text));
      columns.texts_.append(text.substr(0, row.lengths[f]));
    }
    columns.rows_.push_back(row);
    return true;
  });
  if (!s.ok()) {
    *error = RecipeBoxError(s);
    return false;
  }
  *out = std::move(columns);
  return true;
}

bool RecipeColumns::MeetsCriteria(size_t record, const RecipeSelection& selection) const {
  return quillaby::MeetsCriteria(number(record), code(record), category(record),
                                 sub_category(record), name(record), selection);
}

}  // namespace quillaby
