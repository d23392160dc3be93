#include "services/tables/dbf_table.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quillaby {

namespace {

constexpr char kVersion = 0x03;
constexpr char kLanguageCp437 = 0x01;
constexpr char kHeaderEnd = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr size_t kWriteBlock = 1024 * 1024;
// The most that copies out of the mapping may have made resident before the
// mapping's pages are let go again. A copy counts its size and the pages
// the kernel maps around a fault (64 KB) each time it reaches a new stretch.
constexpr size_t kResidentLimit = 4 * 1024 * 1024;
constexpr size_t kFaultAround = 64 * 1024;
constexpr size_t kColumnRead = 256 * 1024;  // ReadColumns' reads

uint32_t Get32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                               static_cast<unsigned char>(s[at + 1]) << 8);
}
void Put32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string* s, size_t at, uint32_t v) {
  (*s)[at] = static_cast<char>(v & 0xFF);
  (*s)[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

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

// The SIGBUS guard. A page of a mapping past the end of its file raises
// SIGBUS when touched, which happens only when another program truncates
// the table while it is open (this program never shortens a table in
// place: PACK and ZAP rename a new file over it). While a copy out of a
// mapping runs, fault_jump points at its way back; the program reads its
// tables from one thread, so one jump target serves. A SIGBUS at any other
// moment goes to whatever handled it before.
sigjmp_buf* volatile fault_jump = nullptr;
struct sigaction previous_bus_action;

void OnBusError(int, siginfo_t*, void*) {
  sigjmp_buf* jump = fault_jump;
  if (jump != nullptr) siglongjmp(*jump, 1);
  // Returning runs the faulting instruction again, under the previous action.
  sigaction(SIGBUS, &previous_bus_action, nullptr);
}

void InstallBusGuard() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  // SA_NODEFER: the jump out of the handler does not restore the signal
  // mask (saving it would cost a system call per copy), so SIGBUS must not
  // be blocked while the handler runs.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous_bus_action);
}

// Copies from a mapping; false when the pages are no longer backed by the file.
bool GuardedCopy(char* to, const char* from, size_t size) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) {
    fault_jump = nullptr;
    return false;
  }
  fault_jump = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, size);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  fault_jump = nullptr;
  return true;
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
  if (rounded == 0) rounded = 0;                        // no "-0"
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, rounded);
  if (n < 0 || n > width) return false;
  text->assign(buffer, static_cast<size_t>(n));
  return true;
}

double DecodeNumber(std::string_view text) {
  char buffer[32];
  size_t n = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (n + 1 >= sizeof buffer) break;
    buffer[n++] = c;
  }
  buffer[n] = '\0';
  if (n == 0) return 0;
  char* end = nullptr;
  double v = std::strtod(buffer, &end);
  return (end == buffer || !std::isfinite(v)) ? 0 : v;
}

std::string EncodeDate(int64_t day) {
  if (day <= 0) return std::string(8, ' ');
  int64_t a = day + 32044;
  int64_t b = (4 * a + 3) / 146097;
  int64_t c = a - 146097 * b / 4;
  int64_t d = (4 * c + 3) / 1461;
  int64_t e = c - 1461 * d / 4;
  int64_t m = (5 * e + 2) / 153;
  int64_t dd = e - (153 * m + 2) / 5 + 1;
  int64_t mm = m + 3 - 12 * (m / 10);
  int64_t yy = 100 * b + d - 4800 + m / 10;
  if (yy < 0 || yy > 9999) return std::string(8, ' ');
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(yy), static_cast<int>(mm),
                static_cast<int>(dd));
  return text;
}

int64_t DecodeDate(std::string_view text) {
  if (text.size() != 8) return 0;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    v[i] = text[i] - '0';
  }
  int64_t year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  int64_t month = v[4] * 10 + v[5];
  int64_t day = v[6] * 10 + v[7];
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  int64_t a = (14 - month) / 12;
  int64_t y = year + 4800 - a;
  int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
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

DbfTable::~DbfTable() { Unmap(); }

Status DbfTable::Corrupt() const { return Status::Database("corrupt " + file_->name()); }

