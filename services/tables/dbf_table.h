// DbfTable: one DBF table file (layout in FORMATS.md): the header and field
// descriptors, the records with their deletion mark, appends and the rewrite
// that PACK and ZAP use. The file is held under an exclusive lock from Open
// to Close. Records are read with reads of the file at their offset: runs
// of reads on through the file (and the whole-table passes of INDEX ON and
// PACK) through a small block cache, others one read each. Nothing of the
// table is held beyond the cache's few blocks. A file that another program
// cuts short while it is open is a read fault (DOS 30) at the first record
// it no longer holds, never records of zeros, and PACK does not put it in
// place of the table.
//
// Durability: an append writes the record and the end-of-file byte before
// the header's record count, and Open takes the count from the file's length
// when the header says fewer, so a kill at any instant leaves every record
// completed before it. A rewrite goes to a locked replacement file that is
// flushed and renamed over the table: the old table or the new one, whole.
//
// A header, field list, record length or record count that does not agree
// with the file is "  Database error " "corrupt NAME"; the file is never read
// past what was checked.
#ifndef QUILLABY_SERVICES_TABLES_DBF_TABLE_H_
#define QUILLABY_SERVICES_TABLES_DBF_TABLE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "services/base/status.h"
#include "services/tables/block_cache.h"
#include "services/tables/file_lock.h"
#include "services/tables/table_options.h"

namespace quillaby {

struct FieldInfo {
  std::string name;  // upper case, up to 10 characters
  char type = 'C';   // 'C' character, 'N' numeric, 'L' logical, 'D' date
  int width = 0;
  int decimals = 0;
};

// The header's last-update date (year in full; stored as year - 1900).
struct DbfDate {
  int year = 1986;
  int month = 1;
  int day = 1;
};
// Today by the system clock, for tables written without a Clock.
DbfDate TodayForDbf();

// The text of a number in a numeric field, right-aligned, rounded half away
// from zero; false when it does not fit the width.
bool EncodeNumber(double number, int width, int decimals, std::string* text);
// The value of a numeric field's text; blank or unreadable text is 0.
double DecodeNumber(std::string_view text);

// A date field's text (YYYYMMDD) for a Julian day number, blanks for 0;
// and back, 0 for blank or unreadable text.
std::string EncodeDate(int64_t day);
int64_t DecodeDate(std::string_view text);

class DbfTable {
 public:
  ~DbfTable();
  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  // Opens the table at `path`; `name` is the file name errors show.
  static Status Open(FileSystem& fs, const std::string& path, std::string_view name,
                     std::unique_ptr<DbfTable>* out);
  // Opens the table for reading only, without its lock, so that it can be
  // read while a copy of the program holds it: nothing is ever written to
  // it, and a record the holder is writing meanwhile may be read half old.
  static Status OpenForReading(FileSystem& fs, const std::string& path, std::string_view name,
                               std::unique_ptr<DbfTable>* out);
  // Writes an empty table of that structure at `path` (replacing any file there).
  static Status Create(FileSystem& fs, const std::string& path, std::string_view name,
                       const std::vector<FieldInfo>& fields, DbfDate date);

  const std::vector<FieldInfo>& fields() const { return fields_; }
  // Offset of each field within a record (the deletion mark is byte 0).
  const std::vector<int>& offsets() const { return offsets_; }
  int FieldIndex(std::string_view name) const;  // -1 when there is none
  uint32_t record_count() const { return count_; }
  uint32_t record_length() const { return record_length_; }
  FileSystem& file_system() const { return file_->file_system(); }
  const std::string& name() const { return file_->name(); }
  const std::string& path() const { return file_->path(); }

  // Where the header's last-update date comes from (none: the system clock);
  // `clock` must outlive the table.
  void set_clock(const Clock* clock) { clock_ = clock; }
  // How many threads the whole-table reads and the commands over the
  // table may use (one unless set).
  void set_options(const TableOptions& options) { options_ = options; }
  const TableOptions& options() const { return options_; }

  // A record of blanks with no deletion mark.
  std::string BlankRecord() const;

