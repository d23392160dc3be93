// Folded text: code page 437 text with letter case and accents set aside,
// for comparing words as people read them: "Gruyère" = "GRUYERE", "ß" =
// "ss", "Æ" = "ae". Letters and digits fold to lower-case ASCII; every other
// byte folds to a blank, so words are the runs of non-blanks.
#ifndef QUILLABY_APP_COOKING_FOLDED_TEXT_H_
#define QUILLABY_APP_COOKING_FOLDED_TEXT_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillaby {

// The folded form of one code page 437 byte: one or two characters, or a
// blank for a byte that is not a letter or digit.
std::string_view FoldedByte(uint8_t byte);

// The folded form of every byte, for loops over many bytes.
using FoldTable = std::array<std::string_view, 256>;
const FoldTable& FoldedBytes();

// The folded form of code page 437 text.
std::string FoldText(std::string_view cp437);

}  // namespace quillaby

#endif  // QUILLABY_APP_COOKING_FOLDED_TEXT_H_
