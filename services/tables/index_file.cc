/*
 * Keeps a sorted index as two parallel arrays, keys_ and recnos_, and moves it to and from its
 * file. Prepare either adopts a matching file through KeepCurrentFile or sorts the keys with
 * Reset; Open loads and checks an existing file. Searches are binary, and edits change both arrays
 * at the same position and set dirty_. Flush and Close pass changed entries to WriteFile, which
 * puts a complete new file in place of the old one.
 */
#include "services/tables/index_file.h"

#include <algorithm>
#include <cstring>

#include "services/base/byte_order.h"
#include "services/base/text.h"
#include "services/tables/key_sort.h"

namespace quillaby {

namespace {

constexpr char kMagic[4] = {'Q', 'N', 'T', 'X'};
constexpr uint16_t kFormatVersion = 1;
constexpr size_t kExpressionOffset = 32;
constexpr size_t kExpressionSize = 256;
constexpr size_t kHeaderSize = kExpressionOffset + kExpressionSize;
constexpr int kMaxKeyWidth = 254;
// For a 12-byte key an entry takes 16 bytes, so a piece holds 4096 entries.
constexpr size_t kReadPiece = 64 * 1024;  // of the entries read or written at once

}  // namespace

// Maps a double to bytes that sort like its value. 1.0 has the bits 3FF0000000000000 and becomes
// BFF0000000000000; -1.0 has BFF0000000000000 and becomes 400FFFFFFFFFFFFF, which sorts lower.
// Zero becomes 8000000000000000, between the two.
std::string NumericKey(double number) {
  if (number == 0) number = 0;  // -0 and 0 are one key
  uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  // Positive numbers: set the sign bit; negative ones: invert every bit.
  bits = (bits & (uint64_t{1} << 63)) ? ~bits : bits | (uint64_t{1} << 63);
  std::string key(8, '\0');
  // The most significant byte goes first, since a byte comparison decides on the first difference.
  for (int i = 0; i < 8; ++i) key[i] = static_cast<char>((bits >> (8 * (7 - i))) & 0xFF);
  return key;
}

// Nothing is flushed here; changed entries reach the file only through Flush or Close.
IndexFile::~IndexFile() = default;

void IndexFile::Reset(std::string keys) {
  SortKeys(&keys, static_cast<size_t>(width_), &recnos_);
  keys_ = std::move(keys);
  dirty_ = true;
}

// Compacts both arrays in place; kept never passes i, so no unread entry is overwritten. With
// new_number {0, 1, 0, 2}, entries for records 3, 1, 2 become entries for records 2, 1. The table
// needs an element for every record number in the index.
void IndexFile::Renumber(const std::vector<uint32_t>& new_number) {
  const size_t w = static_cast<size_t>(width_);
  size_t kept = 0;
  for (size_t i = 0; i < size(); ++i) {
    const uint32_t to = new_number[recnos_[i]];
    if (to == 0) continue;
    if (kept != i) std::memmove(&keys_[kept * w], &keys_[i * w], w);
    recnos_[kept++] = to;
  }
  keys_.resize(kept * w);
  recnos_.resize(kept);
  dirty_ = true;
}

Status IndexFile::Build(FileSystem& fs, const std::string& path, std::string_view name,
                        std::string_view key_expression, char type, int width, std::string keys,
                        std::unique_ptr<IndexFile>* out) {
  std::unique_ptr<IndexFile> index;
  Status s = Prepare(fs, path, name, key_expression, type, width, std::move(keys), &index);
  // Flush has nothing to do when Prepare kept the file already at the path.
  if (s.ok()) s = index->Flush();
  if (!s.ok()) return s;
  *out = std::move(index);
  return Status();
}

Status IndexFile::Prepare(FileSystem& fs, const std::string& path, std::string_view name,
                          std::string_view key_expression, char type, int width, std::string keys,
                          std::unique_ptr<IndexFile>* out) {
  if ((type != 'C' && type != 'N') || width < 1 || width > kMaxKeyWidth ||
      key_expression.size() > kExpressionSize) {
    return Status::Index("ntx header");
  }
  std::unique_ptr<IndexFile> index(new IndexFile());
  index->fs_ = &fs;
  index->path_ = path;
  index->name_ = std::string(name);
  index->key_expression_ = std::string(key_expression);
  index->type_ = type;
  index->width_ = width;
  // A false result leaves keys as they were, still in record order, which is what Reset needs. The
  // path, type, width and expression must be set before this call, because the comparison uses
  // them.
  if (!index->KeepCurrentFile(&keys)) index->Reset(std::move(keys));
  *out = std::move(index);
  return Status();
}

Status IndexFile::Open(FileSystem& fs, const std::string& path, std::string_view name,
                       std::unique_ptr<IndexFile>* out) {
  std::unique_ptr<IndexFile> index(new IndexFile());
  index->fs_ = &fs;
  index->path_ = path;
  index->name_ = std::string(name);
  Status s = LockedFile::Open(fs, path, name, &index->file_);
  if (!s.ok()) return s;
  uint64_t size = 0;
  if (!(s = index->file_->Size(&size)).ok()) return s;
  if (size < kHeaderSize) return index->Bad();
  std::string header(kHeaderSize, '\0');
  size_t got = 0;
  if (!(s = index->file_->ReadAt(0, header.data(), kHeaderSize, &got)).ok()) return s;
  if (got != kHeaderSize || std::memcmp(header.data(), kMagic, 4) != 0) return index->Bad();
  uint16_t version = Get16(header, 4);
  char type = header[6];
  uint32_t width = Get32(header, 8);
  uint32_t count = Get32(header, 12);
  uint32_t expression_length = Get32(header, 16);
  if (version != kFormatVersion || (type != 'C' && type != 'N') || width < 1 ||
      width > kMaxKeyWidth || (type == 'N' && width != 8) || expression_length == 0 ||
      expression_length > kExpressionSize) {
    return index->Bad();
  }
  uint64_t entry = width + 4;
  // The size must match exactly, and the product is taken in 64 bits so that a large count cannot
  // wrap. Width 50 with 100000 entries needs 288 + 100000 * 54 = 5400288 bytes. This also bounds
  // count by the real file size before the arrays are reserved.
  if (size != kHeaderSize + uint64_t{count} * entry) return index->Bad();
  index->type_ = type;
  index->width_ = static_cast<int>(width);
  index->key_expression_.assign(&header[kExpressionOffset], expression_length);

  // The entries are read a piece at a time, so that the file's bytes are
  // never held beside the entries made from them.
  const size_t per_piece = std::max<size_t>(1, kReadPiece / entry);
  std::string piece(per_piece * entry, '\0');
  index->keys_.reserve(size_t{count} * width);
  index->recnos_.reserve(count);
  for (size_t first = 0; first < count; first += per_piece) {
    const size_t n = std::min<size_t>(per_piece, count - first);
    if (!(s = index->file_->ReadAt(kHeaderSize + first * entry, piece.data(), n * entry, &got))
             .ok()) {
      return s;
    }
    if (got != n * entry) return index->Bad();
    for (size_t j = 0; j < n; ++j) {
      const char* e = piece.data() + j * entry;
      index->keys_.append(e, width);
      index->recnos_.push_back(Get32(std::string_view(e + width, 4), 0));
      // Entries out of order would make every search unreliable.
      const size_t i = first + j;
      // The comparison uses the stored entries, so it also works across the border between two
      // pieces. Equal keys need rising record numbers. A record listed under two different keys
      // passes here; Covers finds it.
      if (i > 0) {
        int c = CompareBytes(index->key(i - 1), index->key(i));
        if (c > 0 || (c == 0 && index->recnos_[i - 1] >= index->recnos_[i])) return index->Bad();
      }
    }
  }
  *out = std::move(index);
  return Status();
}

// With exactly count entries, all in 1..count and none repeated, no record can be absent.
bool IndexFile::Covers(uint32_t count) const {
  if (recnos_.size() != count) return false;
  std::vector<bool> seen(count + 1, false);
  for (uint32_t r : recnos_) {
    if (r < 1 || r > count || seen[r]) return false;
    seen[r] = true;
  }
  return true;
}

// Compares just the first prefix.size() bytes of each key, so an empty prefix gives 0. The key
// found need not start with the prefix: for "B" among "AA" and "CA" the result is 1, and the
// caller has to check.
size_t IndexFile::LowerBound(std::string_view prefix) const {
  prefix = prefix.substr(0, static_cast<size_t>(width_));
  size_t lo = 0, hi = size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (CompareBytes(key(mid).substr(0, prefix.size()), prefix) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Orders by key, then record number. Among (A,1), (A,4), (B,2), the pair (A,3) gives 1, the place
// where it would be inserted.
size_t IndexFile::Position(std::string_view k, uint32_t recno) const {
  size_t lo = 0, hi = size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    int c = CompareBytes(key(mid), k);
    if (c < 0 || (c == 0 && recnos_[mid] < recno)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The key must have the full width: a shorter one equals no stored key, so Remove would leave the
// index unchanged.
size_t IndexFile::Find(std::string_view k, uint32_t recno) const {
  size_t p = Position(k, recno);
  return (p < size() && recnos_[p] == recno && key(p) == k) ? p : size();
}

// Cuts or pads the key to the full width first, as every position in keys_ is a multiple of it.
// The pair must not be present yet, since Open refuses two equal entries.
void IndexFile::Insert(std::string_view k, uint32_t recno) {
  std::string padded(k.substr(0, static_cast<size_t>(width_)));
  padded.resize(static_cast<size_t>(width_), type_ == 'C' ? ' ' : '\0');
  size_t p = Position(padded, recno);
  keys_.insert(p * static_cast<size_t>(width_), padded);
  recnos_.insert(recnos_.begin() + static_cast<std::ptrdiff_t>(p), recno);
  dirty_ = true;
}

void IndexFile::Remove(std::string_view k, uint32_t recno) {
  size_t p = Find(k, recno);
  if (p == size()) return;
  keys_.erase(p * static_cast<size_t>(width_), static_cast<size_t>(width_));
  recnos_.erase(recnos_.begin() + static_cast<std::ptrdiff_t>(p));
  dirty_ = true;
}

// The count comes from size(), so recnos_ must have its final length before the call. Bytes not
// set stay zero, which lets KeepCurrentFile compare whole headers.
std::string IndexFile::Header() const {
  std::string bytes(kHeaderSize, '\0');
  std::memcpy(bytes.data(), kMagic, 4);
  bytes[4] = static_cast<char>(kFormatVersion & 0xFF);
  bytes[5] = static_cast<char>(kFormatVersion >> 8);
  bytes[6] = type_;
  Put32(&bytes, 8, static_cast<uint32_t>(width_));
  Put32(&bytes, 12, static_cast<uint32_t>(size()));
  Put32(&bytes, 16, static_cast<uint32_t>(key_expression_.size()));
  std::memcpy(&bytes[kExpressionOffset], key_expression_.data(), key_expression_.size());
  return bytes;
}

size_t IndexFile::Entries(size_t first, std::string* bytes) const {
  const size_t w = static_cast<size_t>(width_), entry = w + 4;
  // At least one entry is taken while any remain, so the loop in WriteFile always advances.
  const size_t end = std::min(size(), first + std::max<size_t>(1, kReadPiece / entry));
  bytes->resize((end - first) * entry);
  char* to = bytes->data();
  for (size_t i = first; i < end; ++i, to += entry) {
    std::memcpy(to, keys_.data() + i * w, w);
    for (size_t b = 0; b < 4; ++b) to[w + b] = static_cast<char>((recnos_[i] >> (8 * b)) & 0xFF);
  }
  return end;
}

// Checks in one pass over the file what would otherwise take a sort. A file that is missing,
// locked away or read-only merely gives false, and the caller sorts instead.
bool IndexFile::KeepCurrentFile(std::string* keys) {
  const size_t w = static_cast<size_t>(width_), entry = w + 4, n = keys->size() / w;
  std::unique_ptr<LockedFile> file;
  uint64_t size = 0;
  if (!LockedFile::Open(*fs_, path_, name_, &file).ok() || !file->writable() ||
      !file->Size(&size).ok() || size != kHeaderSize + n * entry) {
    return false;
  }
  // Gives size() the value n before Header() writes it as the count; the loop then fills in the
  // numbers.
  recnos_.assign(n, 0);
  std::string expected = Header(), piece(expected.size(), '\0');
  size_t got = 0;
  bool current = file->ReadAt(0, piece.data(), piece.size(), &got).ok() && got == piece.size() &&
                 piece == expected;
  // Each entry must be its record's key, every entry after the one before
  // it (by key, then record number), so no record twice: n of them are
  // every record once, the entries a sort of the keys gives.
  auto key_of = [&](uint32_t recno) { return std::string_view(*keys).substr((recno - 1) * w, w); };
  const size_t per_piece = std::max<size_t>(1, kReadPiece / entry);
  piece.resize(per_piece * entry);
  for (size_t first = 0; current && first < n; first += per_piece) {
    const size_t count = std::min(per_piece, n - first);
    current = file->ReadAt(kHeaderSize + first * entry, piece.data(), count * entry, &got).ok() &&
              got == count * entry;
    for (size_t j = 0; current && j < count; ++j) {
      const char* e = piece.data() + j * entry;
      const uint32_t recno = Get32(std::string_view(e + w, 4), 0);
      // The range is tested first because key_of subtracts one from the record number and would
      // wrap on 0.
      current = recno >= 1 && recno <= n && key_of(recno) == std::string_view(e, w);
      if (current && first + j > 0) {
        const uint32_t before = recnos_[first + j - 1];
        const int c = CompareBytes(key_of(before), key_of(recno));
        current = c < 0 || (c == 0 && before < recno);
      }
      if (current) recnos_[first + j] = recno;
    }
  }
  if (!current) {
    // The array served as working space and may be partly filled.
    recnos_.clear();
    return false;
  }
  // The keys are still in record order here and must be put in the order of recnos_ before they
  // become keys_.
  ArrangeKeys(keys, w, recnos_);
  keys_ = std::move(*keys);
  file_ = std::move(file);
  dirty_ = false;
  return true;
}

Status IndexFile::WriteFile() {
  if (file_ && !file_->writable()) return Status::Dos(kDosAccessDenied, name_);
  std::unique_ptr<LockedFile> replacement;
  Status s = LockedFile::CreateReplacement(*fs_, path_, name_, file_ != nullptr, &replacement);
  if (!s.ok()) return s;
  // Written a piece at a time, so that the file's bytes are never held
  // beside the entries.
  std::string bytes = Header();
  uint64_t at = 0;
  // Writes before it tests for the end, so an empty index still gets its header. With 5000 entries
  // of 16 bytes, the writes are 288 bytes at 0, 65536 at 288 and 14464 at 65824.
  for (size_t next = 0;;) {
    if (!(s = replacement->WriteAt(at, bytes.data(), bytes.size())).ok()) return s;
    at += bytes.size();
    if (next == size()) break;
    next = Entries(next, &bytes);
  }
  s = replacement->Commit();
  // The test is committed(), not s, since Commit can report an error after the replacement took
  // effect. Without a commit, file_ and dirty_ stay unchanged, so a later Flush tries again.
  if (!replacement->committed()) return s;
  Status closed = file_ ? file_->Close() : Status();
  file_ = std::move(replacement);
  dirty_ = false;
  return s.ok() ? closed : s;
}

Status IndexFile::Flush() { return dirty_ ? WriteFile() : Status(); }

Status IndexFile::Close() {
  Status s = Flush();
  // The file is closed even when the flush failed, and the flush error is the one returned.
  Status closed = file_ ? file_->Close() : Status();
  return s.ok() ? closed : s;
}

}  // namespace quillaby
