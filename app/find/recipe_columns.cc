/*
 * Reads the number and the four short texts of the records in one scan, packing the trimmed texts
 * into a single block. A row keeps where its texts start and how long each is, and the accessors
 * add up the lengths to find one. The texts are copies, so they outlast the table and its lock,
 * which are given up when the read returns.
 */
#include "app/find/recipe_columns.h"

#include <cstring>
#include <memory>

#include "app/exchange/text_encoding.h"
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
  // In the order of the Field enum, which indexes both these slots and a row's lengths.
  const std::array<Slot, kFields> slots = {slot("CODE"), slot("CAT"), slot("SUB_CAT"),
                                           slot("NAME")};
  RecipeColumns columns;
  columns.rows_.reserve(table.record_count());
  // Room for every text untrimmed, left uncleared: the pages the trimmed
  // ones leave unused are never touched.
  size_t widest = 0;
  for (const Slot& s : slots) widest += s.width;
  columns.texts_ = std::make_unique_for_overwrite<char[]>(size_t{table.record_count()} * widest);
  size_t used = 0;
  Status s = table.ScanRecords([&](const char* record) {
    Row row;
    row.number =
        static_cast<int>(DecodeNumber(std::string_view(record + number.offset, number.width)));
    row.at = static_cast<uint32_t>(used);
    // Texts "MISC", "Cakes", "" and "Pie" get lengths 4, 5, 0 and 3 and fill 12 bytes; the name is
    // then found at `at` + 9.
    for (size_t f = 0; f < kFields; ++f) {
      const size_t length =
          TrimmedLength(std::string_view(record + slots[f].offset, slots[f].width));
      row.lengths[f] = static_cast<uint8_t>(length);
      std::memcpy(columns.texts_.get() + used, record + slots[f].offset, length);
      used += length;
    }
    // The four texts lie side by side, so one test covers them all.
    row.printable_ascii =
        IsPrintableAscii(std::string_view(columns.texts_.get() + row.at, used - row.at));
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
  // The namespace is spelled out because the bare name would find this member instead of the free
  // function.
  return quillaby::MeetsCriteria(number(record), code(record), category(record),
                                 sub_category(record), name(record), selection);
}

}  // namespace quillaby
