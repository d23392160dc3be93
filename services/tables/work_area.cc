/*
 * Moves through the records of one open table and keeps the table, its open indexes and the
 * current record in step. GoTop, GoBottom, Skip, Seek and RecallAll go through ScanFrom, which
 * loads records until one is visible; Goto loads a record number directly, without that test.
 * Append and Replace write the table first, then change the indexes and the record held in the
 * state, so a failed write leaves those two alone. Use must come first: the moves and edits return
 * "no dbf" without a table.
 */
#include "services/tables/work_area.h"

#include <atomic>
#include <functional>

#include "services/base/text.h"
#include "services/tables/index_file.h"
#include "services/tables/index_key.h"
#include "services/tables/work_area_state.h"

namespace quillaby {

namespace {

// "C:\DATA\RECIPE.DBF" or "data/recipe.dbf" -> "RECIPE".
std::string AliasOf(std::string_view name) {
  // A colon also ends the path, so "C:RECIPE" gives "RECIPE". The name stops at its first dot:
  // "A.B.DBF" gives "A".
  size_t slash = name.find_last_of("/\\:");
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  size_t dot = name.find('.');
  return UpperText(name.substr(0, dot));
}

// Returns the earlier of two failures, so a loop can go on closing files and still report the
// first error.
Status FirstFailure(const Status& a, const Status& b) { return a.ok() ? b : a; }

// Each table opened in this process gets its own number, so that a field slot
// resolved on one table is never taken for a field of another. Nothing
// keeps two threads from opening tables at once, so the count is atomic.
uint64_t NextTableId() {
  // The first number given out is 1; 0 is what Close leaves in table_id.
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

WorkArea::WorkArea(const FileLocator& locator, const Clock* clock, TableOptions options)
    : locator_(locator), clock_(clock), options_(options), state_(std::make_unique<State>()) {}

// A destructor has no one to report to; the program closes its tables
// explicitly wherever a failure matters.
WorkArea::~WorkArea() { static_cast<void>(Close()); }

bool WorkArea::is_open() const { return state_->table != nullptr; }

const std::string& WorkArea::alias() const { return state_->alias; }

// Opens a table in place of the current one. If closing the old one fails, the new one is not
// opened, and the area is empty all the same, since Close clears the state whatever the files
// return.
Status WorkArea::Use(std::string_view name) {
  Status closed = Close();
  if (!closed.ok()) return closed;
  std::string file = WithDefaultExtension(name, ".DBF");
  std::optional<std::string> path = locator_.Find(file);
  if (!path) return Status::Dos(kDosFileNotFound, file);
  Status s = DbfTable::Open(locator_.file_system(), *path, file, &state_->table);
  if (!s.ok()) return s;
  state_->table->set_clock(clock_);
  state_->table->set_options(options_);
  state_->alias = AliasOf(file);
  state_->table_path = CanonicalPath(locator_.file_system(), *path);
  state_->table_id = NextTableId();
  // At end of file until GoTop reads a record, so that a failed first read
  // leaves a blank record of the table's length behind, not the empty one
  // of the closed area.
  state_->SetEof();
  return GoTop();
}

// Closes the indexes and then the table, going on after a failure, and returns the first one. With
// nothing open it only resets the state, so Use and the destructor call it without a test.
Status WorkArea::Close() {
  State& st = *state_;
  Status result;
  for (OpenIndex& index : st.indexes) result = FirstFailure(result, index.file->Close());
  st.indexes.clear();
  if (st.table) result = FirstFailure(result, st.table->Close());
  st.table.reset();
  st.table_id = 0;
  // The filter goes with its table, so the next table starts without one; deleted_hidden_ stays as
  // set.
  st.filter.reset();
  st.filter_context = nullptr;
  st.prepared.Clear();
  st.alias.clear();
  st.record.clear();
  st.recno = 0;
  st.eof = true;
  st.bof = false;
  return result;
}

// Replaces the open indexes with the named ones; no names means no index. The new files gather in
// `opened` and are adopted only when each has passed, so an error at the second of three leaves no
// index open, the old ones being closed already.
Status WorkArea::SetIndex(const std::vector<std::string>& names) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  // The files may be the ones open now, so they are closed (and their
  // pending changes written) before they are opened again.
  Status result;
  for (OpenIndex& index : st.indexes) result = FirstFailure(result, index.file->Close());
  st.indexes.clear();
  if (!result.ok()) return result;
  std::vector<OpenIndex> opened;
  for (const std::string& name : names) {
    std::string file = WithDefaultExtension(name, ".NTX");
    std::optional<std::string> path = locator_.Find(file);
    if (!path) return Status::Dos(kDosFileNotFound, file);
    OpenIndex index;
    Status s = IndexFile::Open(locator_.file_system(), *path, file, &index.file);
    if (!s.ok()) return s;
    index.field = st.table->FieldIndex(Trimmed(index.file->key_expression()));
    if (index.field < 0) return Status::Undefined(index.file->key_expression());
    index.path = CanonicalPath(locator_.file_system(), *path);
    index.fresh = freshness_.Fresh(st.table_path, index.path, index.field);
    const FieldInfo& f = st.table->fields()[static_cast<size_t>(index.field)];
    // An index made for another table can name a field that this one has too, so type and width
    // are compared as well, and Covers is asked about the record count before the index is
    // adopted.
    bool fits =
        index.file->key_type() == IndexKeyType(f) && index.file->key_width() == IndexKeyWidth(f);
    if (!fits || !index.file->Covers(st.table->record_count())) return Status::Index("ntx header");
    opened.push_back(std::move(index));
  }
  st.indexes = std::move(opened);
  return GoTop();
}

// Makes an index just written at `path` the only one open.
static void Opened(WorkArea::State& st, FileSystem& fs, IndexFreshness& freshness, OpenIndex index,
                   const std::string& path) {
  // The path is set before Rebuilt reads it, and push_back comes last because it moves `index`
  // away.
  index.path = CanonicalPath(fs, path);
  index.fresh = true;
  freshness.Rebuilt(st.table_path, index.path);
  st.indexes.push_back(std::move(index));
}

// Makes an index on one field the only one open. Take hands over an index that PrepareIndexes got
// ready, which then needs only a Flush; otherwise the column is read and the index built here.
// Both ways end in Opened and GoTop.
Status WorkArea::IndexOn(std::string_view key_expression, std::string_view file) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  int field = st.table->FieldIndex(Trimmed(key_expression));
  if (field < 0) return Status::Undefined(key_expression);
  const FieldInfo& f = st.table->fields()[static_cast<size_t>(field)];

