/*
 * Converts a report form between FrmForm and the fixed binary layout of its file, and reads and
 * writes such files whole. The texts lie in one pool; two tables of lengths and offsets locate
 * them, and the parameters and column records refer to them by index. Encoding collects the texts
 * while it fills the records and copies the pool in afterwards. Decoding checks the signature,
 * pool size and column count before it follows an index. When either conversion fails, the
 * caller's output is unchanged.
 */
#include "services/tables/frm_file.h"

#include <cerrno>
#include <cstdio>

#include "services/base/byte_order.h"
#include "services/tables/file_lock.h"

namespace quillaby {
namespace {

constexpr uint16_t kSignature = 2;
// The parts adjoin, so no offset can move alone: there is room for 55 two-byte lengths (4 to 113),
// 55 offsets (114 to 223), 1440 bytes of pool (224 to 1663), 25 columns of 12 bytes (1664 to 1963)
// and 24 bytes of parameters (1964 to 1987).
constexpr size_t kLengthsOffset = 4;
constexpr size_t kOffsetsOffset = 114;
constexpr size_t kPoolOffset = 224;
constexpr size_t kColumnsOffset = 1664;
constexpr size_t kColumnSize = 12;
constexpr size_t kParamsOffset = 1964;
constexpr size_t kTrailerOffset = 1988;

// Anything else counts as false, a zero byte included.
bool Flag(char c) { return c == 'Y' || c == 'y' || c == 'T' || c == 't'; }

// Reads expression `index` from the pool, checking it against the pool in use.
// An index past the table, or an empty expression, is "none" ("").
bool Expression(std::string_view bytes, uint16_t index, size_t pool_used, std::string* text) {
  text->clear();
  if (index >= kFrmMaxExpressions) return true;
  const size_t length = Get16(bytes, kLengthsOffset + 2 * index);
  const size_t offset = Get16(bytes, kOffsetsOffset + 2 * index);
  if (length == 0) return true;
  // Subtracting after the offset check avoids underflow. With pool_used = 10 and offset = 8, two
  // bytes are left, so a length of 3 is refused.
  if (offset >= pool_used || length > pool_used - offset) return false;
  // The encoder's lengths include the closing NUL, so the text is cut at the first NUL; without
  // one the full length is taken.
  const std::string_view stored = bytes.substr(kPoolOffset + offset, length);
  *text = std::string(stored.substr(0, stored.find('\0')));
  return true;
}

}  // namespace

Status EncodeFrm(const FrmForm& form, std::string* bytes) {
  if (form.columns.size() > kFrmMaxColumns) return Status::Database("frm pool");
  std::string out(kFrmFileSize, '\0');
  std::string pool;
  int next = 1;  // expression 0 stays empty: index 0 means "none"
  bool fits = true;
  // Appends a text and its NUL to the pool and returns its index. The first text, "ABC", gets
  // index 1, length 4 and offset 0, and the next one starts at 4. When the table or the pool is
  // full it clears `fits` and returns 0, so the calls below can run on and be checked once.
  auto add = [&](const std::string& text) -> int {
    if (text.empty()) return 0;
    if (next >= kFrmMaxExpressions || pool.size() + text.size() + 1 > kFrmPoolSize) {
      fits = false;
      return 0;
    }
    Put16(&out, kLengthsOffset + 2 * next, static_cast<uint32_t>(text.size() + 1));
    Put16(&out, kOffsetsOffset + 2 * next, static_cast<uint32_t>(pool.size()));
    pool += text;
    pool += '\0';
    return next++;
  };
  const size_t params = kParamsOffset;
  Put16(&out, params + 0, add(form.page_heading));
  Put16(&out, params + 2, add(form.group));
  Put16(&out, params + 4, add(form.subgroup));
  Put16(&out, params + 6, add(form.group_heading));
  Put16(&out, params + 8, add(form.subgroup_heading));
  for (size_t i = 0; i < form.columns.size(); ++i) {
    const FrmColumn& column = form.columns[i];
    // Column 2, the third, starts at 1664 + 12 * 2 = 1688.
    const size_t at = kColumnsOffset + kColumnSize * i;
    Put16(&out, at + 0, column.width);
    out[at + 5] = column.total ? 'Y' : 'N';
    Put16(&out, at + 6, column.decimals);
    Put16(&out, at + 8, add(column.contents));
    Put16(&out, at + 10, add(column.heading));
  }
  if (!fits) return Status::Database("frm pool");
  Put16(&out, 0, kSignature);
  Put16(&out, 2, static_cast<uint32_t>(pool.size()));
  // The replaced range is as long as the pool, so `out` keeps its size and the offsets after the
  // pool still hold.
  out.replace(kPoolOffset, pool.size(), pool);
  Put16(&out, params + 10, form.page_width);
  Put16(&out, params + 12, form.lines_per_page);
  Put16(&out, params + 14, form.left_margin);
  Put16(&out, params + 16, form.right_margin);
  Put16(&out, params + 18, static_cast<uint32_t>(form.columns.size()));
  out[params + 20] = form.double_space ? 'Y' : 'N';
  out[params + 21] = form.summary ? 'Y' : 'N';
  out[params + 22] = form.eject_after_group ? 'Y' : 'N';
  out[params + 23] = static_cast<char>(form.flags);
  Put16(&out, kTrailerOffset, kSignature);
  *bytes = std::move(out);
  return Status();
}

Status DecodeFrm(std::string_view bytes, std::string_view file_name, FrmForm* form) {
  const Status damaged = Status::Dos(kDosInvalidData, file_name);
  // Some tools pad the file; what lies past the fixed layout is ignored.
  if (bytes.size() < kFrmFileSize || Get16(bytes, 0) != kSignature) return damaged;
  // The size check has put the fixed offsets in range; numbers taken from the file still need
  // checks of their own. Expression relies on this one to stay inside the pool.
  const size_t pool_used = Get16(bytes, 2);
  if (pool_used > kFrmPoolSize) return damaged;
  const size_t params = kParamsOffset;
  const int columns = Get16(bytes, params + 18);
  // The loop below reads as many records as the file claims, so the count is limited first.
  if (columns > kFrmMaxColumns) return damaged;

  FrmForm out;
  if (!Expression(bytes, Get16(bytes, params + 0), pool_used, &out.page_heading) ||
      !Expression(bytes, Get16(bytes, params + 2), pool_used, &out.group) ||
      !Expression(bytes, Get16(bytes, params + 4), pool_used, &out.subgroup) ||
      !Expression(bytes, Get16(bytes, params + 6), pool_used, &out.group_heading) ||
      !Expression(bytes, Get16(bytes, params + 8), pool_used, &out.subgroup_heading)) {
    return damaged;
  }
  out.page_width = Get16(bytes, params + 10);
  out.lines_per_page = Get16(bytes, params + 12);
  out.left_margin = Get16(bytes, params + 14);
  out.right_margin = Get16(bytes, params + 16);
  out.double_space = Flag(bytes[params + 20]);
  out.summary = Flag(bytes[params + 21]);
  out.eject_after_group = Flag(bytes[params + 22]);
  out.flags = static_cast<uint8_t>(bytes[params + 23]);
  for (int i = 0; i < columns; ++i) {
    const size_t at = kColumnsOffset + kColumnSize * i;
    FrmColumn column;
    column.width = Get16(bytes, at + 0);
    column.total = Flag(bytes[at + 5]);
    column.decimals = Get16(bytes, at + 6);
    if (!Expression(bytes, Get16(bytes, at + 8), pool_used, &column.contents) ||
        !Expression(bytes, Get16(bytes, at + 10), pool_used, &column.heading)) {
      return damaged;
    }
    out.columns.push_back(std::move(column));
  }
  *form = std::move(out);
  return Status();
}

Status ReadFrmFile(FileSystem& fs, const std::string& path, std::string_view file_name,
                   FrmForm* form) {
  // The layout is all that is read; padding after it is never needed.
  std::string bytes;
  // A file shorter than the layout is no read error here; DecodeFrm then finds too few bytes and
  // reports invalid data.
  Status s = ReadFileStart(fs, path, file_name, kFrmFileSize, &bytes);
  if (!s.ok()) return s;
  return DecodeFrm(bytes, file_name, form);
}

Status WriteFrmFile(FileSystem& fs, const std::string& path, const FrmForm& form) {
  std::string bytes;
  Status status = EncodeFrm(form, &bytes);
  if (!status.ok()) return status;
  // This is reached only with a complete encoding, so a form that does not fit leaves the existing
  // file alone. The path also serves as the name in error reports.
  return ReplaceFile(fs, path, path, bytes);
}

}  // namespace quillaby
