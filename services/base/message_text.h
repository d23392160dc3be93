// Text from a file, shown in a message on the terminal: its control bytes
// are written out as escapes, so a file cannot move the cursor, set the
// window title or ring the bell through an error line.
#ifndef QUILLABY_SERVICES_BASE_MESSAGE_TEXT_H_
#define QUILLABY_SERVICES_BASE_MESSAGE_TEXT_H_

#include <string>
#include <string_view>

namespace quillaby {

// `text` (UTF-8) with each control byte (below 32, and 127) as \x1b and the
// like, each C1 control character (U+0080 to U+009F) as \u009b and the
// like, and every backslash doubled, so the escapes cannot be forged.
std::string ShownInMessage(std::string_view text);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_MESSAGE_TEXT_H_
