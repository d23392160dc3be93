#include "services/tables/dbf_table.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "services/base/byte_order.h"
#include "services/base/civil_date.h"
#include "services/base/decimal.h"
#include "services/base/text.h"
#include "services/tables/run_together.h"

namespace quillaby {

namespace {

constexpr char kVersion = 0x03;
constexpr char kLanguageCp437 = 0x01;
constexpr char kHeaderEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr size_t kWriteBlock = 1024 * 1024;
// Whole-table passes read this much at a time: small enough to stay in the
// processor cache between the read and the copy out.
constexpr size_t kReadRun = 128 * 1024;
constexpr unsigned kMostParts = 4;

void PutDate(std::string* header, DbfDate date) {
  (*header)[1] = static_cast<char>(date.year - 1900);
  (*header)[2] = static_cast<char>(date.month);
  (*header)[3] = static_cast<char>(date.day);
}

bool ValidField(const FieldInfo& f) {
  if (f.name.empty() || f.name.size() > 10) return false;
  switch (f.type) {
    case 'C':
      return f.width >= 1 && f.width <= 254 && f.decimals == 0;
    case 'N':
    case 'F':
      return f.width >= 1 && f.width <= 20 && f.decimals >= 0 &&
             (f.decimals == 0 || f.decimals + 2 <= f.width);
    case 'L':
      return f.width == 1;
    case 'D':
      return f.width == 8;
    default:
      return false;
  }
}

}  // namespace

DbfDate TodayForDbf() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DbfDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool EncodeNumber(double number, int width, int decimals, std::string* text) {
  if (!std::isfinite(number)) return false;
  double scale = std::pow(10.0, decimals);
  // Half away from zero, on the decimal value the number stands for: 1.005
  // is held as 1.00499999999999989..., and shows as 1.01.
  double scaled = number * scale;
  scaled += std::copysign(std::fabs(scaled) * 4 * DBL_EPSILON, scaled);
  double rounded = std::round(scaled) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, rounded);
  if (n < 0 || n > width) return false;
  text->assign(buffer, static_cast<size_t>(n));
  return true;
}

double DecodeNumber(std::string_view text) {
  // Most fields hold a whole number: read without the general parser (up
  // to 15 digits, every one exact in a double), the blanks skipped.
  uint64_t whole = 0;
  size_t digits = 0;
  bool whole_number = true;
  for (char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9' || ++digits > 15) {
      whole_number = false;
      break;
    }
    whole = whole * 10 + static_cast<uint64_t>(c - '0');
  }
  if (whole_number) return static_cast<double>(whole);
  char buffer[32];
  size_t n = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (n + 1 >= sizeof buffer) break;
    buffer[n++] = c;
  }
  const double v = ReadDecimal(std::string_view(buffer, n));
  return std::isfinite(v) ? v : 0;
}

std::string EncodeDate(int64_t day) {
  if (day <= 0) return std::string(8, ' ');
  int year = 0, month = 0, dd = 0;
  CivilFromDay(day, &year, &month, &dd);
  if (year < 0 || year > 9999) return std::string(8, ' ');
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, dd);
  return text;
}

int64_t DecodeDate(std::string_view text) {
  if (text.size() != 8) return 0;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    v[i] = text[i] - '0';
  }
  const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  const int month = v[4] * 10 + v[5];
  const int day = v[6] * 10 + v[7];
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return DayFromCivil(year, month, day);
}

std::string DbfHeader(const std::vector<FieldInfo>& fields, uint32_t count, DbfDate date) {
  size_t header_length = 32 + 32 * fields.size() + 1;
  std::string h(header_length, '\0');
  h[0] = kVersion;
  PutDate(&h, date);
  Put32(&h, 4, count);
  Put16(&h, 8, static_cast<uint32_t>(header_length));
  uint32_t record_length = 1;
  for (const FieldInfo& f : fields) record_length += static_cast<uint32_t>(f.width);
  Put16(&h, 10, record_length);
  h[29] = kLanguageCp437;
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t at = 32 + 32 * i;
    std::memcpy(&h[at], fields[i].name.data(), fields[i].name.size());
    h[at + 11] = fields[i].type;
    h[at + 16] = static_cast<char>(fields[i].width);
    h[at + 17] = static_cast<char>(fields[i].decimals);
  }
  h[header_length - 1] = kHeaderEnd;
  return h;
}

DbfTable::~DbfTable() = default;

