/*
 * Copies a text byte by byte, replacing control characters and backslashes with escapes.
 */
#include "services/base/message_text.h"

#include <cstdio>

namespace quillaby {

std::string ShownInMessage(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  char escape[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Past the end this is 0, so a 0xC2 in last place is copied as it is.
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      shown += escape;
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04x", next);
      shown += escape;
      // The pair is one character, so its second byte is skipped too.
      ++i;
    } else if (byte == '\\') {
      shown += "\\\\";
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace quillaby
