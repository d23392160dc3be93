// IndexFile: one index file (layout in FORMATS.md): the entries (key, record
// number) of every record of a table, sorted by key and, among equal keys, by
// record number. Character keys compare by byte code; numeric keys are stored
// in an 8-byte form whose byte order is the order of their values, negatives
// included, so both kinds compare as bytes.
//
// The entries are held in memory while the file is open (a table of 100,000
// records takes about 5 MB for a 50-character key); the file is locked from
// opening to closing and rewritten, through a replacement file, when the
// entries have changed and the index is flushed or closed.
#ifndef QUILLABY_SERVICES_TABLES_INDEX_FILE_H_
#define QUILLABY_SERVICES_TABLES_INDEX_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/base/status.h"
#include "services/tables/file_lock.h"

namespace quillaby {

// The 8-byte key of a number.
std::string NumericKey(double number);

class IndexFile {
 public:
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Writes a new index file at `path` from the keys of records 1..n (`keys`
  // holds n keys of `width` bytes, in record order) and keeps it open.
  // `type` is 'C' or 'N' (width 8).
  static Status Build(FileSystem& fs, const std::string& path, std::string_view name,
                      std::string_view key_expression, char type, int width, std::string keys,
                      std::unique_ptr<IndexFile>* out);
  // The same index as Build, with its entries sorted but its file not yet
  // written: Flush() writes it. A file at the path that already holds
  // these entries is kept instead, and nothing is left to write.
  static Status Prepare(FileSystem& fs, const std::string& path, std::string_view name,
                        std::string_view key_expression, char type, int width, std::string keys,
                        std::unique_ptr<IndexFile>* out);
  // Opens an index file; a header or entries that do not hold together are
  // "  Index error " "ntx header".
  static Status Open(FileSystem& fs, const std::string& path, std::string_view name,
                     std::unique_ptr<IndexFile>* out);

  const std::string& key_expression() const { return key_expression_; }
  char key_type() const { return type_; }
  int key_width() const { return width_; }
  size_t size() const { return recnos_.size(); }
  uint32_t recno(size_t position) const { return recnos_[position]; }
  std::string_view key(size_t position) const {
    return std::string_view(keys_).substr(position * width_, width_);
  }

  // Whether the entries are exactly records 1..count, each once.
  bool Covers(uint32_t count) const;

  // The first position whose key begins with at least `prefix` (at most
  // width bytes) in key order; size() when there is none.
  size_t LowerBound(std::string_view prefix) const;
  // The position of the entry (key, recno), or size().
  size_t Find(std::string_view key, uint32_t recno) const;

  void Insert(std::string_view key, uint32_t recno);
  void Remove(std::string_view key, uint32_t recno);
  // Replaces every entry (PACK, ZAP); `keys` as for Build.
  void Reset(std::string keys);
  // Keeps the entries of the records that keep a number, renumbered:
  // `new_number[r]` is record r's new number, 0 for a record gone. The new
  // numbers must rise with the old ones, so that the order holds.
  void Renumber(const std::vector<uint32_t>& new_number);

  Status Flush();  // writes the file when the entries have changed
  Status Close();  // flushes, then releases the file

 private:
  IndexFile() = default;
  // Position of the first entry not less than (key, recno).
  size_t Position(std::string_view key, uint32_t recno) const;
  // The file's first bytes, before the entries.
  std::string Header() const;
  // The file's bytes for the entries from `first` on, a piece of them;
  // returns the entry after the last one put in `*bytes`.
  size_t Entries(size_t first, std::string* bytes) const;
  // When the file already at the path holds exactly the index of `*keys`
  // (given in record order: a table unchanged since the file was written),
  // takes its entries and keeps it, locked, as this index's file, so that
  // the keys need neither a sort nor a write; false, with nothing taken,
  // otherwise.
  bool KeepCurrentFile(std::string* keys);
  Status WriteFile();
  Status Bad() const { return Status::Index("ntx header"); }

  FileSystem* fs_ = nullptr;
  std::unique_ptr<LockedFile> file_;
  std::string path_;
  std::string name_;
  std::string key_expression_;
  char type_ = 'C';
  int width_ = 0;
  std::string keys_;  // size() keys of width_ bytes, sorted
  std::vector<uint32_t> recnos_;
  bool dirty_ = false;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_INDEX_FILE_H_