Status DbfTable::Corrupt() const { return Status::Database("corrupt " + file_->name()); }

Status DbfTable::Open(FileSystem& fs, const std::string& path, std::string_view name,
                      std::unique_ptr<DbfTable>* out) {
  std::unique_ptr<LockedFile> file;
  Status s = LockedFile::Open(fs, path, name, &file);
  if (!s.ok()) return s;
  return Load(std::move(file), out);
}

Status DbfTable::OpenForReading(FileSystem& fs, const std::string& path, std::string_view name,
                                std::unique_ptr<DbfTable>* out) {
  std::unique_ptr<LockedFile> file;
  Status s = LockedFile::OpenForReading(fs, path, name, &file);
  if (!s.ok()) return s;
  return Load(std::move(file), out);
}

Status DbfTable::Load(std::unique_ptr<LockedFile> file, std::unique_ptr<DbfTable>* out) {
  std::unique_ptr<DbfTable> t(new DbfTable());
  t->file_ = std::move(file);
  Status s;
  uint64_t size = 0;
  if (!(s = t->file_->Size(&size)).ok()) return s;

  std::string& h = t->header_;
  h.assign(32, '\0');
  size_t got = 0;
  if (!(s = t->file_->ReadAt(0, h.data(), 32, &got)).ok()) return s;
  if (got < 32 || (h[0] != kVersion && h[0] != static_cast<char>(0x83))) return t->Corrupt();
  t->header_length_ = Get16(h, 8);
  t->record_length_ = Get16(h, 10);
  uint32_t header_count = Get32(h, 4);
  if (t->header_length_ < 32 + 32 + 1 || t->header_length_ > size) return t->Corrupt();
  h.resize(t->header_length_);
  if (!(s = t->file_->ReadAt(32, &h[32], t->header_length_ - 32, &got)).ok()) return s;
  if (got != t->header_length_ - 32) return t->Corrupt();

  // Field descriptors run until the 0x0D terminator, inside the header length.
  uint32_t record_length = 1;
  size_t at = 32;
  for (;; at += 32) {
    if (at >= h.size()) return t->Corrupt();
    if (h[at] == kHeaderEnd) break;
    if (at + 32 > h.size()) return t->Corrupt();
    FieldInfo f;
    const std::string_view descriptor = std::string_view(h).substr(at, 32);
    f.name = UpperText(descriptor.substr(0, std::min<size_t>(11, descriptor.find('\0'))));
    f.type = UpperText(descriptor.substr(11, 1))[0];
    f.width = static_cast<unsigned char>(h[at + 16]);
    f.decimals = static_cast<unsigned char>(h[at + 17]);
    if (!ValidField(f)) return t->Corrupt();
    t->offsets_.push_back(static_cast<int>(record_length));
    record_length += static_cast<uint32_t>(f.width);
    t->fields_.push_back(std::move(f));
  }
  // The records start right after the terminator: a header of any other
  // length would have them read shifted.
  if (t->fields_.empty() || record_length != t->record_length_ || t->header_length_ != at + 1) {
    return t->Corrupt();
  }

  // The count: the records that are wholly on disk. A header that says more
  // than the file holds is damage; one that says fewer is an append cut short
  // between writing the record and writing the count.
  uint64_t on_disk = (size - t->header_length_) / t->record_length_;
  if (on_disk > UINT32_MAX - 1 || on_disk < header_count) return t->Corrupt();
  t->count_ = static_cast<uint32_t>(on_disk);
  uint64_t end = t->header_length_ + on_disk * t->record_length_;
  if (t->file_->writable() && (t->count_ != header_count || size != end + 1)) {
    char eof = kEndOfFile;
    if (!(s = t->file_->WriteAt(end, &eof, 1)).ok()) return s;
    if (!(s = t->file_->Truncate(end + 1)).ok()) return s;
    Put32(&h, 4, t->count_);
    if (!(s = t->file_->WriteAt(4, &h[4], 4)).ok()) return s;
  }

  *out = std::move(t);
  return Status();
}

Status DbfTable::Create(FileSystem& fs, const std::string& path, std::string_view name,
                        const std::vector<FieldInfo>& fields, DbfDate date) {
  if (fields.empty()) return Status::Database("corrupt " + std::string(name));
  for (const FieldInfo& f : fields) {
    if (!ValidField(f)) return Status::Database("corrupt " + std::string(name));
  }
  std::string bytes = DbfHeader(fields, 0, date);
  bytes.push_back(kEndOfFile);
  return ReplaceFile(fs, path, name, bytes);
}

