// The selection-criteria dialog: the condition text built from the answers,
// the records the filter then lets through and their order, both forms with
// and without delimiters, the four uses and their outcomes.
#include <string>
#include <utility>
#include <vector>

#include "app/screens/selection_dialog.h"
#include "gtest/gtest.h"
#include "platform/keys.h"
#include "services/tables/expression.h"
#include "services/tables/work_area.h"
#include "tests/lib/recipe_table.h"
#include "tests/lib/scenario.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// The side of the dialog frames: the expected rows place it at both edges.
const std::string kV = "\xBA";

// Holds the four text and number fields the dialog can ask for, apart from the category's
// companions it leaves empty.
struct Card {
  int number;
  std::string code, cat, sub_cat, name;
};

// File order differs from both index orders on purpose.
const std::vector<Card> kCards = {
    {5, "MEAT", "Beef dishes", "Stew", "Irish stew"},
    {12, "CAKE", "Baking", "Layer", "Chocolate cake"},
    {9, "MEAT", "beef Roasts", "Oven", "Pot roast"},
    {7, "PIE ", "Baking pies", "Fruit", "Apple pie"},
    {3, "DRIN", "Drinks", "Hot", "Cocoa"},
};

// Writes the cards in the order listed: 5, 12, 9, 7, 3. The number order is 3, 5, 7, 9, 12, and by
// category recipe 12 comes before 7, 5 and 9, so the list of visited numbers tells which order is
// in force.
void MakeTable() {
  std::vector<TestRecipe> recipes;
  for (const Card& card : kCards) {
    recipes.push_back(
        {card.number,
         {{"CODE", card.code}, {"CAT", card.cat}, {"SUB_CAT", card.sub_cat}, {"NAME", card.name}}});
  }
  WriteRecipeTable(recipes);
}

// What a use of the dialog left: its outcome, CONDIT, the recipe numbers in
// the order the table now visits them, and the exact setting.
struct Result {
  // These values remain if an ASSERT stops the run early, so such a run reads as cancelled with no
  // recipes.
  SelectionOutcome outcome = SelectionOutcome::kCancelled;
  std::string condit;
  std::vector<int> numbers;
  bool exact = false;
};

// Opens the table the way the dialog's caller would, runs the dialog and records what it left. The
// ASSERTs stand in a lambda without a result, so a failure leaves the lambda only and the function
// still returns.
Result RunDialog(Scenario& s, SelectionUse use) {
  Result result;
  s.Run([&](Runtime& rt) {
    ProcedureScope scope(rt, "CALLER");
    const bool by_number = use == SelectionUse::kPrinting;
    ASSERT_OK(rt.area().Use("RECIPE"));
    // The index named first sets the order at the start: number order for printing, category order
    // for the other uses. A selection by number in those other uses is nevertheless expected in
    // number order, so the dialog has to change the order itself.
    ASSERT_TRUE(rt.area()
                    .SetIndex(by_number ? std::vector<std::string>{"REC-NO", "REC-SORT"}
                                        : std::vector<std::string>{"REC-SORT", "REC-NO"})
                    .ok());
    result.outcome = SelectRecords(rt, use);
    result.condit = rt.Text("CONDIT");
    result.exact = rt.exact();
    // Starts where the dialog left the table, with no move to the top. A dialog that stopped past
    // the first match would lose numbers here. After an empty selection the table must already be
    // at its end.
    while (!rt.area().eof()) {
      result.numbers.push_back(static_cast<int>(rt.area().Field("NUMBER")->number));
      ASSERT_OK(rt.area().Skip(1));
    }
  });
  return result;
}

// The seven answers of the review form, in field order; a full field moves on by itself.
struct Answers {
  // An empty answer stands for a field passed with Enter. Cases name only the answers they need,
  // and must name them in this order, as designated initializers require.
  std::string start = "";
  std::string finish = "";
  std::string code = "";
  std::string cat = "";
  std::string sub_cat = "";
  std::string name = "";
  std::string andor = "";
};

