// New recipe entry: the number screen with its proposals and refusals, the
// entry screen and the record it fills in.
#include "app/recipes/new_recipe.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "platform/keys.h"
#include "services/base/text.h"
#include "services/tables/work_area.h"
#include "tests/lib/recipe_table.h"
#include "tests/lib/scenario.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// The side edge of the box as one code page 437 byte, so that it fills exactly one column in
// RowWith.
const std::string kV = "\xBA";

// Recipes with these numbers (the marked ones carry the deletion mark), both indexes built.
void MakeTable(const std::vector<int>& numbers, const std::vector<int>& marked = {}) {
  std::vector<TestRecipe> recipes;
  for (int number : numbers) {
    // A marked number must also be among `numbers`; alone it adds no record.
    const bool is_marked = std::find(marked.begin(), marked.end(), number) != marked.end();
    recipes.push_back({number, {}, is_marked});
  }
  WriteRecipeTable(recipes);
}

struct Stored {
  int number;
  std::string code, cat, sub_cat;
  bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& r) {
  // gtest prints records this way when a comparison fails; the brackets make empty texts visible.
  return out << r.number << " [" << r.code << "] [" << r.cat << "] [" << r.sub_cat << "]";
}

// The records in file order, once the procedure's tables are closed.
std::vector<Stored> ReadTable(Scenario& s) {
  // The procedure's work areas are closed first, so that what they hold is in the files before a
  // separate work area reads them.
  EXPECT_OK(s.rt->areas().CloseAll());
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  std::vector<Stored> records;
  EXPECT_OK(area.Use("RECIPE"));
  // No index is opened, so record numbers run in the order of appending, and records with the
  // deletion mark are read too.
  for (uint32_t recno = 1; recno <= area.reccount(); ++recno) {
    EXPECT_OK(area.Goto(recno));
    records.push_back({static_cast<int>(area.Field("NUMBER")->number),
                       TrimRight(area.Field("CODE")->text), TrimRight(area.Field("CAT")->text),
                       TrimRight(area.Field("SUB_CAT")->text)});
  }
  return records;
}

std::vector<int> Numbers(const std::vector<Stored>& records) {
  std::vector<int> numbers;
  for (const Stored& r : records) numbers.push_back(r.number);
  return numbers;
}

// Types an answer into the four-position number field: a full field ends the read itself.
void AnswerNumber(Scenario& s, const std::string& typed) {
  s.terminal.Type(typed);
  // "0" needs Enter, but "9999" and "41.6" fill all four positions; an Enter after those would
  // answer the next field instead.
  if (typed.size() < 4) s.terminal.Press(key::kEnter);
}

class NewRecipeTest : public ::testing::Test {
 protected:
  // The table has to be in the scenario directory before MakeTable opens it there.
  void SetUp() override { s.CopyDataFiles(); }
  Scenario s;
};