int DbfTable::FieldIndex(std::string_view name) const {
  const std::string upper = UpperText(name);
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == upper) return static_cast<int>(i);
  }
  return -1;
}

std::string DbfTable::BlankRecord() const { return std::string(record_length_, ' '); }

Status DbfTable::CopyOut(uint64_t offset, size_t size, char* to, bool cached) {
  if (offset + size > RecordOffset(count_ + 1)) return Corrupt();
  size_t got = 0;
  Status s =
      cached ? cache_.Read(*file_, offset, size, to, &got) : file_->ReadAt(offset, to, size, &got);
  if (!s.ok()) return s;
  if (got == size) return Status();
  // Open checked that the file holds every record: one that ends early now
  // was cut short by another program.
  return cached ? Status::Dos(kDosReadFault, file_->name()) : Corrupt();
}

Status DbfTable::ReadInto(uint32_t recno, std::string* record) {
  if (recno < 1 || recno > count_) return Corrupt();
  record->resize(record_length_);
  // Reading on through the file goes through the block cache; a read
  // anywhere else (index order) is one read of the file, which costs less
  // than a block read for one record.
  if (recno != last_read_) run_ = recno == last_read_ + 1 ? run_ + 1 : 0;
  last_read_ = recno;
  // Two neighbours in a row make a run (one alone is often chance, in index
  // order, and not worth a block).
  const bool onward = run_ >= 2;
  const uint64_t at = RecordOffset(recno);
  Status s = CopyOut(at, record_length_, record->data(), onward);
  // A cached record may have been cut off the file since it was read.
  if (s.ok() && onward) s = StillHolds(at + record_length_);
  return s;
}

Status DbfTable::StillHolds(uint64_t end) const {
  uint64_t size = 0;
  Status s = file_->Size(&size);
  if (!s.ok()) return s;
  return size >= end ? Status() : Status::Dos(kDosReadFault, file_->name());
}

Status DbfTable::Read(uint32_t recno, const char** record) {
  Status s = ReadInto(recno, &record_);
  if (s.ok()) *record = record_.data();
  return s;
}

Status DbfTable::ReadColumn(int field, std::string* texts) {
  if (field < 0 || static_cast<size_t>(field) >= fields_.size()) return Corrupt();
  const size_t width = static_cast<size_t>(fields_[static_cast<size_t>(field)].width);
  const size_t at = static_cast<size_t>(offsets_[static_cast<size_t>(field)]);
  size_t end = texts->size();
  texts->resize(end + size_t{count_} * width);
  return ScanRecords([&](const char* record) {
    std::memcpy(texts->data() + end, record + at, width);
    end += width;
    return true;
  });
}

Status DbfTable::ScanRecords(const std::function<bool(const char* record)>& each) {
  std::string run(size_t{RunRecords()} * record_length_, '\0');
  for (uint32_t r = 1; r <= count_;) {
    uint32_t n = 0;
    if (Status s = ReadRun(r, count_, run.data(), &n); !s.ok()) return s;
    for (uint32_t k = 0; k < n; ++k) {
      if (!each(run.data() + size_t{k} * record_length_)) return Status();
    }
    r += n;
  }
  return Status();
}

uint32_t DbfTable::KeepRecords(const std::function<bool(const char* record)>& keep, char* data,
                               size_t from, size_t* end) const {
  uint32_t kept = 0;
  size_t to = from;
  for (size_t at = from; at < *end; at += record_length_) {
    const char* record = data + at;
    if (!keep(record)) continue;
    ++kept;
    if (at != to) std::memmove(data + to, record, record_length_);
    to += record_length_;
  }
  *end = to;
  return kept;
}

uint32_t DbfTable::RunRecords() const {
  return static_cast<uint32_t>(std::max<size_t>(1, kReadRun / record_length_));
}

Status DbfTable::ReadRun(uint32_t first, uint32_t last, char* data, uint32_t* n) const {
  *n = std::min(RunRecords(), last - first + 1);
  const size_t size = size_t{*n} * record_length_;
  size_t got = 0;
  Status s = file_->ReadAt(RecordOffset(first), data, size, &got);
  if (!s.ok()) return s;
  // Open checked that the file holds every record: one that ends early now
  // was cut short by another program.
  return got == size ? Status() : Status::Dos(kDosReadFault, file_->name());
}

