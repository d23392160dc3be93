// Amount: how much of an ingredient a line asks for, as cooks write it:
// "2", "1.5", "1 1/2", "1-1/2", "½", "1½", "3/4", a range "3-4" or "2 to 3".
// Code page 437 text: byte 0xAB is ½, 0xAC is ¼.
#ifndef QUILLABY_APP_COOKING_AMOUNT_H_
#define QUILLABY_APP_COOKING_AMOUNT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillaby {

struct Amount {
  double low = 0;
  double high = 0;  // equal to low unless the amount is a range
  bool range() const { return high != low; }
};

// Reads an amount at the start of `text`; *length is how many bytes it
// took (the blanks before what follows are not taken). False, and nothing
// set, when the text does not start with one. A number must end at a blank,
// at the text's end or at a letter ("250g").
bool ReadAmount(std::string_view text, Amount* amount, size_t* length);

// An amount as a cook writes it: whole numbers and the fractions 1/8, 1/4,
// 1/3, 1/2, 2/3, 3/4 (mixed: "1 1/2"), the nearest of them; "3-4" for a
// range. Amounts that no eighth or third comes near to are decimals.
std::string FractionText(const Amount& amount);
// The same as decimals: "1.5", "250", "0.25", at most two decimals.
std::string DecimalText(const Amount& amount);

}  // namespace quillaby

#endif  // QUILLABY_APP_COOKING_AMOUNT_H_
