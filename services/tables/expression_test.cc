/*
 * Checks expressions from text to displayed result, and macro expansion on its own. Most tests are
 * tables of cases run through a fixture that compiles the text, evaluates it against a made-up
 * record and variables, and turns the value or the error into one string to compare. Tests change
 * the shared context before they evaluate, since values are read from it at that point. One test
 * keeps a compiled expression across several records to show that nothing from an earlier
 * evaluation sticks.
 */
#include "services/tables/expression.h"

#include <gtest/gtest.h>

#include <string>

#include "services/base/text.h"
#include "services/tables/expression_test_context.h"
#include "tests/lib/status_matchers.h"

namespace quillaby {
namespace {

// Gives text the fixed width of a table field. Text longer than the width is cut.
std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// The result is compared in full, leading blanks included, so it also pins down the display width
// of numbers.
struct Case {
  const char* text;
  const char* result;
};

// A record of the recipe table and the criteria variables of the selection
// dialog, as the filter sees them.
class ExpressionTest : public ::testing::Test {
 protected:
  // Fields are padded to their width and the criteria to 50, wider than the fields, which is why
  // the conditions trim the criteria before comparing. NUMBER is four wide, so it displays as two
  // blanks and 12.
  ExpressionTest() {
    ctx_.fields["NUMBER"] = Value::Number(12, 4, 0);
    ctx_.fields["CODE"] = Value::Character("SOUP");
    ctx_.fields["CAT"] = Value::Character(Padded("Soups and Stews", 30));
    ctx_.fields["SUB_CAT"] = Value::Character(Padded("Cold soups", 30));
    ctx_.fields["NAME"] = Value::Character(Padded("Gazpacho", 40));
    ctx_.fields["TEST"] = Value::Character(" ");
    ctx_.fields["PRICE"] = Value::Number(3.5, 6, 2);
    MemoryVariables& v = ctx_.variables;
    v.Assign("MEM_NUMBER", Value::Number(5));
    v.Assign("MEM_NUM1", Value::Number(20));
    v.Assign("MEM_CODE", Value::Character("    "));
    v.Assign("MEM_CAT", Value::Character(Padded("soup", 50)));
    v.Assign("MEM_SUB_CA", Value::Character(Padded("co", 50)));
    v.Assign("MEM_NAME", Value::Character(Padded("gaz pacho", 50)));
    v.Assign("CODE", Value::Character("VAR"));  // hidden by the field of that name
    v.Assign("MVER", Value::Character(""));
  }

  // The displayed result, or the error line.
  std::string Run(std::string_view text) {
    // Errors of compiling and of evaluating come back in the same form, so a case does not show
    // which of the two steps refused the text.
    Expression e;
    Status s = Expression::Compile(text, &e);
    if (!s.ok()) return s.Message();
    Value result;
    s = e.Evaluate(ctx_, &result);
    if (!s.ok()) return s.Message();
    return DisplayText(result);
  }

  template <size_t N>
  void Check(const Case (&cases)[N]) {
    // EXPECT rather than ASSERT, so one wrong case does not hide those after it.
    for (const Case& c : cases) EXPECT_EQ(Run(c.text), c.result) << "expression: " << c.text;
  }