  // Points *record at record `recno` (1..count), deletion mark first; valid
  // until the next call on this table.
  Status Read(uint32_t recno, const char** record);
  // Copies record `recno` into *record (resized to the record length).
  Status ReadInto(uint32_t recno, std::string* record);
  // Appends the text of field `field` of every record, in record order, to *texts.
  Status ReadColumn(int field, std::string* texts);
  // The same for several fields in one pass: (*texts)[i] gets field fields[i].
  Status ReadColumns(const std::vector<int>& fields, std::vector<std::string>* texts);
  // Calls `each` with every record in order (deletion mark first; valid
  // during the call) until it returns false. The records are read in large
  // runs straight from the file, past the cache.
  Status ScanRecords(const std::function<bool(const char* record)>& each);
  Status Write(uint32_t recno, std::string_view record);
  Status WriteMark(uint32_t recno, char mark);  // '*' marked, ' ' not
  Status Append(std::string_view record);
  // Replaces the table by the records for which `keep` is true, in order.
  Status Rewrite(const std::function<bool(const char* record)>& keep);

  // A new version of the table, built beside it in a locked replacement
  // file and put in its place whole. BeginReplacement copies the records
  // for which `keep` is true, in order; AppendToReplacement adds records
  // after them; CommitReplacement flushes the file, renames it over the
  // table and makes it the file this table reads. Until the rename the
  // table on disk is as it was: any failure before it, or Close, removes
  // the replacement. The table is not to be written meanwhile. Memory: one
  // write block, whatever the number of records.
  Status BeginReplacement(const std::function<bool(const char* record)>& keep);
  Status AppendToReplacement(std::string_view record);
  // *in_place says whether the rename happened: a failure after it (the
  // directory flush) leaves the new table in place.
  Status CommitReplacement(bool* in_place = nullptr);
  // Whether a replacement is under way (not yet renamed over the table).
  bool replacing() const { return replacement_ != nullptr; }

  Status Close();

 private:
  DbfTable() = default;
  // Reads the header of the open file and checks it.
  static Status Load(std::unique_ptr<LockedFile> file, std::unique_ptr<DbfTable>* out);
  Status Corrupt() const;
  Status WriteCountAndDate();
  DbfDate Today() const;
  // Copies `size` bytes at `offset`, all of them before the end-of-file
  // byte, through the block cache when `cached`.
  Status CopyOut(uint64_t offset, size_t size, char* to, bool cached);
  // A read fault unless the file still has its first `end` bytes: the cache
  // does not see a file shortened by another program.
  Status StillHolds(uint64_t end) const;
  // The records one read run holds (at least one).
  uint32_t RunRecords() const;
  // Reads records `first` on into `data` (room for RunRecords() records),
  // as many as one read run holds, up to record `last`, straight from the
  // file; *n says how many. The buffer is the caller's, reused from run to
  // run, so that no run's bytes are cleared before they are read. Runs of
  // one table may be read on several threads at once.
  Status ReadRun(uint32_t first, uint32_t last, char* data, uint32_t* n) const;
  // Moves the records in data[from, *end) that `keep` accepts down over
  // those it does not; *end becomes the end of the kept ones. Returns how
  // many it kept.
  uint32_t KeepRecords(const std::function<bool(const char* record)>& keep, char* data, size_t from,
                       size_t* end) const;
  // Writes bytes of a record in place, and the header's date the first
  // time; a failure puts back what was there.
  Status Overwrite(uint64_t offset, const char* data, size_t size);
  // Writes to the file and keeps the cache equal to it.
  Status WriteThrough(uint64_t offset, const char* data, size_t size);
  // Writes what the replacement has pending once it is at least `least`.
  Status WritePending(size_t least);
  void DropReplacement();
  uint64_t RecordOffset(uint32_t recno) const {
    return header_length_ + static_cast<uint64_t>(recno - 1) * record_length_;
  }

  std::unique_ptr<LockedFile> file_;
  std::string header_;  // the header bytes as read or written
  std::vector<FieldInfo> fields_;
  std::vector<int> offsets_;
  uint32_t header_length_ = 0;
  uint32_t record_length_ = 0;
  uint32_t count_ = 0;
  bool dated_ = false;  // the header carries today's date

  BlockCache cache_;
  const Clock* clock_ = nullptr;
  TableOptions options_;
  uint32_t last_read_ = 0;  // the record ReadInto read last
  uint32_t run_ = 0;        // how many reads before it were each the record after the last
  std::string record_;      // the record Read points at

  std::unique_ptr<LockedFile> replacement_;  // while one is under way
  std::string pending_;                      // its bytes not yet written
  uint64_t replacement_written_ = 0;
  uint32_t replacement_count_ = 0;
};

// The bytes of a DBF header for that structure and count.
std::string DbfHeader(const std::vector<FieldInfo>& fields, uint32_t count, DbfDate date);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_DBF_TABLE_H_
