#include "app/exchange/json_string.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

#include "app/exchange/text_encoding.h"

namespace quillaby {

namespace {

// The characters with an escape of their own; the other controls are \u00xx.
constexpr std::pair<char, std::string_view> kEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\t', "\\t"},
    {'\n', "\\n"}, {'\f', "\\f"},  {'\r', "\\r"}};

// The inside of the string: bytes of 128 and above are parts of characters
// other than the controls, copied as they are.
void AppendEscaped(std::string_view utf8, std::string* out) {
  for (char c : utf8) {
    auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                               [c](const auto& e) { return e.first == c; });
    if (escape != std::end(kEscapes)) {
      out->append(escape->second);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char hex[7];
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
      out->append(hex);
    } else {
      out->push_back(c);
    }
  }
}

// The JSON form of each code page 437 byte inside a string; empty for the
// bytes that are their own form.
const std::array<std::string, 256>& Cp437JsonForms() {
  static const std::array<std::string, 256> forms = [] {
    std::array<std::string, 256> f;
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      std::string form;
      AppendEscaped(Cp437ToUtf8(std::string_view(&byte, 1)), &form);
      if (form != std::string_view(&byte, 1)) f[b] = form;
    }
    return f;
  }();
  return forms;
}

}  // namespace

void AppendUtf8AsJsonString(std::string_view utf8, std::string* out) {
  out->push_back('"');
  AppendEscaped(utf8, out);
  out->push_back('"');
}

void AppendCp437AsJsonString(std::string_view cp437, std::string* out) {
  const std::array<std::string, 256>& forms = Cp437JsonForms();
  out->push_back('"');
  size_t run = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const std::string& form = forms[static_cast<uint8_t>(cp437[i])];
    if (form.empty()) continue;
    out->append(cp437, run, i - run);
    out->append(form);
    run = i + 1;
  }
  out->append(cp437, run);
  out->push_back('"');
}

}  // namespace quillaby
