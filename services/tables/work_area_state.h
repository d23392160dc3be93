// The state of a work area, shared by the files that implement WorkArea:
// work_area.cc (opening, moving, editing, reading), work_area_rewrite.cc
// (PACK and ZAP) and work_area_sdf.cc (APPEND FROM ... SDF). Not for use
// outside them.
#ifndef QUILLABY_SERVICES_TABLES_WORK_AREA_STATE_H_
#define QUILLABY_SERVICES_TABLES_WORK_AREA_STATE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/tables/index_builder.h"
#include "services/tables/index_file.h"
#include "services/tables/index_key.h"
#include "services/tables/record_filter.h"
#include "services/tables/work_area.h"

namespace quillaby {

// The last key a scan decided on the filter, and the answer.
struct KeyMemo {
  bool known = false;
  std::string key;
  bool rejects = false;
};

struct OpenIndex {
  std::unique_ptr<IndexFile> file;
  int field = 0;       // the key field's number in the table
  std::string path;    // canonical
  bool fresh = false;  // its keys are the records' fields (IndexFreshness)
};

// The text without its leading and trailing blanks.
inline std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

struct WorkArea::State {
  std::unique_ptr<DbfTable> table;
  uint64_t table_id = 0;   // NextTableId() of the open table
  std::string table_path;  // canonical
  std::string alias;
  std::vector<OpenIndex> indexes;
  uint32_t recno = 0;
  bool eof = true;
  bool bof = false;
  std::string record;       // the current record's bytes; blanks at end of file
  std::string next_record;  // where Load reads, swapped with `record`
  size_t position = 0;      // of the current record in the controlling index
  std::unique_ptr<RecordFilter> filter;
  const EvalContext* filter_context = nullptr;  // set with the filter
  IndexBuilder prepared;                        // INDEX ON ahead of time (PrepareIndexes)

  std::string_view FieldText(int field) const {
    const FieldInfo& f = table->fields()[static_cast<size_t>(field)];
    return std::string_view(record).substr(static_cast<size_t>(table->offsets()[field]),
                                           static_cast<size_t>(f.width));
  }

  std::string KeyOf(const OpenIndex& index, std::string_view rec) const {
    int field = index.field;
    const FieldInfo& f = table->fields()[static_cast<size_t>(field)];
    return IndexKey(
        f, rec.substr(static_cast<size_t>(table->offsets()[field]), static_cast<size_t>(f.width)));
  }

  // The number of records in the order, and the record at a position of it.
  size_t OrderSize() const {
    return indexes.empty() ? table->record_count() : indexes[0].file->size();
  }
  uint32_t RecordAt(size_t at) const {
    return indexes.empty() ? static_cast<uint32_t>(at + 1) : indexes[0].file->recno(at);
  }
  // The current record's position in the order (at end of file: OrderSize()).
  // It is kept rather than sought by key, so that an index file whose keys
  // disagree with the records still visits every record once.
  size_t CurrentPosition() const {
    if (eof) return OrderSize();
    if (indexes.empty()) return recno - 1;
    return position;
  }
  // Finds the current record in the controlling index, after it was reached
  // by record number or its key changed.
  void Locate() {
    if (indexes.empty() || eof) return;
    const IndexFile& index = *indexes[0].file;
    position = index.Find(KeyOf(indexes[0], record), recno);
    for (size_t p = 0; position == index.size() && p < index.size(); ++p) {
      if (index.recno(p) == recno) position = p;
    }
  }

  // Whether the filter rejects the record at position `p` of the controlling
  // index on the key held there, so that the record need not be read. One
  // scan keeps its answers in a `memo`: equal keys stand next to each other,
  // and nothing the condition reads changes while the scan runs.
  bool KeyRejects(size_t p, KeyMemo* memo) const {
    if (!filter || indexes.empty() || !indexes[0].fresh) return false;
    std::string_view key = indexes[0].file->key(p);
    if (memo->known && memo->key == key) return memo->rejects;
    bool decided = false;
    bool pass = true;
    filter->AcceptsKey(*filter_context, {table_id, &table->fields(), indexes[0].field}, key,
                       &decided, &pass);
    memo->known = true;
    memo->key.assign(key.data(), key.size());
    memo->rejects = decided && !pass;
    return memo->rejects;
  }

  // The canonical paths of the open indexes, which follow every edit.
  std::vector<std::string> OpenPaths() const {
    std::vector<std::string> paths;
    for (const OpenIndex& index : indexes) paths.push_back(index.path);
    return paths;
  }

  Status LoadAt(size_t p) {
    Status s = Load(RecordAt(p));
    if (s.ok()) position = p;
    return s;
  }

  Status Load(uint32_t r) {
    // Read beside the current record, which a failed read leaves as it was.
    Status s = table->ReadInto(r, &next_record);
    if (!s.ok()) return s;
    record.swap(next_record);
    recno = r;
    eof = false;
    return Status();
  }

  void SetEof() {
    recno = table->record_count() + 1;
    record = table->BlankRecord();
    eof = true;
  }
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_WORK_AREA_STATE_H_