  Status result;
  // The file about to be written may be one of these, so they are closed first.
  for (OpenIndex& index : st.indexes) result = FirstFailure(result, index.file->Close());
  st.indexes.clear();
  if (!result.ok()) return result;

  OpenIndex index;
  index.field = field;
  std::string name = WithDefaultExtension(file, ".NTX");
  std::string path = locator_.ForWriting(name);
  // These four values are derived just as PrepareIndexes derives those of its requests; a change
  // to one place must be made in the other as well.
  if ((index.file = st.prepared.Take({field, path, name, Trimmed(key_expression)}))) {
    Status s = index.file->Flush();
    if (!s.ok()) return s;
    Opened(st, locator_.file_system(), freshness_, std::move(index), path);
    return GoTop();
  }
  std::string texts;
  Status s = st.table->ReadColumn(field, &texts);
  if (!s.ok()) return s;
  s = IndexFile::Build(locator_.file_system(), path, name, Trimmed(key_expression), IndexKeyType(f),
                       IndexKeyWidth(f), IndexKeys(f, std::move(texts)), &index.file);
  if (!s.ok()) return s;
  Opened(st, locator_.file_system(), freshness_, std::move(index), path);
  return GoTop();
}

// Does the work of coming IndexOn calls in advance. It is optional, as IndexOn builds what it does
// not get from Take. AppendBlank and Replace clear what is prepared, because its keys would no
// longer match the table.
void WorkArea::PrepareIndexes(
    const std::vector<std::pair<std::string, std::string>>& keys_and_files) {
  State& st = *state_;
  if (!st.table) return;
  std::vector<IndexRequest> requests;
  for (const auto& [key, file] : keys_and_files) {
    int field = st.table->FieldIndex(Trimmed(key));
    if (field < 0) continue;  // INDEX ON reports it
    std::string name = WithDefaultExtension(file, ".NTX");
    requests.push_back({field, locator_.ForWriting(name), name, Trimmed(key)});
  }
  // A failure leaves nothing prepared; INDEX ON meets it again and reports it.
  static_cast<void>(st.prepared.Prepare(locator_.file_system(), *st.table, requests));
}

// Whether the current record is visible: not hidden by SET DELETED, passed by the filter.
static Status Visible(WorkArea::State& st, bool deleted_hidden, bool* visible) {
  // The first byte of a record is its deletion mark. It is tested before the filter, so a filter
  // that would fail reports no error on a hidden record.
  if (deleted_hidden && st.record[0] == '*') {
    *visible = false;
    return Status();
  }
  if (!st.filter) {
    *visible = true;
    return Status();
  }
  return st.filter->Accepts(*st.filter_context, visible);
}

// Walks from position `from` to the first visible record, which becomes the current one. The walk
// ends without one at the end of the order or where `within` turns false; a null `within` sets no
// bound. A record that was loaded and rejected may then still be in the state, so callers go on to
// SetEof or GoTop.
Status WorkArea::ScanFrom(size_t from, Direction direction,
                          const std::function<bool(size_t)>& within, bool* found) {
  State& st = *state_;
  *found = false;
  const size_t end = st.OrderSize();
  KeyMemo memo;
  for (size_t p = from; p < end && (!within || within(p));) {
    // A position that KeyRejects turns down is passed without loading its record.
    if (!st.KeyRejects(p, &memo)) {
      Status s = st.LoadAt(p);
      if (s.ok()) s = Visible(st, deleted_hidden_, found);
      if (!s.ok() || *found) return s;
    }
    // p is unsigned, and a step back from 0 would wrap round to the largest size_t.
    if (direction == Direction::kBackward && p == 0) break;
    p = direction == Direction::kForward ? p + 1 : p - 1;
  }
  return Status();
}

Status WorkArea::GoTop() {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  st.bof = false;
  bool found = false;
  Status s = ScanFrom(0, Direction::kForward, nullptr, &found);
  if (!s.ok() || found) return s;
  // An empty table, or one with no visible record, ends with both EOF and BOF set.
  st.SetEof();
  st.bof = true;
  return Status();
}

Status WorkArea::GoBottom() {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  st.bof = false;
  bool found = false;
  // In an empty order OrderSize() - 1 would wrap, so no scan is made and `found` stays false.
  Status s = st.OrderSize() == 0
                 ? Status()
                 : ScanFrom(st.OrderSize() - 1, Direction::kBackward, nullptr, &found);
  if (!s.ok() || found) return s;
  st.SetEof();
  st.bof = true;
  return Status();
}

// Goes to a record by number even when the filter or SET DELETED hides it. A number out of range
// is end of file and no error: 0 or 11 in a table of 10 records.
Status WorkArea::Goto(int64_t record) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  st.bof = false;
  if (record < 1 || record > st.table->record_count()) {
    st.SetEof();
    return Status();
  }
  Status s = st.Load(static_cast<uint32_t>(record));
  if (s.ok()) st.Locate();
  return s;
}

