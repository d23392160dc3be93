#include "services/printer/text_writer.h"

#include <vector>

#include "services/base/cp437.h"

namespace quillaby {

std::string WriteText(const PrintedJob& job) {
  std::string out;
  for (const Sheet& sheet : job.sheets) {
    std::vector<std::vector<uint8_t>> lines;
    for (const PrintedChar& c : sheet.chars) {
      if (lines.size() <= static_cast<size_t>(c.line)) lines.resize(c.line + 1);
      std::vector<uint8_t>& line = lines[c.line];
      if (line.size() <= static_cast<size_t>(c.column)) line.resize(c.column + 1, ' ');
      line[c.column] = c.byte;
    }
    for (const std::vector<uint8_t>& line : lines) {
      for (uint8_t byte : line) cp437::AppendUtf8(cp437::ToUnicode(byte), out);
      out += '\n';
    }
    out += '\f';
  }
  return out;
}

}  // namespace quillaby