void TypeAnswers(Scenario& s, const Answers& a) {
  // Each answer is paired with the width of its field; the pairs must follow the order in which
  // the form asks.
  const std::vector<std::pair<std::string, size_t>> fields = {
      {a.start, 10},   {a.finish, 10}, {a.code, 4}, {a.cat, 50},
      {a.sub_cat, 50}, {a.name, 50},   {a.andor, 1}};
  for (const auto& [text, width] : fields) {
    s.terminal.Type(text);
    // A full field has already moved on, so an Enter after it would skip the next one. "meat"
    // fills the four columns of the code and gets none, while "pot" in the 50-wide name needs one.
    if (text.size() < width) s.terminal.Press(key::kEnter);
  }
}

// An empty numbers list also tells the test to expect the "Cannot be found" box and the outcome
// that goes with it.
struct SelectionCase {
  std::string name;
  Answers answers;
  std::string condit;
  std::vector<int> numbers;
};

// The condition text left when no criterion counts.
const char kSelectAll[] = "TEST = \" \" ";

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectionCaseTest : public ::testing::TestWithParam<SelectionCase> {};

// Checks the condition text as well as the recipes, since two different conditions can select the
// same records from five cards.
TEST_P(SelectionCaseTest, ConditionAndSelectedRecipes) {
  const SelectionCase& c = GetParam();
  Scenario s;
  s.CopyDataFiles();
  MakeTable();
  TypeAnswers(s, c.answers);
  // Without this key the box would wait with the script used up; with a selection no box appears
  // and no key is needed.
  if (c.numbers.empty()) s.terminal.Type(" ");  // the key for the "Cannot be found" box
  const Result result = RunDialog(s, SelectionUse::kSearch);
  EXPECT_EQ(result.outcome,
            c.numbers.empty() ? SelectionOutcome::kNothingSelected : SelectionOutcome::kSelected);
  EXPECT_EQ(result.condit, c.condit);
  EXPECT_EQ(result.numbers, c.numbers);
  // Exact comparison has to be off for the prefix cases: "BEEF" finds "Beef dishes" only because
  // the comparison stops at the shorter text.
  EXPECT_FALSE(result.exact);
}

