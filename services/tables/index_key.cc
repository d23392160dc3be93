/*
 * Makes index keys from field texts, one at a time in IndexKey or a whole column in IndexKeys. For
 * type N both go through FieldNumber and NumericKey, so the two agree. Other texts are their own
 * keys, unchanged.
 */
#include "services/tables/index_key.h"

#include <cstdint>

#include "services/tables/index_file.h"

namespace quillaby {

namespace {

constexpr int kNumericKeyWidth = 8;

// DecodeNumber's value, found at once for the usual text (a whole number,
// right-aligned) and by DecodeNumber itself for any other.
double FieldNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const size_t digits = text.size() - i;
  // Fifteen digits reach at most 999999999999999, under 2^53 (about 9.007e15), so the double is
  // exact; sixteen could pass it.
  if (digits == 0 || digits > 15) return DecodeNumber(text);
  int64_t whole = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return DecodeNumber(text);
    whole = whole * 10 + (text[i] - '0');
  }
  const double number = static_cast<double>(whole);  // exact below 2^53
  // Negating the double, not the integer, keeps the sign of "-0", as -0.0.
  return negative ? -number : number;
}

}  // namespace

char IndexKeyType(const FieldInfo& field) { return field.type == 'N' ? 'N' : 'C'; }

int IndexKeyWidth(const FieldInfo& field) {
  return field.type == 'N' ? kNumericKeyWidth : field.width;
}

std::string IndexKey(const FieldInfo& field, std::string_view text) {
  return field.type == 'N' ? NumericKey(FieldNumber(text)) : std::string(text);
}

std::string IndexKeys(const FieldInfo& field, std::string texts) {
  if (field.type != 'N') return texts;
  const size_t width = static_cast<size_t>(field.width);
  std::string keys;
  if (width == 0) return keys;
  keys.reserve(texts.size() / width * kNumericKeyWidth);
  const std::string_view all(texts);
  // Bytes left over after the last full width give no key: 10 bytes at width 4 make two keys.
  for (size_t at = 0; at + width <= all.size(); at += width) {
    keys += NumericKey(FieldNumber(all.substr(at, width)));
  }
  return keys;
}

}  // namespace quillaby
