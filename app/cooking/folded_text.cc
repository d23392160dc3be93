/*
 * Folds code page 437 text byte by byte through one table of 256 views, built at first use and
 * shared by the three public functions.
 */
#include "app/cooking/folded_text.h"

#include <array>

namespace quillaby {

namespace {

// The accented letters of code page 437 (0x80-0xA5, ß at 0xE1) and what
// they fold to.
constexpr std::string_view kHighLetters[] = {
    "c", "u",  "e",  "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "a", "a",  // 80
    "e", "ae", "ae", "o", "o", "o", "u", "u", "y", "o", "u", " ", " ", " ", " ", "f",  // 90
    "a", "i",  "o",  "u", "n", "n",                                                    // A0
};

// The one-letter views point into `lower` of the same object, so a copied Table would still view
// the original's storage.
struct Table {
  std::array<std::string_view, 256> folded;
  std::array<char, 256 * 2> lower;  // backing store for the one-letter forms
  Table() {
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      if (b >= 'A' && b <= 'Z') c = static_cast<char>(b - 'A' + 'a');
      bool kept = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
      lower[2 * b] = kept ? c : ' ';
      folded[b] = std::string_view(&lower[2 * b], 1);
    }
    // Runs after the general loop because it overwrites the blanks that loop gave these bytes.
    for (int b = 0x80; b <= 0xA5; ++b) folded[b] = kHighLetters[b - 0x80];
    folded[0xE1] = "ss";
  }
};

const Table& Folds() {
  static const Table table;
  return table;
}

}  // namespace

std::string_view FoldedByte(uint8_t byte) { return Folds().folded[byte]; }

const FoldTable& FoldedBytes() { return Folds().folded; }

std::string FoldText(std::string_view cp437) {
  const Table& t = Folds();
  std::string out;
  out.reserve(cp437.size());
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed. Byte
  // 0x8A gives "e"; 0xE1 gives two letters, so the result can outgrow the reserve.
  for (char c : cp437) out += t.folded[static_cast<uint8_t>(c)];
  return out;
}

}  // namespace quillaby
