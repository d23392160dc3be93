/*
 * Translates between code page 437 bytes and Unicode, with one table behind both directions. The
 * byte-to-glyph table is built at compile time. The reverse table is made from it, plus the
 * look-alikes, on the first lookup past ASCII, so a changed glyph changes both directions. UTF-8
 * output takes each byte through ToUnicode and then AppendUtf8.
 */
#include "services/base/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillaby {
namespace cp437 {
namespace {

// 0x00-0x1F (0x00 as a blank).
constexpr char32_t kLow[] = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// 0x80-0xFF.
constexpr char32_t kHigh[] =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// 32 and 128 glyphs, each with the literal's closing zero: a glyph dropped or added stops the
// build instead of shifting the bytes after it.
static_assert(std::size(kLow) == 33 && std::size(kHigh) == 129);

constexpr std::array<char32_t, 256> MakeTable() {
  std::array<char32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    if (b < 0x20) {
      table[b] = kLow[b];
    } else if (b < 0x7F) {
      table[b] = static_cast<char32_t>(b);
    } else if (b == 0x7F) {
      table[b] = U'⌂';
    } else {
      table[b] = kHigh[b - 0x80];
    }
  }
  return table;
}

constexpr std::array<char32_t, 256> kToUnicode = MakeTable();

using Pair = std::pair<char32_t, uint8_t>;

// Characters typed in place of a glyph they look like.
constexpr Pair kLookAlikes[] = {
    {U'β', 0xE1}, {U'μ', 0xE6}, {U'\u2126', 0xEA}, {U'∈', 0xEE}, {U'ϵ', 0xEE}, {U'∑', 0xE4},
};

// Byte 0 is left out because its glyph, U+0020, belongs to 0x20. The pairs are sorted by
// character, as the binary search in FromUnicode requires.
struct ReverseTable {
  std::array<Pair, 255 + std::size(kLookAlikes)> pairs{};
  ReverseTable() {
    size_t n = 0;
    for (int b = 1; b < 256; ++b) pairs[n++] = {kToUnicode[b], static_cast<uint8_t>(b)};
    for (const Pair& p : kLookAlikes) pairs[n++] = p;
    std::sort(pairs.begin(), pairs.end());
  }
};

}  // namespace

char32_t ToUnicode(uint8_t byte) { return kToUnicode[byte]; }

std::optional<uint8_t> FromUnicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  static const ReverseTable reverse;
  // A byte of 0 sorts first among pairs of the same character, so the search lands on the entry
  // for c if there is one.
  auto it = std::lower_bound(reverse.pairs.begin(), reverse.pairs.end(), Pair{c, 0});
  if (it == reverse.pairs.end() || it->first != c) return std::nullopt;
  return it->second;
}

// Example: é is U+00E9, so the two-byte branch writes 0xC0 | 3 and 0x80 | 0x29, which is C3 A9.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) AppendUtf8(ToUnicode(b), out);
  return out;
}

const std::string& Utf8Of(uint8_t byte) {
  // Static, so the reference handed out stays valid after the call returns.
  static const std::array<std::string, 256> forms = [] {
    std::array<std::string, 256> made;
    for (int b = 0; b < 256; ++b) AppendUtf8(ToUnicode(static_cast<uint8_t>(b)), made[b]);
    return made;
  }();
  return forms[byte];
}

}  // namespace cp437
}  // namespace quillaby