DbfDate DbfTable::Today() const {
  if (clock_ == nullptr) return TodayForDbf();
  const CivilDate today = clock_->Today();
  return DbfDate{today.year, today.month, today.day};
}

Status DbfTable::ReadColumns(const std::vector<int>& fields, std::vector<std::string>* texts) {
  texts->assign(fields.size(), std::string());
  std::vector<size_t> widths, ats;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] < 0 || static_cast<size_t>(fields[i]) >= fields_.size()) return Corrupt();
    widths.push_back(static_cast<size_t>(fields_[static_cast<size_t>(fields[i])].width));
    ats.push_back(static_cast<size_t>(offsets_[static_cast<size_t>(fields[i])]));
    (*texts)[i].resize(size_t{count_} * widths[i]);
  }
  // Most of the work is the kernel's copying of the file: a large table is
  // read in parts at once where several processors can share it.
  const size_t table_bytes = size_t{count_} * record_length_;
  const size_t part_bytes = std::max<size_t>(1, options_.part_bytes);
  const uint32_t parts =
      table_bytes < part_bytes
          ? 1
          : static_cast<uint32_t>(std::min<size_t>(
                {std::max(1u, options_.workers), kMostParts, table_bytes / part_bytes}));
  std::vector<Status> results(parts);
  RunTogether(parts, parts, [&](size_t part) {
    const uint32_t first = static_cast<uint32_t>(uint64_t{count_} * part / parts) + 1;
    const uint32_t last = static_cast<uint32_t>(uint64_t{count_} * (part + 1) / parts);
    std::string run(size_t{RunRecords()} * record_length_, '\0');
    for (uint32_t r = first; r <= last;) {
      uint32_t n = 0;
      if (!(results[part] = ReadRun(r, last, run.data(), &n)).ok()) return;
      for (uint32_t k = 0; k < n; ++k) {
        const char* record = run.data() + size_t{k} * record_length_;
        for (size_t i = 0; i < fields.size(); ++i) {
          std::memcpy((*texts)[i].data() + size_t{r - 1 + k} * widths[i], record + ats[i],
                      widths[i]);
        }
      }
      r += n;
    }
  });
  for (const Status& s : results) {
    if (!s.ok()) return s;
  }
  return Status();
}

Status DbfTable::WriteCountAndDate() {
  dated_ = true;
  PutDate(&header_, Today());
  Put32(&header_, 4, count_);
  return WriteThrough(1, &header_[1], 7);
}

Status DbfTable::WriteThrough(uint64_t offset, const char* data, size_t size) {
  Status s = file_->WriteAt(offset, data, size);
  // What a failed write left in the file is unknown; the cache forgets it.
  if (s.ok()) {
    cache_.Update(offset, data, size);
  } else {
    cache_.Clear();
  }
  return s;
}

Status DbfTable::Write(uint32_t recno, std::string_view record) {
  if (recno < 1 || recno > count_ || record.size() != record_length_) return Corrupt();
  return Overwrite(RecordOffset(recno), record.data(), record.size());
}

Status DbfTable::WriteMark(uint32_t recno, char mark) {
  if (recno < 1 || recno > count_) return Corrupt();
  return Overwrite(RecordOffset(recno), &mark, 1);
}

Status DbfTable::Overwrite(uint64_t offset, const char* data, size_t size) {
  std::string old(size, '\0');
  size_t got = 0;
  Status s = file_->ReadAt(offset, old.data(), size, &got);
  if (s.ok() && got != size) s = Status::Dos(kDosReadFault, file_->name());
  if (!s.ok()) return s;
  if ((s = WriteThrough(offset, data, size)).ok()) {
    if (dated_) return s;
    const std::string header = header_;
    if ((s = WriteCountAndDate()).ok()) return s;
    header_ = header;
    dated_ = false;
    static_cast<void>(WriteThrough(1, &header_[1], 7));
  }
  // What part of the bytes went is unknown: the old ones go back.
  static_cast<void>(WriteThrough(offset, old.data(), size));
  return s;
}

