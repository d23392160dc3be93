// ReadDecimal: the number a text begins with, read the same whatever the
// locale (std::from_chars, never strtod, whose decimal point is the
// locale's): leading white space, one sign ('+' or '-'), digits with an
// optional point and an optional exponent. Hexadecimal is not read.
#ifndef QUILLABY_SERVICES_BASE_DECIMAL_H_
#define QUILLABY_SERVICES_BASE_DECIMAL_H_

#include <string_view>

namespace quillaby {

// The number, or 0 when the text does not begin with one or it is beyond
// the range of a double. *used (when given) gets how many bytes it took.
double ReadDecimal(std::string_view text, size_t* used = nullptr);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_DECIMAL_H_
