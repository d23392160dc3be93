/*
 * Turns a list of named values into the bytes of a MEM file and back, and moves those bytes to and
 * from disk. Each variable becomes a 32-byte header followed by its value, and one 0x1A closes the
 * list. EncodeMem and DecodeMem work purely in memory; WriteMemFile and ReadMemFile wrap them with
 * the file access and pass on the bare file name for error statuses. Decoding collects its entries
 * aside and hands them over only at the end, so damaged input leaves the caller's list as it was.
 */
#include "services/tables/mem_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "services/base/byte_order.h"
#include "services/tables/file_lock.h"
#include "services/tables/memory_variables.h"

namespace quillaby {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kNameField = 11;  // ten characters and the closing NUL
constexpr char kEndOfFile = 0x1A;
constexpr size_t kMaxTextLength = 0xFFFF - 1;  // the length, NUL included, fits two bytes
// Day numbers beyond the year 9999 are no dates a file of ours holds.
constexpr double kMaxDay = 5373484;

// The letters C, N, L and D with the high bit set: 'C' is 0x43, and 0x43 | 0x80 is 0xC3. DecodeMem
// sets that bit before comparing, so plain letters match as well.
constexpr unsigned char kTypeCharacter = 0xC3;
constexpr unsigned char kTypeNumber = 0xCE;
constexpr unsigned char kTypeLogical = 0xCC;
constexpr unsigned char kTypeDate = 0xC4;

// Shifting the bits out lowest byte first keeps the file the same whatever the host's byte order.
// 12.5 is 0x4029000000000000 and is written as six zeros, 0x29, 0x40.
void AppendDouble(std::string* out, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Starts at the last byte, which holds the highest bits, to undo AppendDouble. The caller must
// have checked that eight bytes are there.
double ReadDouble(const unsigned char* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool IsNameChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string EncodeMem(const StoredVariables& variables) {
  std::string out;
  for (const auto& [raw_name, value] : variables) {
    const std::string name = CanonicalName(raw_name);
    std::string header(kHeaderSize, '\0');
    // The canonical name has at most ten characters, so the copy stops short of the type byte at
    // 11 and the zero fill supplies the closing NUL.
    std::memcpy(header.data(), name.data(), name.size());
    std::string body;
    switch (value.type) {
      case ValueType::kCharacter: {
        // A longer text is cut to 65534 bytes without an error, because the length field could not
        // hold more.
        const size_t text_size = std::min(value.text.size(), kMaxTextLength);
        const size_t length = text_size + 1;
        header[11] = static_cast<char>(kTypeCharacter);
        Put16(&header, 16, static_cast<uint32_t>(length));
        body.assign(value.text, 0, text_size);
        body.push_back('\0');
        break;
      }
      case ValueType::kNumeric:
        header[11] = static_cast<char>(kTypeNumber);
        // Width and decimals get one byte each; without the clamp a width of 300 would wrap to 44.
        header[16] = static_cast<char>(std::clamp(value.width, 0, 255));
        header[17] = static_cast<char>(std::clamp(value.decimals, 0, 255));
        AppendDouble(&body, value.number);
        break;
      case ValueType::kLogical:
        header[11] = static_cast<char>(kTypeLogical);
        header[16] = 1;
        body.push_back(value.logical ? 1 : 0);
        break;
      case ValueType::kDate:
        // The value takes eight bytes although this byte says 1. DecodeMem takes a date's size
        // from its type and does not look here.
        header[11] = static_cast<char>(kTypeDate);
        header[16] = 1;
        AppendDouble(&body, static_cast<double>(value.day));
        break;
    }
    out += header;
    out += body;
  }
  out.push_back(kEndOfFile);
  return out;
}

Status DecodeMem(std::string_view bytes, std::string_view file_name, StoredVariables* variables) {
  const Status damaged = Status::Dos(kDosInvalidData, file_name);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  StoredVariables out;
  size_t pos = 0;
  // A file that ends after a whole entry without its 0x1A is complete enough
  // to read: nothing of its variables is missing.
  while (pos < size && data[pos] != kEndOfFile) {
    if (size - pos < kHeaderSize) return damaged;
    const unsigned char* h = data + pos;
    size_t name_length = 0;
    while (name_length < kNameField && h[name_length] != 0) {
      if (!IsNameChar(h[name_length])) return damaged;
      ++name_length;
    }
    // Eleven name characters leave no closing NUL in the field, so that is refused just as an
    // empty name is.
    if (name_length == 0 || name_length == kNameField) return damaged;
    const std::string name(reinterpret_cast<const char*>(h), name_length);
    const size_t rest = size - pos - kHeaderSize;
    const unsigned char* v = h + kHeaderSize;
    Value value;
    size_t value_size = 0;
    // Bytes 12-15 and 18-31 are ignored: other writers leave data there.
    switch (h[11] | 0x80) {
      case kTypeCharacter: {
        // The stored length counts the closing NUL, so 4 gives a text of 3 bytes. A length of 0 is
        // read as an empty text, since subtracting 1 from it would wrap.
        value_size = Get16(std::string_view(reinterpret_cast<const char*>(h), kHeaderSize), 16);
        if (value_size > rest) return damaged;
        // Read by the length, so that any byte (0x1A, NUL) inside survives.
        const size_t text_size = value_size > 0 ? value_size - 1 : 0;
        value = Value::Character(std::string_view(reinterpret_cast<const char*>(v), text_size));
        break;
      }
      case kTypeNumber: {
        value_size = 8;
        if (value_size > rest) return damaged;
        // A width byte of 0 falls back to the default, so a number saved with width 0 does not
        // come back with that width.
        value = Value::Number(ReadDouble(v), h[16] > 0 ? h[16] : kDefaultNumberWidth, h[17]);
        break;
      }
      case kTypeLogical:
        value_size = 1;
        if (value_size > rest) return damaged;
        value = Value::Logical(v[0] != 0);
        break;
      case kTypeDate: {
        value_size = 8;
        if (value_size > rest) return damaged;
        const double day = ReadDouble(v);
        // This has to come before the cast: converting NaN or a value too large for int64_t is
        // undefined. A fraction of a day is dropped by the cast.
        if (!std::isfinite(day) || day < 0 || day > kMaxDay) return damaged;
        value = Value::Date(static_cast<int64_t>(day));
        break;
      }
      default:
        return damaged;
    }
    out.emplace_back(CanonicalName(name), std::move(value));
    // Each case has checked value_size against the bytes left, so pos never passes size and the
    // subtractions at the top of the loop cannot wrap.
    pos += kHeaderSize + value_size;
  }
  *variables = std::move(out);
  return Status();
}

Status WriteMemFile(FileSystem& fs, const std::string& path, const StoredVariables& variables) {
  return ReplaceFile(fs, path, BaseName(path), EncodeMem(variables));
}

Status ReadMemFile(FileSystem& fs, const std::string& path, StoredVariables* variables) {
  const std::string name = BaseName(path);
  std::string bytes;
  Status s = ReadFileStart(fs, path, name, SIZE_MAX, &bytes);
  if (!s.ok()) return s;
  return DecodeMem(bytes, name, variables);
}

}  // namespace quillaby