Status DbfTable::Append(std::string_view record) {
  if (record.size() != record_length_) return Corrupt();
  if (count_ == UINT32_MAX - 1) return Status::Dos(kDosWriteFault, file_->name());
  std::string bytes(record);
  bytes.push_back(kEndOfFile);
  // The record and the end-of-file byte first, then the count: a kill in
  // between leaves a record that Open counts from the file's length.
  const uint64_t end = RecordOffset(count_ + 1);
  Status s = WriteThrough(end, bytes.data(), bytes.size());
  if (s.ok()) {
    const std::string header = header_;
    const bool dated = dated_;
    ++count_;
    if ((s = WriteCountAndDate()).ok()) return s;
    --count_;
    header_ = header;
    dated_ = dated;
    static_cast<void>(WriteThrough(1, &header_[1], 7));
  }
  // A failed append leaves the file as it was, for this program and any
  // other reader: the end-of-file byte back in place and nothing after it.
  // Neither step needs new disk space. Should they fail too, Open trims the
  // file the next time.
  const char eof = kEndOfFile;
  static_cast<void>(WriteThrough(end, &eof, 1));
  static_cast<void>(file_->Truncate(end + 1));
  cache_.Clear();
  return s;
}

Status DbfTable::Rewrite(const std::function<bool(const char* record)>& keep) {
  Status s = BeginReplacement(keep);
  return s.ok() ? CommitReplacement() : s;
}

Status DbfTable::BeginReplacement(const std::function<bool(const char* record)>& keep) {
  // A table that may not be written is not replaced either.
  if (!file_->writable()) return Status::Dos(kDosAccessDenied, file_->name());
  DropReplacement();
  Status s = LockedFile::CreateReplacement(file_->file_system(), file_->path(), file_->name(), true,
                                           &replacement_);
  if (!s.ok()) return s;
  pending_ = header_;
  const size_t run = size_t{RunRecords()} * record_length_;
  pending_.reserve(kWriteBlock + run + record_length_ + 1);
  replacement_written_ = 0;
  replacement_count_ = 0;
  for (uint32_t r = 1; s.ok() && r <= count_;) {
    // Read straight into the output, then the records not kept taken out.
    const size_t base = pending_.size();
    pending_.resize(base + run);
    uint32_t n = 0;
    if (!(s = ReadRun(r, count_, pending_.data() + base, &n)).ok()) break;
    r += n;
    size_t end = base + size_t{n} * record_length_;
    replacement_count_ += KeepRecords(keep, pending_.data(), base, &end);
    pending_.resize(end);
    s = WritePending(kWriteBlock);
  }
  // Never a table cut short in place of the old one.
  if (s.ok()) s = StillHolds(RecordOffset(count_ + 1));
  if (!s.ok()) DropReplacement();
  return s;
}

Status DbfTable::AppendToReplacement(std::string_view record) {
  if (!replacement_ || record.size() != record_length_ || replacement_count_ >= UINT32_MAX - 1) {
    return Corrupt();
  }
  pending_.append(record);
  ++replacement_count_;
  Status s = WritePending(kWriteBlock);
  if (!s.ok()) DropReplacement();
  return s;
}

Status DbfTable::CommitReplacement(bool* in_place) {
  if (in_place != nullptr) *in_place = false;
  if (!replacement_) return Corrupt();
  pending_.push_back(kEndOfFile);
  Status s = WritePending(0);
  std::string header = header_;
  PutDate(&header, Today());
  Put32(&header, 4, replacement_count_);
  if (s.ok()) s = replacement_->WriteAt(0, header.data(), 8);
  if (s.ok()) s = replacement_->Commit();
  if (!replacement_->committed()) {
    DropReplacement();
    return s;
  }
  // The replacement is the table now (even when the directory could not be
  // flushed after the rename); the old file's lock goes with it.
  if (in_place != nullptr) *in_place = true;
  cache_.Clear();
  Status closed = file_->Close();
  file_ = std::move(replacement_);
  header_ = std::move(header);
  count_ = replacement_count_;
  DropReplacement();
  return s.ok() ? closed : s;
}

Status DbfTable::WritePending(size_t least) {
  if (pending_.size() < least || pending_.empty()) return Status();
  Status s = replacement_->WriteAt(replacement_written_, pending_.data(), pending_.size());
  replacement_written_ += pending_.size();
  pending_.clear();
  return s;
}

void DbfTable::DropReplacement() {
  replacement_.reset();  // removes its file unless it was renamed
  pending_ = std::string();
}

Status DbfTable::Close() {
  DropReplacement();
  cache_.Clear();
  return file_->Close();
}

}  // namespace quillaby