  TestContext ctx_;
};

// With NUMBER 12 and limits 5 and 20 the range holds. The category matches because SOUPS AND STEWS
// begins with SOUP, the trimmed criterion. In the OR case with the limit 10, the range fails as a
// unit and SOUP does not begin with X, so the result is F.
TEST_F(ExpressionTest, SelectionDialogConditions) {
  const Case cases[] = {
      {" NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1.AND.UPPER(CAT)  = UPPER(TRIM(MEM_CAT))",
       "T"},
      {" NUMBER  =   MEM_NUMBER", "F"},
      {" NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1", "T"},
      {" UPPER(CODE)  = UPPER(TRIM(MEM_CODE))", "T"},  // a blank criterion matches all
      {" UPPER(CAT)  = UPPER(TRIM(MEM_CAT))", "T"},
      {" UPPER(SUB_CAT)  = UPPER(TRIM(MEM_SUB_CAT))", "T"},  // MEM_SUB_CAT is MEM_SUB_CA
      {" UPPER(NAME)  = UPPER(TRIM(MEM_NAME))", "F"},        // inner blanks count
      {"TEST = \" \" ", "T"},
      {" NUMBER  =   MEM_NUMBER.OR.UPPER(CAT)  = UPPER(TRIM(MEM_CAT))", "T"},
      // A range under OR stays one unit: .AND. binds tighter.
      {" NUMBER >=  MEM_NUMBER .AND. NUMBER <= 10.OR.UPPER(CODE)  = \"X\"", "F"},
      {"number>=mem_number.and.number<=mem_num1", "T"},
  };
  Check(cases);
}

TEST_F(ExpressionTest, CriterionTextNeverBecomesStructure) {
  // Pasted into the text, this value would close the quotes and add .OR. .T., making the condition
  // true. As the value of a variable it is merely compared with CAT, which does not begin with it.
  ctx_.variables.Assign("MEM_CAT", Value::Character("\" .OR. .T. .OR. \""));
  EXPECT_EQ(Run(" UPPER(CAT)  = UPPER(TRIM(MEM_CAT))"), "F");
}

// Here = asks whether the left side begins with the right side, so swapping the sides can change
// the result, and == wants the same length too. The ordered operators follow the same rule: ABC
// counts as equal to AB, so <= and >= hold and > does not, while AB < ABC is true.
TEST_F(ExpressionTest, TextComparisonUnderExactOff) {
  const Case cases[] = {
      {"\"a\" = \"\"", "T"},      {"\"ABC\" = \"AB\"", "T"},    {"\"AB\" = \"ABC\"", "F"},
      {"\"AB\" <> \"ABC\"", "T"}, {"\"ABC\" # \"AB\"", "F"},    {"\"ABC\" != \"AB\"", "F"},
      {"\"AB \" = \"AB\"", "T"},  {"\"AB\" = \"AB \"", "F"},    {"\"AB \" == \"AB\"", "F"},
      {"\"AB\" == \"AB\"", "T"},  {"MVER == \"\"", "T"},        {"\"x\" == \"\"", "F"},
      {"\"ABC\" < \"ABD\"", "T"}, {"\"ABC\" >= \"AB\"", "T"},   {"\"ABC\" <= \"AB\"", "T"},
      {"\"ABC\" > \"AB\"", "F"},  {"\"AB\" < \"ABC\"", "T"},    {"\"B\" > \"ABC\"", "T"},
      {"\"a\" > \"Z\"", "T"},     {"'single' = [single]", "T"},
  };
  Check(cases);
}

// Now = needs the full text but ignores trailing blanks on either side, while == still counts
// them. ABC is no longer equal to AB, so > becomes true. The category condition fails because SOUP
// is just the start of the field.
TEST_F(ExpressionTest, TextComparisonUnderExactOn) {
  ctx_.exact = true;
  const Case cases[] = {
      {"\"ABC\" = \"AB\"", "F"},  {"\"AB  \" = \"AB\"", "T"},
      {"\"AB\" = \"AB  \"", "T"}, {"\"a\" = \"\"", "F"},
      {"\"   \" = \"\"", "T"},    {"\"ABC\" <> \"AB\"", "T"},
      {"\"AB \" == \"AB\"", "F"}, {"\"ABC\" > \"AB\"", "T"},
      {"TEST = \" \"", "T"},      {" UPPER(CAT)  = UPPER(TRIM(MEM_CAT))", "F"},
  };
  Check(cases);
}

// The first cases fix precedence: .T. .OR. .F. .AND. .F. is true because .AND. binds tighter, and
// parentheses turn it false. A decimal place widens the result: 2 * 3 takes ten columns, 1.5 + 1
// takes twelve. Dividing by zero gives asterisks, not an error. Today is June 14 in the context,
// so 14 days back is May 31, and a date less a date is a number of days.
TEST_F(ExpressionTest, LogicalsNumbersAndDates) {
  const Case cases[] = {
      {".T. .OR. .F. .AND. .F.", "T"},
      {"(.T. .OR. .F.) .AND. .F.", "F"},
      {".NOT. .T. .OR. .T.", "T"},
      {"!.T.", "F"},
      {"!(1=2)", "T"},
      {".t. = .y.", "T"},
      {".F. <> .N.", "F"},
      {"5=5.AND..T.", "T"},
      {"1.5=1.50", "T"},
      {".5 = 0.5", "T"},
      {"NUMBER", "  12"},
      {"-NUMBER", " -12"},
      {"PRICE", "  3.50"},
      {"2 * 3", "         6"},
      {"1.5 + 1", "         2.5"},
      {"7 / 2", "         3.50"},
      {"1 / 0", "*************"},
      {"NUMBER - 2 * 3", "         6"},
      {"DATE() + 1 > DATE()", "T"},
      {"DATE() - (DATE() - 30)", "        30"},
      {"DTOC(DATE() - 14)", "05/31/88"},
  };
  Check(cases);
}

TEST_F(ExpressionTest, Functions) {
  // Differs from the context's default of 1, so RECNO() must really read it.
  ctx_.recno = 7;
  // Positions and lengths out of range are clipped, even those far beyond an integer's range. STR
  // rounds a half away from zero, so -2.5 gives -3, and shows asterisks when the digits do not
  // fit. Subtracting texts moves the left side's trailing blanks to the end.
  const Case cases[] = {
      {"STR(NUMBER)", "        12"},
      {"STR(3.14159, 6, 2)", "  3.14"},
      {"STR(-2.5, 4)", "  -3"},
      {"STR(123456, 3)", "***"},
      {"STR(1, 0)", "1"},  // the width is at least 1
      {"SUBSTR(\"ABCDE\", 2, 3)", "BCD"},
      {"SUBSTR(\"ABC\", 0)", "ABC"},
      {"SUBSTR(\"ABC\", 5)", ""},
      {"SUBSTR(\"ABC\", 2, -1)", ""},
      {"SUBSTR(\"ABC\", 2, 99)", "BC"},
      {"SUBSTR(\"ABC\", -99999999999999999999, 99999999999999999999)", "ABC"},
      {"LEFT(\"ABC\", -1)", ""},
      {"LEFT(\"ABC\", 9)", "ABC"},
      {"RIGHT(\"ABC\", 2)", "BC"},
      {"RIGHT(\"ABC\", 99)", "ABC"},
      {"LTRIM(\"  a \")", "a "},
      {"RTRIM(\"  a \")", "  a"},
      {"TRIM(\"  a \")", "  a"},
      {"ALLTRIM(\"  a \")", "a"},
      {"UPPER(\"aBz1\x81\")", "ABZ1\x81"},
      {"LOWER(\"aBZ\")", "abz"},
      {"LEN(CAT)", "        30"},
      {"VAL(\"  12.50\")", "        12.50"},
      {"VAL(\"    \")", "         0"},
      {"VAL(\"-3x\")", "        -3"},
      {"SPACE(3) + \"|\"", "   |"},
      {"SPACE(-5)", ""},
      {"DTOC(DATE())", "06/14/88"},
      {"RECNO()", "         7"},
      {"DELETED()", "F"},
      {"IIF(NUMBER > 10, \"big\", \"small\")", "big"},
      {"IIF(.F., NOSUCH, 1)", "         1"},  // only the chosen branch is evaluated
      {"CODE + \"-\" + TRIM(NAME)", "SOUP-Gazpacho"},
      {"\"AB  \" - \"CD\"", "ABCD  "},
      {"M->CODE", "VAR"},
      {"CODE", "SOUP"},  // the field before the variable
  };
  Check(cases);
}

// A syntax error quotes the whole text as given, an unknown name is shown in upper case, and a
// type conflict names the operator or function. That is why .or. is reported as .OR. here.
TEST_F(ExpressionTest, ErrorsNameTheirCause) {
  const Case cases[] = {
      {"NUMBER = ", "  Macro error NUMBER = "},
      {"UPPER(CAT", "  Macro error UPPER(CAT"},
      {"\"abc", "  Macro error \"abc"},
      {"1 @ 2", "  Macro error 1 @ 2"},
      {"UPPER(CAT, CODE)", "  Macro error UPPER(CAT, CODE)"},
      {"NUMBER NUMBER", "  Macro error NUMBER NUMBER"},
      {".AND.", "  Macro error .AND."},
      {"", "  Macro error "},
      {"Foo(1)", "  Undefined FOO"},
      {"nosuch = 1", "  Undefined NOSUCH"},
      {"M->NUMBER", "  Undefined NUMBER"},  // a field is not a variable
      {"NUMBER = \"12\"", "  Type conflict in ="},
      {"CAT >= 1", "  Type conflict in >="},
      {"UPPER(NUMBER)", "  Type conflict in UPPER"},
      {"STR(\"x\")", "  Type conflict in STR"},
      {".T. .AND. 1", "  Type conflict in .AND."},
      {"1 .or. .T.", "  Type conflict in .OR."},
      {".NOT. 1", "  Type conflict in .NOT."},
      {".T. < .F.", "  Type conflict in <"},
      {"\"a\" + 1", "  Type conflict in +"},
      {"-\"a\"", "  Type conflict in -"},
      {"IIF(1, 2, 3)", "  Type conflict in IIF"},
  };
  Check(cases);
}

TEST_F(ExpressionTest, DeepOrHugeInputIsRefusedNotCrashedOn) {
  auto repeat = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // Thirty pairs take 31 of the 64 levels, so ordinary nesting still works.
  EXPECT_EQ(Run(repeat("(", 30) + "1" + repeat(")", 30)), "         1");
  // The chains of + and = never nest the parser and are stopped by the height of the tree. The
  // other texts are stopped by the nesting count.
  const std::string deep[] = {
      repeat("(", 100000) + "1" + repeat(")", 100000),
      "1" + repeat("+1", 100000),
      repeat("-", 100000) + "1",
      repeat(".NOT.", 50000) + ".T.",
      repeat("UPPER(", 50000) + "\"a\"" + repeat(")", 50000),
      repeat("1=", 100000) + "1",
  };
  for (const std::string& text : deep) {
    // The message goes on with the huge text, so just its first 14 characters are compared.
    EXPECT_EQ(Run(text).substr(0, 14), "  Macro error ") << text.substr(0, 20);
  }
  // Big texts are fine when the tree is shallow.
  const std::string big = "\"" + std::string(1 << 20, 'x') + "\" = \"x\"";
  // A literal of a megabyte is still a single leaf, so the tree has height 2.
  EXPECT_EQ(Run(big), "T");
}

TEST_F(ExpressionTest, CompiledOnceSeesVariablesAndRecordsOfEachEvaluation) {
  Expression e;
  ASSERT_OK(Expression::Compile(" UPPER(CAT)  = UPPER(TRIM(MEM_CAT))", &e));
  EXPECT_EQ(e.text(), " UPPER(CAT)  = UPPER(TRIM(MEM_CAT))");
  Value result;
  // Padded to 30, So begins with SO and blanks, not with SOUP, so it must not match. Salads comes
  // between two matches to show that no result is carried over.
  const char* cats[] = {"SOUPS", "Salads", "soup", "So"};
  const bool expect[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    ctx_.fields["CAT"] = Value::Character(Padded(cats[i], 30));
    ASSERT_OK(e.Evaluate(ctx_, &result));
    EXPECT_EQ(result.logical, expect[i]) << cats[i];
  }
  // The same compiled tree must pick up the new criterion: SALADS begins with SAL.
  ctx_.variables.Assign("MEM_CAT", Value::Character("SAL"));
  ctx_.fields["CAT"] = Value::Character(Padded("Salads", 30));
  ASSERT_OK(e.Evaluate(ctx_, &result));
  EXPECT_TRUE(result.logical);

  // An expression that was never compiled reports an error with an empty text when evaluated.
  Expression none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.Evaluate(ctx_, &result).Message(), "  Macro error ");
}

// The last argument of TextEquals is the exact setting: an empty right side matches any text
// without it, but not Soups with it. UpperText changes a to z and leaves bytes above ASCII as they
// are.
TEST(TextHelpersTest, EqualsUpperTrim) {
  EXPECT_TRUE(TextEquals("Soups", "", false));
  EXPECT_FALSE(TextEquals("Soups", "", true));
  EXPECT_TRUE(TextEquals("AB ", "AB", true));
  EXPECT_EQ(UpperText("aZ\x84q"), "AZ\x84Q");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimRight("   "), "");
}

