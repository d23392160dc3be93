// FRM files: report forms. The layout is described in FORMATS.md beside this
// file ("Report form (FRM) files"). The reader accepts forms written by other
// tools: an expression length may or may not count its closing NUL, and an
// expression index that names no expression in use means "none". Every
// index, length and offset is checked before use; a form that fails a check
// is a damaged file ("  DOS error 13 " with the file name), never read past
// its buffer.
#ifndef QUILLABY_SERVICES_TABLES_FRM_FILE_H_
#define QUILLABY_SERVICES_TABLES_FRM_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "services/base/status.h"

namespace quillaby {

inline constexpr size_t kFrmFileSize = 1990;
inline constexpr int kFrmMaxColumns = 25;
inline constexpr int kFrmMaxExpressions = 55;
inline constexpr size_t kFrmPoolSize = 1440;

// Flag bits of FrmForm::flags.
inline constexpr uint8_t kFrmEjectBefore = 0x01;
inline constexpr uint8_t kFrmEjectAfter = 0x02;
inline constexpr uint8_t kFrmPlain = 0x04;

struct FrmColumn {
  int width = 10;
  bool total = false;
  int decimals = 0;
  std::string contents;  // expression evaluated per record; "" none
  std::string heading;   // ";" starts a new line; "" none
};

struct FrmForm {
  std::string page_heading;  // ";" starts a new line
  std::string group;         // expressions; "" none
  std::string subgroup;
  std::string group_heading;
  std::string subgroup_heading;
  int page_width = 80;
  int lines_per_page = 58;
  int left_margin = 8;
  int right_margin = 0;
  bool double_space = false;
  bool summary = false;
  bool eject_after_group = false;
  uint8_t flags = 0;
  std::vector<FrmColumn> columns;  // at most kFrmMaxColumns
};

// The 1990 bytes of `form`. Fails ("  Database error " "frm pool") when the
// expressions do not fit the pool or there are more than 25 columns.
Status EncodeFrm(const FrmForm& form, std::string* bytes);
Status DecodeFrm(std::string_view bytes, std::string_view file_name, FrmForm* form);

// Reading a missing file is "  DOS error 2 " with `file_name`.
Status ReadFrmFile(FileSystem& fs, const std::string& path, std::string_view file_name,
                   FrmForm* form);
Status WriteFrmFile(FileSystem& fs, const std::string& path, const FrmForm& form);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_FRM_FILE_H_
