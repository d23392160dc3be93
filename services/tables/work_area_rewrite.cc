// PACK and ZAP: the table rewritten through its replacement file, the open
// indexes rebuilt or renumbered with it.
#include <cstdint>
#include <string>
#include <vector>

#include "services/tables/run_together.h"
#include "services/tables/work_area.h"
#include "services/tables/work_area_state.h"

namespace quillaby {

constexpr uint32_t kNoEntry = UINT32_MAX;

// (*at)[r]: the position of record r's entry in `index`; false when the
// index does not hold exactly one entry for each of the records 1..count.
static bool EntryPositions(const IndexFile& index, uint32_t count, std::vector<uint32_t>* at) {
  if (index.size() != count) return false;
  at->assign(size_t{count} + 1, kNoEntry);
  for (size_t p = 0; p < index.size(); ++p) {
    const uint32_t r = index.recno(p);
    if (r < 1 || r > count || (*at)[r] != kNoEntry) return false;
    (*at)[r] = static_cast<uint32_t>(p);
  }
  return true;
}

// Rewrites the table with the records `keep` accepts and rebuilds every open
// index. An index whose entries are the records' keys, one each, is already
// in the order a rebuild gives (by key, then record number, and the numbers
// keep their order): its entries of the records kept are renumbered where
// they are, with neither a sort nor a second copy of the keys. The keys are
// checked against the records in the same pass; an index that differs
// anywhere is built anew from the records' keys.
static Status RewriteTable(WorkArea::State& st, bool (*keep)(const char* record)) {
  const size_t n = st.indexes.size();
  const uint32_t count = st.table->record_count();
  std::vector<std::vector<uint32_t>> position_of(n);
  std::vector<bool> renumbered(n);
  std::vector<std::string> keys(n);
  std::vector<uint32_t> new_number(size_t{count} + 1, 0);
  uint32_t seen = 0, kept = 0;
  // Index i is built from keys from here on, starting with those of the
  // records kept so far, which its entries were found to hold.
  auto build_from_keys = [&](size_t i) {
    const IndexFile& index = *st.indexes[i].file;
    // Room for every record's key at once: grown by doubling, the keys would
    // take up to twice their size while the old index is still held.
    keys[i].reserve(size_t{count} * static_cast<size_t>(index.key_width()));
    for (uint32_t r = 1; r <= seen; ++r) {
      if (new_number[r] != 0 && renumbered[i]) keys[i] += index.key(position_of[i][r]);
    }
    renumbered[i] = false;
    std::vector<uint32_t>().swap(position_of[i]);
  };
  for (size_t i = 0; i < n; ++i) {
    renumbered[i] = EntryPositions(*st.indexes[i].file, count, &position_of[i]);
    if (!renumbered[i]) build_from_keys(i);
  }
  uint32_t length = st.table->record_length();
  Status s = st.table->Rewrite([&](const char* record) {
    ++seen;
    if (!keep(record)) return false;
    for (size_t i = 0; i < n; ++i) {
      std::string key = st.KeyOf(st.indexes[i], std::string_view(record, length));
      if (renumbered[i]) {
        if (st.indexes[i].file->key(position_of[i][seen]) == key) continue;
        build_from_keys(i);
      }
      keys[i] += key;
    }
    new_number[seen] = ++kept;
    return true;
  });
  if (!s.ok()) return s;
  RunTogether(n, st.table->options().workers, [&](size_t i) {
    if (renumbered[i]) {
      st.indexes[i].file->Renumber(new_number);
    } else {
      st.indexes[i].file->Reset(std::move(keys[i]));
    }
  });
  for (size_t i = 0; i < n; ++i) {
    if (!(s = st.indexes[i].file->Flush()).ok()) return s;
  }
  return Status();
}

// Records went and the rest were renumbered: the indexes not open no longer
// fit; the open ones were rebuilt from the records, unless that failed.
void WorkArea::Renumbered(bool rebuilt) {
  State& st = *state_;
  freshness_.Edited(st.table_path, IndexFreshness::kEveryField, st.OpenPaths());
  st.prepared.Clear();
  if (!rebuilt) return;
  for (OpenIndex& index : st.indexes) {
    freshness_.Rebuilt(st.table_path, index.path);
    index.fresh = true;
  }
}

Status WorkArea::Pack() {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  Status s = RewriteTable(st, [](const char* record) { return record[0] != '*'; });
  Renumbered(s.ok());
  if (!s.ok()) return s;
  return GoTop();
}

Status WorkArea::Zap() {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  Status s = RewriteTable(st, [](const char*) { return false; });
  Renumbered(s.ok());
  if (!s.ok()) return s;
  return GoTop();
}

}  // namespace quillaby
