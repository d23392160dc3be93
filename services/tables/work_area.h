// WorkArea: one open DBF table with its index files, record pointer,
// end-of-file flag and filter. WorkAreas holds the areas (the program uses
// area 1). Every operation returns a Status; a failure leaves the area as it
// was before the operation, except that USE, SET INDEX TO and INDEX ON close
// what they replace first (the files may be the same ones, held under lock).
//
// Index files are kept in memory while open and written back, through a
// replacement file, when they are closed (or rebuilt by PACK and ZAP); a
// kill leaves the previous index file, which start-up rebuilds anyway.
//
// Visibility: a record is hidden when SET DELETED is on and it is marked, or
// when the filter rejects it. Order: the first open index, else file order.
// End of file: RECNO() is the record count + 1 and every field reads blank.
#ifndef QUILLABY_SERVICES_TABLES_WORK_AREA_H_
#define QUILLABY_SERVICES_TABLES_WORK_AREA_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/base/status.h"
#include "services/tables/dbf_table.h"
#include "services/tables/expression.h"
#include "services/tables/file_locator.h"
#include "services/tables/index_builder.h"
#include "services/tables/index_freshness.h"
#include "services/tables/record_filter.h"
#include "services/tables/table_options.h"
#include "services/tables/value.h"

namespace quillaby {

class WorkArea {
 public:
  // `clock` (none: the system clock) dates the tables written; it and
  // `locator` must outlive the area. Every table it opens gets `options`.
  explicit WorkArea(const FileLocator& locator, const Clock* clock = nullptr,
                    TableOptions options = {});
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  // USE f: closes the area, opens f (default ".DBF") under an exclusive lock, goes to the first
  // record.
  Status Use(std::string_view name);
  // USE alone: closes the table and its indexes, flushing what is pending.
  Status Close();
  bool is_open() const;
  const std::string& alias() const;  // "RECIPE"

  // SET INDEX TO a, b: closes the indexes, opens each (default ".NTX"), goes to the top.
  // An index that cannot be opened, or does not cover the table's records, leaves none open.
  Status SetIndex(const std::vector<std::string>& names);
  // INDEX ON key TO f: creates f.NTX over every record (marked too) as the only index; goes to the
  // top. The key is a field name; any other key expression is "  Undefined " with its text.
  Status IndexOn(std::string_view key_expression, std::string_view file);
  // Gets ready the INDEX ON commands (key, file) about to follow: their keys
  // are read in one pass and sorted at once, so that each INDEX ON, while
  // the table stays unchanged, only writes its file. Nothing is reported:
  // what fails here fails again, and is reported, in INDEX ON.
  void PrepareIndexes(const std::vector<std::pair<std::string, std::string>>& keys_and_files);

  Status GoTop();
  Status GoBottom();
  Status Goto(int64_t record);  // hidden or not; outside 1..count: end of file
  Status Skip(int64_t count);   // +1 / -1 (others repeat); before the first: stays on the first
  // First key equal to `key` in the controlling index (a text key matches by
  // its beginning unless exact); none: end of file. A hidden match moves on to
  // the next visible record, which must carry the key, else end of file.
  Status Seek(const Value& key, bool exact = false);

  Status AppendBlank();  // blank record at the end, current, entered in the open indexes
  // Text padded or cut to the width, numbers to width and decimals (a number
  // that does not fit is refused with "  Database error " "field width").
  // A value of another type than the field's is "  Type conflict in " "replace";
  // an unknown field "  Undefined " with its name. Both indexes follow at once.
  Status Replace(std::string_view field, const Value& value);
  Status Delete();     // set the mark; nothing at end of file
  Status Recall();     // clear the mark; nothing at end of file
  Status RecallAll();  // every visible record
  Status Pack();  // removes the marked records, renumbers, rebuilds the indexes, goes to the top
  Status Zap();   // removes every record, empties the indexes

  // SET FILTER TO: replaces the area's filter, evaluated with `context` (which
  // must outlive the filter's time here) for every record the area visits.
  void SetFilter(std::unique_ptr<RecordFilter> filter, const EvalContext& context);
  void ClearFilter();  // SET FILTER TO with nothing
  // SET DELETED ON/OFF (the program never turns it on).
  void SetDeletedHidden(bool hidden);

  // APPEND FROM f SDF: one record per line (LF or CR LF, stopping at 0x1A), cut into the fields by
  // width.
  Status AppendFromSdf(std::string_view file);

  bool eof() const;
  bool bof() const;
  uint32_t recno() const;
  uint32_t reccount() const;
  bool deleted() const;
  // The field of the current record (blank at end of file), or nothing when the table has no such
  // field.
  std::optional<Value> Field(std::string_view name) const;
  // The same into `*out`, reusing its text storage; `*slot` remembers which
  // field the name is in this table (see EvalContext::FieldInto), so that a
  // filter looks each name up once per USE rather than once per record.
  bool FieldInto(std::string_view name, FieldSlot* slot, Value* out) const;
  const std::vector<FieldInfo>& fields() const;

  struct State;

 private:
  enum class Direction { kForward, kBackward };
  // The one scan: loads the records of the order from position `from` on in
  // `direction` until one is visible (*found) or the order ends, or `within`
  // (when given) rejects a position. A position whose index key the filter
  // rejects is passed over unread. Without a find, the last record read
  // stays loaded.
  Status ScanFrom(size_t from, Direction direction, const std::function<bool(size_t)>& within,
                  bool* found);
  void Renumbered(bool rebuilt);

  const FileLocator& locator_;
  const Clock* clock_;
  TableOptions options_;
  std::unique_ptr<State> state_;
  bool deleted_hidden_ = false;  // a setting, kept across USE
  IndexFreshness freshness_;     // whose keys a filter may be decided on
};

class WorkAreas {
 public:
  explicit WorkAreas(const FileLocator& locator, const Clock* clock = nullptr,
                     TableOptions options = {});
  WorkArea& current() { return *areas_[selected_]; }
  const WorkArea& current() const { return *areas_[selected_]; }
  // CLOSE DATABASES: closes every area and selects area 1. Reports the first failure.
  Status CloseAll();

 private:
  std::vector<std::unique_ptr<WorkArea>> areas_;
  int selected_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_WORK_AREA_H_