// Moves over `count` visible records, back when it is negative; hidden ones are not counted. A
// count of 0 enters neither loop and leaves the record and both flags alone. Skip(-5) from the
// third visible record goes back two, finds no more and ends on the first with BOF set.
Status WorkArea::Skip(int64_t count) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  for (int64_t i = 0; i < count; ++i) {
    if (st.eof) return Status();
    st.bof = false;
    bool found = false;
    Status s = ScanFrom(st.CurrentPosition() + 1, Direction::kForward, nullptr, &found);
    if (!s.ok()) return s;
    if (!found) st.SetEof();
  }
  for (int64_t i = 0; i > count; --i) {
    const size_t p = st.CurrentPosition();
    bool found = false;
    Status s = p == 0 ? Status() : ScanFrom(p - 1, Direction::kBackward, nullptr, &found);
    if (!s.ok()) return s;
    if (!found) {
      // Before the first visible record: back on it, with BOF set.
      s = GoTop();
      // GoTop clears BOF when it finds a record, so it is set again after the call.
      st.bof = true;
      return s;
    }
    st.bof = false;
  }
  return Status();
}

// Finds the first visible record whose key in the first index begins with the sought key. Finding
// none gives end of file with an OK status, so the caller must look at eof().
Status WorkArea::Seek(const Value& key, bool exact) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  if (st.indexes.empty()) return Status::Database("no index");
  const IndexFile& index = *st.indexes[0].file;
  std::string prefix;
  bool possible = true;
  if (index.key_type() == 'N') {
    if (!key.is_numeric()) return Status::TypeConflict("seek");
    prefix = NumericKey(key.number);
  } else {
    if (!key.is_character()) return Status::TypeConflict("seek");
    prefix = key.text;
    size_t width = static_cast<size_t>(index.key_width());
    if (prefix.size() > width) {
      // A key longer than the field matches only if the excess is blank.
      possible = prefix.find_first_not_of(' ', width) == std::string::npos;
      // In an index 4 wide, "ABCD  " is cut to "ABCD" and searched for, while "ABCDE" skips the
      // search and goes to end of file.
      prefix.resize(width);
    }
    // In an index 4 wide, an exact "AB" becomes "AB  " and does not match "ABCD"; without `exact`
    // it matches both.
    if (exact) prefix.resize(width, ' ');
  }
  st.bof = false;
  bool found = false;
  if (possible) {
    // Keys with the same beginning stand together in the index, so the scan can stop at the first
    // that differs. Hidden records among them are passed over.
    auto matches = [&](size_t p) { return index.key(p).substr(0, prefix.size()) == prefix; };
    Status s = ScanFrom(index.LowerBound(prefix), Direction::kForward, matches, &found);
    if (!s.ok() || found) return s;
  }
  st.SetEof();
  return Status();
}