// Selections by number alone come back in number order; once a text criterion takes part the order
// is by category. RangeOrCode shows both at work: 5 to 7 gives recipes 5 and 7, "cake" adds 12,
// and by category that is 12 "Baking", 7 "Baking pies", 5 "Beef dishes". Pieces are joined without
// blanks, and only the first has a leading one. In ReversedRangeSelectsAll neither number piece is
// taken, so the condition falls back to the one for all recipes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionCaseTest,
    ::testing::Values(
        SelectionCase{"EnterThroughEveryField", {}, kSelectAll, {3, 5, 7, 9, 12}},
        SelectionCase{"SingleNumber", {.start = "12"}, " NUMBER  =   MEM_NUMBER", {12}},
        SelectionCase{"RangeBothEndsIncluded",
                      {.start = "5", .finish = "9"},
                      " NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1",
                      {5, 7, 9}},
        SelectionCase{
            "ReversedRangeSelectsAll", {.start = "9", .finish = "5"}, kSelectAll, {3, 5, 7, 9, 12}},
        SelectionCase{"EqualRangeSelectsThatRecipe",
                      {.start = "9", .finish = "9"},
                      " NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1",
                      {9}},
        SelectionCase{"FinishAloneIsPassedOver", {.finish = "9"}, kSelectAll, {3, 5, 7, 9, 12}},
        // A negative start with the finish between it and zero takes both number pieces.
        SelectionCase{"NegativeStartTakesBothPieces",
                      {.start = "-3", .finish = "-1"},
                      " NUMBER  =   MEM_NUMBER.AND.NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1",
                      {}},
        // Prefix, any letter case, category order.
        SelectionCase{"CategoryPrefixInCategoryOrder",
                      {.cat = "BEEF"},
                      " UPPER(CAT)  = UPPER(TRIM(MEM_CAT))",
                      {5, 9}},
        SelectionCase{"LeadingBlankIsPassedOver", {.cat = " beef"}, kSelectAll, {3, 5, 7, 9, 12}},
        SelectionCase{"SubCategoryUsesTenCharacterName",
                      {.sub_cat = "fr"},
                      " UPPER(SUB_CAT)  = UPPER(TRIM(MEM_SUB_CAT))",
                      {7}},
        SelectionCase{"InnerBlanksMustMatch",
                      {.name = "irish s"},
                      " UPPER(NAME)  = UPPER(TRIM(MEM_NAME))",
                      {5}},
        SelectionCase{
            "CodeAndName",
            {.code = "meat", .name = "pot"},
            " UPPER(CODE)  = UPPER(TRIM(MEM_CODE)).AND.UPPER(NAME)  = UPPER(TRIM(MEM_NAME))",
            {9}},
        SelectionCase{
            "AnyOtherLetterMeansAnd",
            {.code = "meat", .name = "pot", .andor = "x"},
            " UPPER(CODE)  = UPPER(TRIM(MEM_CODE)).AND.UPPER(NAME)  = UPPER(TRIM(MEM_NAME))",
            {9}},
        SelectionCase{"CodeOrCategory",
                      {.code = "meat", .cat = "baking", .andor = "o"},
                      " UPPER(CODE)  = UPPER(TRIM(MEM_CODE)).OR.UPPER(CAT)  = UPPER(TRIM(MEM_CAT))",
                      {12, 7, 5, 9}},
        // The range stays one unit under OR.
        SelectionCase{"RangeOrCode",
                      {.start = "5", .finish = "7", .code = "cake", .andor = "O"},
                      " NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1.OR.UPPER(CODE)  = "
                      "UPPER(TRIM(MEM_CODE))",
                      {12, 7, 5}},
        SelectionCase{"RangeAndCategory",
                      {.start = "5", .finish = "9", .cat = "b"},
                      " NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1.AND.UPPER(CAT)  = "
                      "UPPER(TRIM(MEM_CAT))",
                      {7, 5, 9}}),
    [](const ::testing::TestParamInfo<SelectionCase>& case_info) { return case_info.param.name; });

// Gives each test its own scenario, with the data files copied and the table written before any
// key is queued.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.CopyDataFiles();
    MakeTable();
  }
  Scenario s;
};

TEST_F(SelectionTest, PgDnOnUntouchedFormSelectsAllInNumberOrder) {
  s.terminal.Press(key::kPgDn);
  const Result result = RunDialog(s, SelectionUse::kReview);
  EXPECT_EQ(result.outcome, SelectionOutcome::kSelected);
  EXPECT_EQ(result.condit, kSelectAll);
  EXPECT_EQ(result.numbers, (std::vector<int>{3, 5, 7, 9, 12}));
}

// Two Downs lead to the code. "PIE" leaves one column of the field free, so PgDn ends the form
// from within it, and what was typed so far must still count. The stored code is "PIE " with a
// blank; the trimmed criterion matches it as a prefix.
TEST_F(SelectionTest, PgDnAfterSomeCriteriaSelectsByThem) {
  s.terminal.Press(key::kDown);
  s.terminal.Press(key::kDown);
  s.terminal.Type("PIE");
  s.terminal.Press(key::kPgDn);
  const Result result = RunDialog(s, SelectionUse::kReview);
  EXPECT_EQ(result.numbers, (std::vector<int>{7}));
}

// The number typed before Esc must have no effect: all five recipes are still visited, and the
// form is gone from the screen.
TEST_F(SelectionTest, EscCancelsWithoutFilter) {
  s.terminal.Type("12");
  s.terminal.Press(key::kEsc);
  const Result result = RunDialog(s, SelectionUse::kReview);
  EXPECT_EQ(result.outcome, SelectionOutcome::kCancelled);
  EXPECT_EQ(result.numbers.size(), kCards.size());  // no filter: every record visited
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' '));
}