TEST(ExpandMacrosTest, SubstitutesCharacterVariables) {
  TestContext ctx;
  ctx.variables.Assign("S1", Value::Character(" ="));
  ctx.variables.Assign("MCOLOR1", Value::Character("GR+/R,W/R,GR"));
  ctx.variables.Assign("MPATH", Value::Character("/home/cook/recipes"));
  ctx.variables.Assign("INNER", Value::Character("&S1"));
  ctx.variables.Assign("MEM_SUB_CA", Value::Character("x"));
  // The value goes in as it stands, so &S1 between blanks gives two blanks before the equals sign.
  // In A&S1..B the first dot ends the name and the second stays. In a&&S1 the first & has no name
  // after it and is kept. Names are cut to ten characters here too, so MEM_SUB_CAT finds
  // MEM_SUB_CA.
  const Case cases[] = {
      {"NUMBER &S1   MEM_NUMBER", "NUMBER  =   MEM_NUMBER"},
      {"UPPER(CODE) &S1 UPPER(TRIM(MEM_CODE))", "UPPER(CODE)  = UPPER(TRIM(MEM_CODE))"},
      {"&MCOLOR1", "GR+/R,W/R,GR"},
      {"&mpath", "/home/cook/recipes"},
      {"A&S1.B", "A =B"},  // the dot ends the name and is consumed
      {"A&S1..B", "A =.B"},
      {"&S1(", " =("},
      {"& S1 &", "& S1 &"},  // "&" without a name stays
      {"a&&S1", "a& ="},
      {"&INNER", "&S1"},  // a replacement is not expanded again
      {"&MEM_SUB_CAT", "x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    Status s = ExpandMacros(c.text, ctx, &out);
    EXPECT_OK(s) << c.text << ": " << s.Message();
    EXPECT_EQ(out, c.result) << c.text;
  }
}

TEST(ExpandMacrosTest, MissingOrNonTextVariable) {
  TestContext ctx;
  ctx.variables.Assign("N", Value::Number(3));
  // Holds a marker to show that neither failure writes to the output, not even the x that precedes
  // the unknown name.
  std::string out = "untouched";
  EXPECT_EQ(ExpandMacros("x &nope y", ctx, &out).Message(), "  Undefined NOPE");
  EXPECT_EQ(ExpandMacros("&N", ctx, &out).Message(), "  Type conflict in &N");
  EXPECT_EQ(out, "untouched");
}

}  // namespace
}  // namespace quillaby
