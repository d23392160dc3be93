/*
 * Reads a cook's amount from the start of a text into a low and a high number, and writes such a
 * pair back as text. ReadAmount drives the reading: ReadNumber tries the written forms of one
 * number, EndsAmount judges what follows it, and a second pass looks for the upper end of a range.
 * The number readers keep no state; they hand back a value and the position after it, and write
 * neither on failure. FractionText and DecimalText format both ends through OneFraction and
 * OneDecimal.
 */
#include "app/cooking/amount.h"

#include <cmath>
#include <cstdio>

namespace quillaby {

namespace {

constexpr unsigned char kHalf = 0xAB;     // ½ in code page 437
constexpr unsigned char kQuarter = 0xAC;  // ¼

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (u >= 0x80 && u <= 0xA5);
}
// Gives 0 for other bytes, so callers test for "> 0" to learn whether the byte is a fraction at
// all.
double VulgarFraction(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u == kHalf ? 0.5 : u == kQuarter ? 0.25 : 0;
}

// Digits at `at`: their value and the position after them.
bool ReadDigits(std::string_view t, size_t at, double* value, size_t* end) {
  size_t i = at;
  double v = 0;
  while (i < t.size() && IsDigit(t[i]) && i - at < 6) v = v * 10 + (t[i++] - '0');
  // Fails on no digit at all and also on a seventh digit: "1234567" is refused as a whole, not cut
  // to its first six digits.
  if (i == at || (i < t.size() && IsDigit(t[i]))) return false;
  *value = v;
  *end = i;
  return true;
}

// "a/b" with 0 < a < b at `at`.
bool ReadProperFraction(std::string_view t, size_t at, double* value, size_t* end) {
  double a = 0, b = 0;
  size_t i = 0;
  if (!ReadDigits(t, at, &a, &i) || i >= t.size() || t[i] != '/') return false;
  // Requiring a < b keeps "2 3/2" from being read as a mixed number; b == 0 is refused before the
  // division.
  if (!ReadDigits(t, i + 1, &b, &i) || b == 0 || a >= b) return false;
  *value = a / b;
  *end = i;
  return true;
}

// One number: a whole or decimal number, a fraction, a mixed number
// ("1 1/2", "1-1/2", "1½") or ½ or ¼ alone.
bool ReadNumber(std::string_view t, size_t at, double* value, size_t* end) {
  if (at < t.size() && VulgarFraction(t[at]) > 0) {
    *value = VulgarFraction(t[at]);
    *end = at + 1;
    return true;
  }
  double whole = 0;
  size_t i = 0;
  if (!ReadDigits(t, at, &whole, &i)) return false;
  // A slash right after the digits makes a plain fraction, and here an improper one counts too:
  // "3/2" gives 1.5.
  if (i < t.size() && t[i] == '/') {
    double b = 0;
    if (!ReadDigits(t, i + 1, &b, &i) || b == 0) return false;
    *value = whole / b;
    *end = i;
    return true;
  }
  // The point needs a digit after it. In "1. Heat the oven" the number ends before the point,
  // which EndsAmount then refuses, so a numbered step is not taken for an amount.
  if (i + 1 < t.size() && t[i] == '.' && IsDigit(t[i + 1])) {
    size_t j = i + 1;
    double scale = 0.1;
    while (j < t.size() && IsDigit(t[j])) {
      whole += (t[j++] - '0') * scale;
      scale /= 10;
    }
    *value = whole;
    *end = j;
    return true;
  }
  if (i < t.size() && VulgarFraction(t[i]) > 0) {
    *value = whole + VulgarFraction(t[i]);
    *end = i + 1;
    return true;
  }
  double fraction = 0;
  size_t j = 0;
  // A blank or hyphen may join a whole number to its fraction. Extra blanks are skipped after a
  // blank, while a hyphen must touch the fraction. In "3-4" no fraction follows, so the function
  // falls through and returns 3 with the hyphen unread, which leaves it for ReadAmount to see as a
  // range.
  if (i < t.size() && (t[i] == ' ' || t[i] == '-')) {
    size_t k = i + 1;
    while (t[i] == ' ' && k < t.size() && t[k] == ' ') ++k;
    if (k < t.size() && VulgarFraction(t[k]) > 0) {
      fraction = VulgarFraction(t[k]);
      j = k + 1;
    }
    if (fraction > 0 || ReadProperFraction(t, k, &fraction, &j)) {
      *value = whole + fraction;
      *end = j;
      return true;
    }
  }
  *value = whole;
  *end = i;
  return true;
}

// What may follow an amount: the end, a blank, a letter ("250g"), a closing
// parenthesis, or a hyphen before a word ("14-ounce") or a number ("3-4").
bool EndsAmount(std::string_view t, size_t at) {
  if (at >= t.size()) return true;
  char c = t[at];
  if (c == ' ' || c == ')' || IsLetter(c)) return true;
  return c == '-' && at + 1 < t.size() &&
         (IsLetter(t[at + 1]) || IsDigit(t[at + 1]) || VulgarFraction(t[at + 1]) > 0);
}

std::string Trimmed(std::string text) {
  // Zeros go only while the text has a point, so "1.50" becomes "1.5" and "250.00" becomes "250",
  // not "25".
  while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
    bool point = text.back() == '.';
    text.pop_back();
    if (point) break;
  }
  return text;
}