TEST_F(NewRecipeTest, EmptyTableProposesOneAndBothScreensAreLaidOutExactly) {
  MakeTable({});
  std::vector<std::string> number_screen, entry_screen;
  auto snapshot = [&](std::vector<std::string>* rows) {
    // The step runs later, during Run(), between the keys scripted around it. `rows` is captured
    // by value because the parameter is gone by then.
    s.terminal.Then([&, rows] {
      for (int row = 0; row < 25; ++row) rows->push_back(s.terminal.Row(row));
    });
  };
  snapshot(&number_screen);
  s.terminal.Press(key::kEnter);
  snapshot(&entry_screen);
  s.terminal.Press(key::kEnter);  // NUMBER kept
  s.terminal.Type("MEAT");        // fills CODE and moves on
  s.terminal.Type("Beef");
  s.terminal.Press(key::kEnter);
  s.terminal.Type("Stew");
  // Leaves the entry screen with the remaining fields blank, which brings up the number screen
  // again; the 0 there ends the task.
  s.terminal.Press(key::kPgDn);
  AnswerNumber(s, "0");
  // All keys are scripted before this call, and -1 shows that RecFind returned instead of quitting
  // the program.
  EXPECT_EQ(s.Run(RecFind), -1);

  // Starting from blank rows means that stray text anywhere on the screen fails the comparison.
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[10] = RowWith({{2, "\xC9" + std::string(74, '\xCD') + "\xBB"}});
  // Gives every inner row its two edges. The rows with text are then replaced whole, so they
  // repeat the edges, while 14, 16, 18 and 19 stay empty inside.
  for (int row = 11; row <= 19; ++row) expected[row] = RowWith({{2, kV}, {77, kV}});
  expected[11] =
      RowWith({{2, kV}, {10, "Select .or. Leave Computer Select Recipe Number "}, {77, kV}});
  expected[12] = RowWith({{2, kV}, {3, std::string(74, '\xC4')}, {77, kV}});
  expected[13] = RowWith({{2, kV}, {4, "To abort .or. quit this selection Hit (Esc)"}, {77, kV}});
  expected[15] = RowWith({{2, kV}, {5, " Enter Recipe no. (0 to quit) "}, {36, "   1"}, {77, kV}});
  expected[17] = RowWith({{2, kV}, {5, "Press Return to accept number displayed "}, {77, kV}});
  expected[20] = RowWith({{2, "\xC8" + std::string(74, '\xCD') + "\xBC"}});
  // If the script never reached the snapshot the vector would be empty, and the loop below would
  // read past its end.
  ASSERT_EQ(number_screen.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(number_screen[row], expected[row]) << row;

  expected.assign(25, std::string(80, ' '));
  expected[0] = RowWith({{1, "Record No. "}, {12, "      1"}, {72, "06/14/88"}});
  expected[1] = RowWith({{28, " RECIPE ENTRY SCREEN "}});
  expected[3] = RowWith({{1, "Recipe No. "}, {13, "   1"}, {25, "Code "}});
  expected[4] = RowWith({{1, "Main Category-- "}});
  expected[5] = RowWith({{1, "Sub-Category--- "}});
  expected[6] = RowWith({{1, "Recipe Name---- "}});
  expected[7] = RowWith({{1,
                          "Ingredient's: "
                          "           BY: "}});
  // Only the left-hand numbers; the lines below replace these rows with both columns.
  for (int i = 1; i <= 8; ++i) expected[7 + i] = RowWith({{1, std::to_string(i)}});
  expected[8] = RowWith({{1, "1"}, {43, "9"}});
  // Ingredients 1 to 8 share their rows with 9 to 16: i = 10 gives row 9 with 2 and 10, and i = 16
  // gives row 15 with 8 and 16.
  for (int i = 10; i <= 16; ++i) {
    expected[i - 1] = RowWith({{1, std::to_string(i - 8)}, {43, std::to_string(i)}});
  }
  expected[16] = RowWith({{1, "Recipe:"}});
  expected[24] = RowWith({{1, "Instruction's: (PgDwn) to end. ! "}});
  ASSERT_EQ(entry_screen.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(entry_screen[row], expected[row]) << row;

  EXPECT_EQ(ReadTable(s), (std::vector<Stored>{{1, "MEAT", "Beef", "Stew"}}));
}

TEST_F(NewRecipeTest, InstructionLinesFollowOneAnotherOnConsecutiveRows) {
  MakeTable({});
  std::vector<std::string> rows;
  s.terminal.Press(key::kEnter);
  // The 23 fields are the number, code, two categories, name, BY, 16 ingredients and the first
  // instruction line. A different count would put the typed lines into the wrong fields.
  for (int field = 0; field < 23; ++field) s.terminal.Press(key::kEnter);  // NUMBER .. RECIPE1
  for (int line = 2; line <= 8; ++line) {
    if (line == 8) {
      s.terminal.Then([&] {
        for (int row = 0; row < 25; ++row) rows.push_back(s.terminal.Row(row));
      });
    }
    s.terminal.Type("line " + std::to_string(line));
    s.terminal.Press(key::kEnter);
  }
  AnswerNumber(s, "0");
  EXPECT_EQ(s.Run(RecFind), -1);
  ASSERT_EQ(rows.size(), 25u);
  for (int line = 2; line <= 7; ++line) {
    EXPECT_EQ(rows[15 + line], RowWith({{1, "line " + std::to_string(line)}})) << line;
  }
}

// Answers on successive number screens and what they leave behind.
struct Answer {
  std::string typed;  // "" accepts the proposal
  bool accepted;      // an entry screen follows (left with PgDn)
};

struct ProposalCase {
  std::string name;
  std::vector<int> existing;
  std::vector<int> marked;
  std::vector<Answer> answers;
  std::vector<int> numbers_after;  // NUMBER of every record, in file order
  std::string last_proposal;       // the number field on the final number screen
  int bells;
};

// Lets gtest show a failing case by its name instead of a dump of the struct's bytes.
void PrintTo(const ProposalCase& c, std::ostream* out) { *out << c.name; }

class ProposalTest : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(ProposalTest, NumberScreen) {
  const ProposalCase& c = GetParam();
  Scenario s;
  s.CopyDataFiles();
  MakeTable(c.existing, c.marked);
  std::string proposal;
  for (const Answer& answer : c.answers) {
    AnswerNumber(s, answer.typed);
    // PgDn at once leaves a record holding just its number. After a refusal no entry screen opens,
    // so the next answer goes to the number screen again.
    if (answer.accepted) s.terminal.Press(key::kPgDn);
  }
  // Reads the four positions of the number field before the final 0 is typed over the proposal.
  s.terminal.Then([&] { proposal = s.terminal.Row(15).substr(36, 4); });
  AnswerNumber(s, "0");
  EXPECT_EQ(s.Run(RecFind), -1);
  EXPECT_EQ(Numbers(ReadTable(s)), c.numbers_after);
  EXPECT_EQ(proposal, c.last_proposal);
  EXPECT_EQ(s.terminal.bells(), c.bells);
}

// In FollowsNumberJustUsed the highest number 41 gives the proposal 42, which is accepted; 7 is
// typed next, so the last proposal is 8 and the file order is 41, 42, 7. In
// FractionCheckedAsStored 41.6 rounds to 42, which is taken: one bell, no record, and 43 proposed.
// With 1, 2, 4 and 9999 in use, 10000 would not fit the field, so the lowest gap, 3, is proposed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposalTest,
    ::testing::Values(
        ProposalCase{"EmptyTable", {}, {}, {{"", true}}, {1}, "   2", 0},
        // The next proposal follows the number just used, not the highest.
        ProposalCase{
            "FollowsNumberJustUsed", {41}, {}, {{"", true}, {"7", true}}, {41, 42, 7}, "   8", 0},
        ProposalCase{
            "NumberInUseIsRefusedWithTheBell", {5, 9}, {}, {{"5", false}}, {5, 9}, "   6", 1},
        ProposalCase{"MarkedRecordStillCounts", {12}, {12}, {{"12", false}}, {12}, "  13", 1},
        // A fraction is checked as the whole number the field stores.
        ProposalCase{"FractionCheckedAsStored", {42}, {}, {{"41.6", false}}, {42}, "  43", 1},
        ProposalCase{"FractionStoredRounded", {}, {}, {{"41.6", true}}, {42}, "  43", 0},
        ProposalCase{"NegativeNumbersFit", {3}, {}, {{"-5", true}}, {3, -5}, "  -4", 0},
        // Past 9999 the proposal is the lowest free number.
        ProposalCase{
            "PastHighestWrapsToLowestFree", {1, 2, 4, 9999}, {}, {}, {1, 2, 4, 9999}, "   3", 0},
        ProposalCase{"AfterUsing9999", {1, 2, 3}, {}, {{"9999", true}}, {1, 2, 3, 9999}, "   4", 0},
        ProposalCase{"Refusing9999", {9999, 1}, {}, {{"9999", false}}, {9999, 1}, "   2", 1}),
    [](const ::testing::TestParamInfo<ProposalCase>& case_info) { return case_info.param.name; });

TEST_F(NewRecipeTest, EveryNumberTakenSaysSoAndZeroLeaves) {
  {
    // The block confines this work area to the preparation; its tables are closed before RecFind
    // opens them.
    FileLocator locator{TestFiles()};
    WorkArea area(locator);
    ASSERT_OK(area.Use("RECIPE"));
    // Takes each number from 1 to 9999, so neither the next number nor the search for a gap finds
    // a free one.
    for (int number = 1; number <= 9999; ++number) {
      ASSERT_OK(area.AppendBlank());
      ASSERT_OK(area.Replace("NUMBER", Value::Number(number)));
    }
    ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
    ASSERT_OK(area.IndexOn("CAT", "REC-SORT"));
    ASSERT_OK(area.Close());
  }
  std::string message_row, proposal_row;
  s.terminal.Then([&] {
    // Row 19 is the last row inside the box and is empty when a number can be proposed.
    message_row = s.terminal.Row(19);
    proposal_row = s.terminal.Row(15);
  });
  s.terminal.Press(key::kEnter);  // the proposal is 0: leaves
  EXPECT_EQ(s.Run(RecFind), -1);
  EXPECT_EQ(message_row, RowWith({{2, kV}, {5, "No recipe number is free."}, {77, kV}}));
  EXPECT_EQ(proposal_row.substr(36, 4), "   0");
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  ASSERT_OK(s.rt->areas().CloseAll());
  ASSERT_OK(area.Use("RECIPE"));
  // Accepting the 0 must not append a record, so the count is unchanged.
  EXPECT_EQ(area.reccount(), 9999u);
}

TEST_F(NewRecipeTest, EscOnEntryScreenKeepsRecordAndFieldsAlreadyLeft) {
  MakeTable({10, 20});
  std::string record_row;
  s.terminal.Press(key::kEnter);  // accepts 21
  // The position takes seven columns from column 12, so the first 19 characters hold the label and
  // the number but not the date further right.
  s.terminal.Then([&] { record_row = s.terminal.Row(0).substr(0, 19); });
  s.terminal.Press(key::kEnter);
  // Four letters fill CODE and move on by themselves, while "Baking" is shorter than its field and
  // needs Enter.
  s.terminal.Type("CAKE");
  s.terminal.Type("Baking");
  s.terminal.Press(key::kEnter);
  s.terminal.Type("Layer");  // being edited when Esc comes: not kept
  s.terminal.Press(key::kEsc);
  s.terminal.Press(key::kEsc);  // the number screen for 22: leaves the task
  EXPECT_EQ(s.Run(RecFind), -1);
  // "Record No." is the record's position, not the recipe number.
  EXPECT_EQ(record_row, " Record No.       3");
  // The third record stays in the table with CODE and CAT filled; the unfinished "Layer" leaves
  // SUB_CAT blank.
  EXPECT_EQ(ReadTable(s),
            (std::vector<Stored>{{10, "", "", ""}, {20, "", "", ""}, {21, "CAKE", "Baking", ""}}));
  // Leaving the task must also clear the whole screen, which is checked on the console's own
  // model.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' '));
}

}  // namespace
}  // namespace quillaby