TEST_F(SelectionTest, NothingMatchesShowsTheBoxAndWaitsForAKey) {
  std::vector<std::string> box;
  // No name starts with "zzz". The answers run through the last field, so the next wait for a key
  // is that of the box, which is where the callback below looks at the screen.
  TypeAnswers(s, {.name = "zzz"});
  s.terminal.Then([&] {
    for (int row = 0; row < 25; ++row) box.push_back(s.terminal.Row(row));
  });
  s.terminal.Type("k");
  const Result result = RunDialog(s, SelectionUse::kReview);
  EXPECT_EQ(result.outcome, SelectionOutcome::kNothingSelected);
  ASSERT_EQ(box.size(), 25u);
  // One corner, 75 line characters and the other corner make 77 columns, from 2 to 78, which
  // matches the sides at 2 and 78 in the next row.
  EXPECT_EQ(box[10], RowWith({{2, "\xC9" + std::string(75, '\xCD') + "\xBB"}}));
  EXPECT_EQ(box[11],
            RowWith({{2, kV}, {5, " The Selected Record's Cannot be found ......... "}, {78, kV}}));
  EXPECT_EQ(box[12], RowWith({{2, "\xC8" + std::string(75, '\xCD') + "\xBC"}}));
  EXPECT_EQ(box[14], RowWith({{5, " Hit Any Key To Continue ...."}}));
  EXPECT_EQ(box[15], RowWith({{0, " "}}));  // the one-blank prompt of the wait
  EXPECT_EQ(s.terminal.cursor_row(), 15);
  // By now the key "k" has been taken, and the box must have been cleared away.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' '));
}

// The condition names the variable MEM_CAT and does not contain "beef". Changing the variable
// after the dialog therefore changes what the filter passes, so procedures that run after the
// dialog must leave the MEM_ variables alone while the filter is in use.
TEST_F(SelectionTest, FilterReadsTheCriteriaAtEachEvaluation) {
  TypeAnswers(s, {.cat = "beef"});
  std::vector<int> after_change;
  s.Run([&](Runtime& rt) {
    ProcedureScope scope(rt, "CALLER");
    ASSERT_OK(rt.area().Use("RECIPE"));
    ASSERT_OK(rt.area().SetIndex({"REC-SORT", "REC-NO"}));
    ASSERT_EQ(SelectRecords(rt, SelectionUse::kSearch), SelectionOutcome::kSelected);
    rt.Assign("MEM_CAT", "Drinks");
    // The table still stands on a recipe chosen under the old value; going to the top makes the
    // filter look for a first match with "Drinks".
    ASSERT_OK(rt.area().GoTop());
    while (!rt.area().eof()) {
      after_change.push_back(static_cast<int>(rt.area().Field("NUMBER")->number));
      ASSERT_OK(rt.area().Skip(1));
    }
  });
  EXPECT_EQ(after_change, (std::vector<int>{3}));
}

// Typed text never becomes part of the condition: quotes and operators are just text.
TEST_F(SelectionTest, CriterionTextCannotChangeTheCondition) {
  // Pasted between quotes, this text would close the string and add a condition that is always
  // true, selecting everything. As a variable's value it is compared like any other category and
  // matches none.
  TypeAnswers(s, {.cat = "\") .OR. .T. .OR. (\""});
  // Answers the box shown for an empty selection.
  s.terminal.Type(" ");
  const Result result = RunDialog(s, SelectionUse::kSearch);
  EXPECT_EQ(result.outcome, SelectionOutcome::kNothingSelected);
  EXPECT_EQ(result.condit, " UPPER(CAT)  = UPPER(TRIM(MEM_CAT))");
}