Status DbfTable::Open(const std::string& path, std::string_view name,
                      std::unique_ptr<DbfTable>* out) {
  std::unique_ptr<DbfTable> t(new DbfTable());
  Status s = LockedFile::Open(path, name, &t->file_);
  if (!s.ok()) return s;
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
    for (size_t i = 0; i < 11 && h[at + i] != '\0'; ++i) {
      char c = h[at + i];
      f.name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    f.type = h[at + 11];
    if (f.type >= 'a' && f.type <= 'z') f.type = static_cast<char>(f.type - 'a' + 'A');
    f.width = static_cast<unsigned char>(h[at + 16]);
    f.decimals = static_cast<unsigned char>(h[at + 17]);
    if (!ValidField(f)) return t->Corrupt();
    t->offsets_.push_back(static_cast<int>(record_length));
    record_length += static_cast<uint32_t>(f.width);
    t->fields_.push_back(std::move(f));
  }
  if (t->fields_.empty() || record_length != t->record_length_) return t->Corrupt();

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

  t->Map();
  *out = std::move(t);
  return Status();
}

Status DbfTable::Create(const std::string& path, std::string_view name,
                        const std::vector<FieldInfo>& fields, DbfDate date) {
  if (fields.empty()) return Status::Database("corrupt " + std::string(name));
  for (const FieldInfo& f : fields) {
    if (!ValidField(f)) return Status::Database("corrupt " + std::string(name));
  }
  std::unique_ptr<LockedFile> file;
  Status s = LockedFile::CreateReplacement(path, name, false, &file);
  if (!s.ok()) return s;
  std::string bytes = DbfHeader(fields, 0, date);
  bytes.push_back(kEndOfFile);
  if (!(s = file->WriteAt(0, bytes.data(), bytes.size())).ok()) return s;
  if (!(s = file->Commit()).ok()) return s;
  return file->Close();
}

int DbfTable::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const std::string& f = fields_[i].name;
    if (f.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < f.size() && same; ++k) {
      char c = name[k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == f[k];
    }
    if (same) return static_cast<int>(i);
  }
  return -1;
}

std::string DbfTable::BlankRecord() const { return std::string(record_length_, ' '); }

void DbfTable::Map() {
  uint64_t size = 0;
  if (!file_->Size(&size).ok() || size == 0 || size > SIZE_MAX) return;
  void* p = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, file_->descriptor(), 0);
  unmappable_ = p == MAP_FAILED;
  if (unmappable_) return;
  InstallBusGuard();
  map_ = static_cast<const char*>(p);
  map_size_ = static_cast<size_t>(size);
}

void DbfTable::Unmap() {
  if (map_ != nullptr) munmap(const_cast<char*>(map_), map_size_);
  map_ = nullptr;
  map_size_ = 0;
  resident_ = 0;
  last_block_ = UINT64_MAX;
}

Status DbfTable::CopyOut(uint64_t offset, size_t size, char* to, bool mapped) {
  if (offset + size > RecordOffset(count_ + 1)) return Corrupt();
  if (mapped && !unmappable_ && offset + size > map_size_) {  // appended since mapped
    Unmap();
    Map();
  }
  if (mapped && offset + size <= map_size_) {
    if (!GuardedCopy(to, map_ + offset, size)) return Status::Dos(kDosReadFault, file_->name());
    // Past the end of a file cut short, the rest of the mapping's last page
    // reads as zeros instead of faulting. What follows a copy in the file is
    // a mark, a field or the end-of-file byte, seldom a zero, so a zero there
    // (or the mapping's end) is when the file is asked how long it is.
    char next = 0;
    if (offset + size == map_size_ || !GuardedCopy(&next, map_ + offset + size, 1) ||
        next == '\0') {
      if (Status s = StillHolds(offset + size); !s.ok()) return s;
    }
    // The table is never kept resident whole: every few megabytes read, the
    // pages are let go (they stay in the page cache; only this process's
    // hold on them goes).
    const uint64_t block = (offset + size) / kFaultAround;
    if (block != last_block_) resident_ += size + kFaultAround;
    last_block_ = block;
    if (resident_ >= kResidentLimit) {
      madvise(const_cast<char*>(map_), map_size_, MADV_DONTNEED);
      resident_ = 0;
    }
    return Status();
  }
  size_t got = 0;
  Status s = file_->ReadAt(offset, to, size, &got);
  if (!s.ok()) return s;
  return got == size ? Status() : Corrupt();
}

