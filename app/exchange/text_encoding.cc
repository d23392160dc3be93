#include "app/exchange/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/transliteration.h"
#include "services/base/cp437.h"

namespace quillaby {

std::optional<char32_t> NextUtf8(std::string_view s, size_t* pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t lead = byte(*pos);
  if (lead < 0x80) {
    ++*pos;
    return lead;
  }
  int extra;
  char32_t c;
  char32_t least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (*pos + extra >= s.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    if ((byte(*pos + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(*pos + i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  *pos += extra + 1;
  return c;
}

bool IsAscii(std::string_view bytes) {
  // The bytes or-ed together, in a loop the compiler makes a vector loop.
  unsigned char bits = 0;
  for (char c : bytes) bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (!NextUtf8(bytes, &pos)) return false;
  }
  return true;
}

std::string Utf8ToCp437(std::string_view utf8, int* transliterated, std::u32string* no_form) {
  std::string out;
  out.reserve(utf8.size());
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
    for (char c : utf8) out.push_back(c < 0x20 ? ' ' : c);
    return out;
  }
  std::u32string text;
  text.reserve(utf8.size());
  bool composing = false;  // a character code page 437 lacks: maybe an accent apart
  size_t pos = 0;
  while (pos < utf8.size()) {
    std::optional<char32_t> c = NextUtf8(utf8, &pos);
    if (!c) {  // callers check first; a stray byte is one unknown character
      ++pos;
      c = 0xFFFD;
    }
    composing |= *c >= 0x80 && !cp437::FromUnicode(*c);
    text.push_back(*c);
  }
  if (composing) text = cp437::Composed(text);
  size_t i = 0;
  while (i < text.size()) {
    // A word of another script is transliterated whole, the Greek letters
    // code page 437 has among the rest; other text character by character.
    size_t end = composing ? cp437::WordEnd(text, i) : i;
    if (end > i) {
      std::u32string_view word = std::u32string_view(text).substr(i, end - i);
      if (std::optional<std::string> latin = cp437::TransliteratedWord(word)) {
        out += *latin;
        *transliterated += static_cast<int>(
            std::count_if(word.begin(), word.end(), [](char32_t c) { return c >= 0x80; }));
        i = end;
        continue;
      }
    }
    for (size_t stop = std::max(end, i + 1); i < stop; ++i) {
      char32_t c = text[i];
      if (c < 0x80) {
        out.push_back(c < 0x20 ? ' ' : static_cast<char>(c));
        continue;
      }
      if (std::optional<uint8_t> b = cp437::FromUnicode(c); b && *b >= 0x80) {
        out.push_back(static_cast<char>(*b));
        continue;
      }
      // U+FFFD stands for bytes that were no character: it has no form.
      std::optional<std::string> form = c == 0xFFFD ? std::nullopt : cp437::Transliterate(c);
      if (form) {
        out += *form;
        ++*transliterated;
      } else {
        out.push_back('?');
        no_form->push_back(c);
      }
    }
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(cp437, &out);
  return out;
}

namespace {

// Whether each of eight bytes is printable ASCII (0x20-0x7E): no byte has
// its top bit set, or sets it when 0x20 is taken from it or 1 added to it.
bool AllPrintable(uint64_t bytes) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kTops = 0x8080808080808080;
  return ((bytes | (bytes - 0x20 * kOnes) | (bytes + kOnes)) & kTops) == 0;
}

}  // namespace

bool IsPrintableAscii(std::string_view text) {
  // Sixteen bytes at a time, then what is left as two runs of eight, which
  // may overlap each other or the bytes before.
  size_t i = 0;
  for (uint64_t eight[2]; i + 16 <= text.size(); i += 16) {
    std::memcpy(eight, text.data() + i, 16);
    if (!AllPrintable(eight[0]) || !AllPrintable(eight[1])) return false;
  }
  if (text.size() >= 8) {
    uint64_t eight[2];
    std::memcpy(&eight[0], text.data() + std::min(i, text.size() - 8), 8);
    std::memcpy(&eight[1], text.data() + text.size() - 8, 8);
    return AllPrintable(eight[0]) && AllPrintable(eight[1]);
  }
  for (; i < text.size(); ++i) {
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  }
  return true;
}

void AppendCp437AsUtf8(std::string_view cp437, std::string* out) {
  // Printable ASCII and the line ends are their own UTF-8: copied in runs,
  // most text looked at eight bytes at a time.
  static constexpr std::array<bool, 256> kAsIs = [] {
    std::array<bool, 256> as_is{};
    for (int b = 0x20; b < 0x7F; ++b) as_is[b] = true;
    as_is['\r'] = as_is['\n'] = true;
    return as_is;
  }();
  size_t run = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    for (uint64_t eight; i + 8 <= cp437.size(); i += 8) {
      std::memcpy(&eight, cp437.data() + i, 8);
      if (!AllPrintable(eight)) break;
    }
    if (i == cp437.size()) break;
    auto b = static_cast<uint8_t>(cp437[i]);
    if (kAsIs[b]) continue;
    out->append(cp437, run, i - run);
    out->append(cp437::Utf8Of(b));
    run = i + 1;
  }
  out->append(cp437, run);
}

}  // namespace quillaby