// Row 10 of the review form: the finish field's column follows the start field as shown.
struct FormCase {
  // Only row 10 is kept per case, because its columns shift. The other rows are built in the test
  // from the delimiter setting.
  bool delimiters;
  std::string row10;
};

void PrintTo(const FormCase& c, std::ostream* out) {
  *out << (c.delimiters ? "delimiters" : "no delimiters");
}

class ReviewFormTest : public ::testing::TestWithParam<FormCase> {};

// Looks at the untouched form and leaves it with Esc. No index is opened and the dialog's outcome
// is not used, since only the screen matters here.
TEST_P(ReviewFormTest, StartAndFinishFieldColumns) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable();
  std::vector<std::string> rows;
  s.terminal.Then([&] {
    for (int row = 0; row < 25; ++row) rows.push_back(s.terminal.Row(row));
  });
  s.terminal.Press(key::kEsc);
  s.Run([&](Runtime& rt) {
    rt.console().SetDelimiterChars("::");
    rt.console().SetDelimiters(GetParam().delimiters);
    ProcedureScope scope(rt, "RECSORT");
    ASSERT_OK(rt.area().Use("RECIPE"));
    SelectRecords(rt, SelectionUse::kReview);
  });
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[10], GetParam().row10);
  // Without delimiters this is a blank, so the same expected rows serve both cases: an empty field
  // drawn without colons cannot be told from the background.
  const std::string d = GetParam().delimiters ? ":" : " ";
  const std::string top = "\xC9" + std::string(75, '\xCD') + "\xBB";
  const std::string bottom = "\xC8" + std::string(75, '\xCD') + "\xBC";
  const std::string rule = std::string(75, '\xC4');
  // Covers rows 0 to 18, down to the bottom of the frame; the rows below it are not compared.
  const std::vector<std::string> expected = {
      std::string(80, ' '),
      RowWith({{1, top}}),
      RowWith({{1, kV}, {2, "Select  records for report"}, {51, "06/14/88"}, {77, kV}}),
      RowWith({{1, kV}, {2, rule}, {77, kV}}),
      RowWith({{1, kV}, {2, "Enter selection criteria....."}, {77, kV}}),
      RowWith({{1, kV}, {2, "Press (PG DWN) key selects All records"}, {77, kV}}),
      RowWith({{1, kV}, {2, "Press (Esc) key Returns to main menu"}, {77, kV}}),
      RowWith(
          {{1, kV}, {2, "You need only select the item's that you want to search by !"}, {77, kV}}),
      RowWith({{1, kV}, {77, kV}}),
      RowWith({{1, kV}, {77, kV}}),
      GetParam().row10,
      RowWith({{1, kV}, {2, "Code"}, {20, "="}, {23, d + std::string(4, ' ') + d}, {77, kV}}),
      RowWith({{1, kV},
               {2, "Main Catergory"},
               {20, "="},
               {23, d + std::string(50, ' ') + d},
               {77, kV}}),
      RowWith({{1, kV}, {2, "Sub-Cat."}, {20, "="}, {23, d + std::string(50, ' ') + d}, {77, kV}}),
      RowWith({{1, kV}, {2, "Name"}, {20, "="}, {23, d + std::string(50, ' ') + d}, {77, kV}}),
      RowWith({{1, kV},
               {20, "And/Or logic   (A/O)"},
               {43, GetParam().delimiters ? ":A:" : "A"},
               {49, "!"},
               {77, kV}}),
      RowWith({{1, kV}, {2, rule}, {77, kV}}),
      RowWith({{1, kV}, {77, kV}}),
      RowWith({{1, bottom}}),
  };
  // The row number in the message is needed because the loop goes on after a mismatch, and several
  // rows can fail together.
  for (size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(rows[row], expected[row]) << "row " << row;
  }
}

