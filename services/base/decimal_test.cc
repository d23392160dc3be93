// The numbers ReadDecimal reads: those strtod reads in the C locale, but
// for hexadecimal.
#include "services/base/decimal.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace quillaby {
namespace {

TEST(DecimalTest, ReadsWhatStrtodReadsInTheCLocaleButHexadecimal) {
  struct Case {
    std::string text;
    double number;
    size_t used;
  };
  // Several cases stop early: "1e" takes one byte because an exponent needs digits, "1,5" ends at
  // the comma, and "0x1A" is just the 0. Where no number is read, used is 0.
  const std::vector<Case> cases = {
      {"12", 12, 2},    {"  -7", -7, 4},  {"+5", 5, 2},      {"\t1.5x", 1.5, 4}, {"1.", 1, 2},
      {".25", 0.25, 3}, {"1e3", 1000, 3}, {"2E-2", 0.02, 4}, {"1e", 1, 1},       {"12-", 12, 2},
      {"1,5", 1, 1},    {"0x1A", 0, 1},   {"", 0, 0},        {"   ", 0, 0},      {"-", 0, 0},
      {".", 0, 0},      {"+-5", 0, 0},    {"--5", 0, 0},     {"abc", 0, 0},      {"1e999", 0, 0},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a call that left used unwritten would show up.
    size_t used = 99;
    EXPECT_EQ(ReadDecimal(c.text, &used), c.number) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

}  // namespace
}  // namespace quillaby