Status WorkArea::AppendBlank() {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  std::string blank = st.table->BlankRecord();
  Status s = st.table->Append(blank);
  if (!s.ok()) return s;
  uint32_t r = st.table->record_count();
  for (OpenIndex& index : st.indexes) index.file->Insert(st.KeyOf(index, blank), r);
  // A new record adds a key for whatever field an index is on, hence kEveryField; Replace names
  // just the field it wrote.
  freshness_.Edited(st.table_path, IndexFreshness::kEveryField, st.OpenPaths());
  st.prepared.Clear();
  st.record = std::move(blank);
  st.recno = r;
  st.eof = false;
  st.bof = false;
  st.Locate();
  return Status();
}

// Stores a value in one field of the current record. Field name, type and number width are checked
// before the end of file test, so a bad value is an error even when there is no record to change.
Status WorkArea::Replace(std::string_view field, const Value& value) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  int n = st.table->FieldIndex(field);
  if (n < 0) return Status::Undefined(field);
  const FieldInfo& f = st.table->fields()[static_cast<size_t>(n)];
  std::string text;
  switch (f.type) {
    case 'C':
      if (!value.is_character()) return Status::TypeConflict("replace");
      // Text is cut or padded to the field: at width 4, "ABCDE" is stored as "ABCD" and "AB" as
      // "AB  ".
      text = value.text.substr(0, static_cast<size_t>(f.width));
      text.resize(static_cast<size_t>(f.width), ' ');
      break;
    case 'N':
    case 'F':
      if (!value.is_numeric()) return Status::TypeConflict("replace");
      if (!EncodeNumber(value.number, f.width, f.decimals, &text)) {
        return Status::Database("field width");
      }
      break;
    case 'L':
      if (!value.is_logical()) return Status::TypeConflict("replace");
      text = value.logical ? "T" : "F";
      break;
    default:  // 'D'
      if (!value.is_date()) return Status::TypeConflict("replace");
      text = EncodeDate(value.day);
      break;
  }
  if (st.eof) return Status();
  std::string updated = st.record;
  updated.replace(static_cast<size_t>(st.table->offsets()[n]), text.size(), text);
  Status s = st.table->Write(st.recno, updated);
  if (!s.ok()) return s;
  freshness_.Edited(st.table_path, n, st.OpenPaths());
  st.prepared.Clear();
  for (OpenIndex& index : st.indexes) {
    if (index.field != n) continue;
    // The old entry is removed by its old key, which is taken from st.record; the updated copy
    // must not replace that record before this loop ends.
    index.file->Remove(st.KeyOf(index, st.record), st.recno);
    index.file->Insert(st.KeyOf(index, updated), st.recno);
  }
  st.record = std::move(updated);
  // A changed key can move the record within the order, so its position is looked up again.
  st.Locate();
  return Status();
}