// The start field is 10 wide and begins at column 23. With colons it takes 12 columns and ends at
// 34, so the finish label starts at 40; without them it ends at 32 and the label starts at 38. The
// label is 22 long, which puts the finish field at 62 or 60.
INSTANTIATE_TEST_SUITE_P(Delimiters, ReviewFormTest,
                         ::testing::Values(FormCase{true, RowWith({{1, kV},
                                                                   {2, "Start Recipe No.  =  "},
                                                                   {23, ":         0:"},
                                                                   {40, "Finish Recipe No.  =  "},
                                                                   {62, ":         0:"},
                                                                   {77, kV}})},
                                           FormCase{false, RowWith({{1, kV},
                                                                    {2, "Start Recipe No.  =  "},
                                                                    {23, "         0"},
                                                                    {38, "Finish Recipe No.  =  "},
                                                                    {60, "         0"},
                                                                    {77, kV}})}));

// Runs the dialog itself and not through RunDialog, because it needs the delimiters on and a copy
// of the screen taken right after the dialog returns, before the procedure ends.
TEST_F(SelectionTest, DeletionFormAsksNumbersAndLeavesExactOn) {
  std::vector<std::string> rows;
  s.terminal.Then([&] {
    for (int row = 0; row < 25; ++row) rows.push_back(s.terminal.Row(row));
  });
  s.terminal.Type("5");
  s.terminal.Press(key::kEnter);
  s.terminal.Type("9");
  s.terminal.Press(key::kEnter);
  std::vector<std::string> after;
  // The lambda is called on the spot, so the result can be constant although it is filled in step
  // by step.
  const Result result = [&] {
    Result r;
    s.Run([&](Runtime& rt) {
      rt.console().SetDelimiterChars("::");
      rt.console().SetDelimiters(true);
      ProcedureScope scope(rt, "RECDEL");
      ASSERT_OK(rt.area().Use("RECIPE"));
      // The category order comes first here, yet 5, 7, 9 is expected below; by category the same
      // recipes would be visited as 7, 5, 9.
      ASSERT_OK(rt.area().SetIndex({"REC-SORT", "REC-NO"}));
      r.outcome = SelectRecords(rt, SelectionUse::kDeletion);
      r.condit = rt.Text("CONDIT");
      r.exact = rt.exact();
      for (int row = 0; row < 25; ++row) after.push_back(rt.console().RowText(row));
      while (!rt.area().eof()) {
        r.numbers.push_back(static_cast<int>(rt.area().Field("NUMBER")->number));
        ASSERT_OK(rt.area().Skip(1));
      }
    });
    return r;
  }();
  EXPECT_EQ(result.outcome, SelectionOutcome::kSelected);
  EXPECT_EQ(result.condit, " NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1");
  EXPECT_EQ(result.numbers, (std::vector<int>{5, 7, 9}));
  // Unlike the search cases, where the setting is off after the dialog, a deletion goes on with
  // exact comparison.
  EXPECT_TRUE(result.exact);
  const std::string top = "\xC9" + std::string(75, '\xCD') + "\xBB";
  const std::string bottom = "\xC8" + std::string(75, '\xCD') + "\xBC";
  const std::vector<std::string> expected = {
      std::string(80, ' '),
      RowWith({{1, top}}),
      RowWith({{1, kV}, {3, "Select  records for DELETIONS"}, {51, "06/14/88"}, {77, kV}}),
      RowWith({{1, kV}, {2, std::string(75, '\xC4')}, {77, kV}}),
      RowWith({{1, kV}, {3, "Enter selection criteria....."}, {77, kV}}),
      RowWith(
          {{1, kV}, {3, "Press (PgDwn) Selects all records to review for Deletion !"}, {77, kV}}),
      RowWith({{1, kV}, {3, "Press (Esc) to Exit  to Main menu . "}, {77, kV}}),
      RowWith({{1, kV}, {77, kV}}),
      RowWith({{1, kV}, {3, "Start Recipe No."}, {21, " ="}, {25, ":         0:"}, {77, kV}}),
      RowWith({{1, kV}, {3, "Finish Recipe No."}, {22, "="}, {25, ":         0:"}, {77, kV}}),
      RowWith({{1, bottom}}),
  };
  ASSERT_EQ(rows.size(), 25u);
  for (size_t row = 0; row < expected.size(); ++row) EXPECT_EQ(rows[row], expected[row]) << row;
  // Selected: the screen holds only the frame the deletion screen starts from.
  EXPECT_EQ(after[12], RowWith({{1, "\xC9" + std::string(76, '\xCD') + "\xBB"}}));
  EXPECT_EQ(after[13], RowWith({{1, kV}, {78, kV}}));
}