Status DbfTable::ReadInto(uint32_t recno, std::string* record) {
  if (recno < 1 || recno > count_) return Corrupt();
  record->resize(record_length_);
  // Reading on through the file goes through the mapping; a read anywhere
  // else (index order) is one read of the file, which costs less than the
  // page faults of touching a page that was let go.
  const bool onward = recno == last_read_ + 1 || recno == last_read_;
  last_read_ = recno;
  return CopyOut(RecordOffset(recno), record_length_, record->data(), onward);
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
  const uint64_t at = static_cast<uint64_t>(offsets_[static_cast<size_t>(field)]);
  size_t end = texts->size();
  texts->resize(end + size_t{count_} * width);
  for (uint32_t r = 1; r <= count_; ++r, end += width) {
    Status s = CopyOut(RecordOffset(r) + at, width, texts->data() + end, true);
    if (!s.ok()) return s;
  }
  return Status();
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
  // Whole records a few hundred kilobytes at a time, read from the file:
  // one pass, and no page of the table kept.
  const uint32_t per_read = std::max<uint32_t>(1, kColumnRead / record_length_);
  std::string block;
  for (uint32_t first = 1; first <= count_; first += per_read) {
    const uint32_t n = std::min(per_read, count_ - first + 1);
    block.resize(size_t{n} * record_length_);
    size_t got = 0;
    Status s = file_->ReadAt(RecordOffset(first), block.data(), block.size(), &got);
    if (!s.ok()) return s;
    if (got != block.size()) return Status::Dos(kDosReadFault, file_->name());  // cut short
    for (uint32_t k = 0; k < n; ++k) {
      const char* record = block.data() + size_t{k} * record_length_;
      for (size_t i = 0; i < fields.size(); ++i) {
        std::memcpy((*texts)[i].data() + size_t{first - 1 + k} * widths[i], record + ats[i],
                    widths[i]);
      }
    }
  }
  return Status();
}

Status DbfTable::WriteCountAndDate() {
  dated_ = true;
  PutDate(&header_, TodayForDbf());
  Put32(&header_, 4, count_);
  return file_->WriteAt(1, &header_[1], 7);
}

Status DbfTable::Write(uint32_t recno, std::string_view record) {
  if (recno < 1 || recno > count_ || record.size() != record_length_) return Corrupt();
  Status s = file_->WriteAt(RecordOffset(recno), record.data(), record.size());
  if (!s.ok()) return s;
  return dated_ ? Status() : WriteCountAndDate();
}

Status DbfTable::WriteMark(uint32_t recno, char mark) {
  if (recno < 1 || recno > count_) return Corrupt();
  Status s = file_->WriteAt(RecordOffset(recno), &mark, 1);
  if (!s.ok()) return s;
  return dated_ ? Status() : WriteCountAndDate();
}

Status DbfTable::Append(std::string_view record) {
  if (record.size() != record_length_) return Corrupt();
  if (count_ == UINT32_MAX - 1) return Status::Dos(kDosWriteFault, file_->name());
  std::string bytes(record);
  bytes.push_back(kEndOfFile);
  // The record and the end-of-file byte first, then the count: a kill in
  // between leaves a record that Open counts from the file's length.
  Status s = file_->WriteAt(RecordOffset(count_ + 1), bytes.data(), bytes.size());
  if (!s.ok()) return s;
  ++count_;
  return WriteCountAndDate();
}

Status DbfTable::Rewrite(const std::function<bool(const char* record)>& keep) {
  // A table that may not be written is not replaced either.
  if (!file_->writable()) return Status::Dos(kDosAccessDenied, file_->name());
  std::unique_ptr<LockedFile> replacement;
  Status s = LockedFile::CreateReplacement(file_->path(), file_->name(), true, &replacement);
  if (!s.ok()) return s;
  std::string out = header_;
  out.reserve(kWriteBlock + record_length_);
  uint64_t written = 0;
  uint32_t kept = 0;
  for (uint32_t r = 1; r <= count_; ++r) {
    // Copied straight into the output, and taken back when not kept.
    const size_t end = out.size();
    out.resize(end + record_length_);
    if (!(s = CopyOut(RecordOffset(r), record_length_, &out[end], true)).ok()) return s;
    if (!keep(&out[end])) {
      out.resize(end);
      continue;
    }
    ++kept;
    if (out.size() >= kWriteBlock) {
      if (!(s = replacement->WriteAt(written, out.data(), out.size())).ok()) return s;
      written += out.size();
      out.clear();
    }
  }
  out.push_back(kEndOfFile);
  if (!(s = replacement->WriteAt(written, out.data(), out.size())).ok()) return s;
  std::string header = header_;
  PutDate(&header, TodayForDbf());
  Put32(&header, 4, kept);
  if (!(s = replacement->WriteAt(0, header.data(), 8)).ok()) return s;
  if (!(s = replacement->Commit()).ok()) return s;
  // The replacement is the table now; the old file's lock goes with it.
  Unmap();
  Status closed = file_->Close();
  file_ = std::move(replacement);
  header_ = std::move(header);
  count_ = kept;
  Map();
  return closed;
}

Status DbfTable::Close() {
  Unmap();
  return file_->Close();
}

}  // namespace quillaby
