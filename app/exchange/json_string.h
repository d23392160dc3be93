// Texts as JSON strings in UTF-8, appended to an output.
//
// The escaping is the one the JSON library's dump gives, so that a writer
// formatting its own JSON writes the same bytes: a quote and a backslash
// escaped, the control characters below 32 as \b \t \n \f \r or \u00xx (hex
// in small letters), every other character as its UTF-8, unescaped.
#ifndef QUILLABY_APP_EXCHANGE_JSON_STRING_H_
#define QUILLABY_APP_EXCHANGE_JSON_STRING_H_

#include <string>
#include <string_view>

namespace quillaby {

// Well-formed UTF-8 text in quotes, escaped, appended to *out.
void AppendUtf8AsJsonString(std::string_view utf8, std::string* out);

// The same for code page 437 text, the glyphs of Cp437ToUtf8; each byte's
// form is made once, so that this is a copy in runs.
void AppendCp437AsJsonString(std::string_view cp437, std::string* out);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_JSON_STRING_H_