// Rounds to two decimals, then drops the zeros at the end: 1/3 gives "0.33".
std::string OneDecimal(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100);
  return Trimmed(buffer);
}

std::string OneFraction(double v) {
  struct Part {
    double value;
    const char* text;
  };
  static constexpr Part kParts[] = {{0, ""},          {1.0 / 8, "1/8"}, {1.0 / 4, "1/4"},
                                    {1.0 / 3, "1/3"}, {3.0 / 8, "3/8"}, {1.0 / 2, "1/2"},
                                    {5.0 / 8, "5/8"}, {2.0 / 3, "2/3"}, {3.0 / 4, "3/4"},
                                    {7.0 / 8, "7/8"}, {1, ""}};
  double whole = std::floor(v);
  double rest = v - whole;
  const Part* best = &kParts[0];
  for (const Part& p : kParts) {
    if (std::fabs(rest - p.value) < std::fabs(rest - best->value)) best = &p;
  }
  if (std::fabs(rest - best->value) > 0.03) return OneDecimal(v);
  // The entry for 1 catches rests just under a whole: 1.98 becomes "2".
  if (best->value == 1) whole += 1;
  std::string out;
  // An empty fraction text forces the whole number out even when it is 0, so the result is not
  // empty.
  if (whole > 0 || *best->text == '\0') out = std::to_string(static_cast<long long>(whole));
  if (*best->text != '\0') out += (out.empty() ? "" : " ") + std::string(best->text);
  return out;
}

}  // namespace

bool ReadAmount(std::string_view text, Amount* amount, size_t* length) {
  double low = 0;
  size_t end = 0;
  if (!ReadNumber(text, 0, &low, &end) || !EndsAmount(text, end)) return false;
  double high = low;
  // A range: "3-4", "3 - 4", "2 to 3".
  size_t at = end;
  while (at < text.size() && text[at] == ' ') ++at;
  size_t next = std::string_view::npos;
  if (at < text.size() && text[at] == '-') {
    next = at + 1;
  } else if (text.substr(at).starts_with("to ")) {
    next = at + 3;
  }
  if (next != std::string_view::npos) {
    while (next < text.size() && text[next] == ' ') ++next;
    double to = 0;
    size_t to_end = 0;
    // The upper end must be larger, otherwise the hyphen or "to" stays outside the amount: "4-3"
    // reads as 4 with length 1. In "14-ounce" no number follows the hyphen, so the amount is 14
    // with length 2. "2 to 3 cloves" gives 2 and 3 with length 6.
    if (ReadNumber(text, next, &to, &to_end) && EndsAmount(text, to_end) && to > low) {
      high = to;
      end = to_end;
    }
  }
  amount->low = low;
  amount->high = high;
  *length = end;
  return true;
}

std::string FractionText(const Amount& amount) {
  std::string text = OneFraction(amount.low);
  if (amount.range()) text += "-" + OneFraction(amount.high);
  return text;
}

std::string DecimalText(const Amount& amount) {
  std::string text = OneDecimal(amount.low);
  if (amount.range()) text += "-" + OneDecimal(amount.high);
  return text;
}

}  // namespace quillaby