// Writes nothing at end of file or when the mark is already the one asked for. Index keys come
// from fields, not from the mark, so indexes and prepared keys stay as they are.
static Status SetMark(WorkArea::State& st, char mark) {
  if (!st.table) return Status::Database("no dbf");
  if (st.eof || st.record[0] == mark) return Status();
  Status s = st.table->WriteMark(st.recno, mark);
  if (s.ok()) st.record[0] = mark;
  return s;
}

Status WorkArea::Delete() { return SetMark(*state_, '*'); }
Status WorkArea::Recall() { return SetMark(*state_, ' '); }

Status WorkArea::RecallAll() {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  bool found = false;
  // The scan leaves the position of the record it found in st.position, and the next round starts
  // just after it.
  for (size_t p = 0;; p = st.position + 1) {
    Status s = ScanFrom(p, Direction::kForward, nullptr, &found);
    if (s.ok() && found) s = SetMark(st, ' ');
    if (!s.ok()) return s;
    if (!found) break;
  }
  st.SetEof();
  return Status();
}

// The area owns the filter but keeps only the address of `context`, which must stay alive until
// the filter is replaced, cleared or dropped by Close. The current record does not move, even if
// the new filter rejects it.
void WorkArea::SetFilter(std::unique_ptr<RecordFilter> filter, const EvalContext& context) {
  state_->filter = std::move(filter);
  state_->filter_context = &context;
}

void WorkArea::ClearFilter() {
  state_->filter.reset();
  state_->filter_context = nullptr;
}

void WorkArea::SetDeletedHidden(bool hidden) { deleted_hidden_ = hidden; }

bool WorkArea::eof() const { return state_->eof; }
bool WorkArea::bof() const { return state_->bof; }
uint32_t WorkArea::recno() const { return state_->table ? state_->recno : 0; }
uint32_t WorkArea::reccount() const { return state_->table ? state_->table->record_count() : 0; }
// Close empties the record, so the table and EOF tests must come before its first byte is read.
bool WorkArea::deleted() const { return state_->table && !state_->eof && state_->record[0] == '*'; }

std::optional<Value> WorkArea::Field(std::string_view name) const {
  FieldSlot slot;
  Value v;
  if (!FieldInto(name, &slot, &v)) return std::nullopt;
  return v;
}

// The slot remembers the field's index for one table number, so the name is looked up once per
// opened table; an unknown name is remembered too, as a negative index. The name is not compared
// again, so a slot must be kept for a single name.
bool WorkArea::FieldInto(std::string_view name, FieldSlot* slot, Value* out) const {
  const State& st = *state_;
  if (!st.table) return false;
  if (slot->table != st.table_id) {
    slot->index = st.table->FieldIndex(name);
    slot->table = st.table_id;
  }
  const int n = slot->index;
  if (n < 0) return false;
  const FieldInfo& f = st.table->fields()[static_cast<size_t>(n)];
  std::string_view text = st.FieldText(n);
  // Sets the type and the members that go with it; the others keep what `out` held before.
  switch (f.type) {
    case 'N':
    case 'F':
      out->type = ValueType::kNumeric;
      out->number = DecodeNumber(text);
      out->width = f.width;
      out->decimals = f.decimals;
      break;
    case 'L':
      out->type = ValueType::kLogical;
      // Any other content, a blank included, reads as false.
      out->logical = text == "T" || text == "t" || text == "Y" || text == "y";
      break;
    case 'D':
      out->type = ValueType::kDate;
      out->day = DecodeDate(text);
      break;
    default:
      out->type = ValueType::kCharacter;
      out->text.assign(text.data(), text.size());
      break;
  }
  return true;
}

const std::vector<FieldInfo>& WorkArea::fields() const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::vector<FieldInfo> kNone;
  return state_->table ? state_->table->fields() : kNone;
}

WorkAreas::WorkAreas(const FileLocator& locator, const Clock* clock, TableOptions options) {
  areas_.push_back(std::make_unique<WorkArea>(locator, clock, options));
}

// Closes each area even after a failure. The areas themselves remain, with the first one selected,
// and can be used again.
Status WorkAreas::CloseAll() {
  Status result;
  for (auto& area : areas_) result = FirstFailure(result, area->Close());
  selected_ = 0;
  return result;
}

}  // namespace quillaby