// Start 7 and finish 7 mean recipe 7, as a range of one, in every use (the
// deletion form asks the two numbers alone).
TEST(SelectionRangeTest, AFinishEqualToTheStartSelectsThatRecipeInEveryUse) {
  for (SelectionUse use : {SelectionUse::kReview, SelectionUse::kSearch, SelectionUse::kPrinting,
                           SelectionUse::kDeletion}) {
    // Adds the use's number to any failure inside the loop, which would otherwise look the same
    // for all four.
    SCOPED_TRACE(static_cast<int>(use));
    // A new scenario and table for each use, so that no keys, variables or filter are carried over
    // from the one before.
    Scenario s;
    s.CopyDataFiles();
    MakeTable();
    if (use == SelectionUse::kDeletion) {
      // The deletion form has just these two fields, so the five further Enters that TypeAnswers
      // would send have no field to go to. "7" does not fill its field, so each needs an Enter.
      for (const char* number : {"7", "7"}) {
        s.terminal.Type(number);
        s.terminal.Press(key::kEnter);
      }
    } else {
      TypeAnswers(s, {.start = "7", .finish = "7"});
    }
    const Result result = RunDialog(s, use);
    EXPECT_EQ(result.outcome, SelectionOutcome::kSelected);
    // The condition is the range form with both ends at 7. A start without a finish would give the
    // single-number form, as in the SingleNumber case.
    EXPECT_EQ(result.condit, " NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1");
    EXPECT_EQ(result.numbers, std::vector<int>{7});
  }
}

TEST_F(SelectionTest, PrintingUseTallerFrameItsTitleAndNumberOrder) {
  std::string title, bottom_row;
  // Queued before the answers, so it sees the form as first drawn.
  s.terminal.Then([&] {
    title = s.terminal.Row(2);
    bottom_row = s.terminal.Row(20);
  });
  // "b" matches "Baking", "Baking pies", "Beef dishes" and "beef Roasts", that is recipes 12, 7, 5
  // and 9 by category. The list expected below holds the same four in number order, which shows
  // that a text criterion does not switch the order in this use.
  TypeAnswers(s, {.cat = "b"});
  const Result result = RunDialog(s, SelectionUse::kPrinting);
  EXPECT_EQ(title,
            RowWith({{1, kV}, {2, "Select Records For Printing"}, {51, "06/14/88"}, {77, kV}}));
  // The bottom edge is in row 20, two rows lower than on the review form.
  EXPECT_EQ(bottom_row, RowWith({{1, "\xC8" + std::string(75, '\xCD') + "\xBC"}}));
  // A category selection keeps the printing use's recipe-number order.
  EXPECT_EQ(result.numbers, (std::vector<int>{5, 7, 9, 12}));
}

// No category starts with "zz", so the printing use must show the box too and take the blank as
// its key. The table is then left at its end, which makes the list of numbers empty.
TEST_F(SelectionTest, PrintingUseReportsNothingSelected) {
  TypeAnswers(s, {.cat = "zz"});
  s.terminal.Type(" ");
  const Result result = RunDialog(s, SelectionUse::kPrinting);
  EXPECT_EQ(result.outcome, SelectionOutcome::kNothingSelected);
  EXPECT_TRUE(result.numbers.empty());
}

}  // namespace
}  // namespace quillaby
