// Deletion (task B): the deletion screen, marking and unmarking, paging and
// the final question that packs the table or removes the marks.
#include "app/recipes/deletion.h"

#include <string>
#include <utility>
#include <vector>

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

// One byte each, as the frame characters must be: rows are compared byte by byte, so a multi-byte
// form would shift every later column.
const std::string kV = "\xBA";
const std::string kMarked = "This Record Marked for Deletion ";

// Recipes 5, 7 and 9 (file order 9, 5, 7), codes and categories after them;
// recipe `long_one` has longer texts ("C5xx", "Cat 5 and more", ...).
void MakeTable(int long_one = 0) {
  // The order 9, 5, 7 makes file order differ from number order, so a test can tell which one the
  // code followed. Recipe 5 becomes record 2 and recipe 7 record 3, which is why the screens
  // expect those record numbers.
  std::vector<TestRecipe> recipes;
  for (int number : {9, 5, 7}) {
    const std::string n = std::to_string(number);
    // The default of 0 matches no recipe, so the texts stay short unless a test asks for a long
    // one.
    const std::string more = number == long_one ? " and more" : "";
    recipes.push_back({number,
                       {{"CODE", "C" + n + (more.empty() ? "" : "xx")},
                        {"CAT", "Cat " + n + more},
                        {"SUB_CAT", "Sub " + n + more},
                        {"NAME", "Name " + n + more}}});
  }
  WriteRecipeTable(recipes);
}

// Keys and screen captures must be queued on the scenario's terminal before this call, since
// RecDel consumes them while it runs. Delimiters are switched on here because the expected screens
// show the input fields between colons.
int RunRecDel(Scenario& s) {
  return s.Run([](Runtime& rt) {
    rt.console().SetDelimiterChars("::");
    rt.console().SetDelimiters(true);
    RecDel(rt);
  });
}

// Records still marked are counted in `marked` and also appear in `numbers`, so the two together
// tell a packed table from one that merely carries marks.
struct Left {
  std::vector<int> numbers;  // file order
  int marked = 0;
  std::vector<int> by_number;    // REC-NO order
  std::vector<int> by_category;  // REC-SORT order
};

// There is no move to the top here: the loop starts where SetIndex leaves the area, which has to
// be the first record in index order. WhatIsLeft depends on this, as its first call follows a Goto
// to the last record and its second starts from end of file.
std::vector<int> NumbersInOrder(WorkArea& area, const std::string& index) {
  std::vector<int> numbers;
  EXPECT_OK(area.SetIndex({index}));
  while (!area.eof()) {
    numbers.push_back(static_cast<int>(area.Field("NUMBER")->number));
    EXPECT_OK(area.Skip(1));
  }
  return numbers;
}

// The program's own areas are closed first and the table is opened again through a separate work
// area, so the result comes from the stored files and not from state RecDel left open.
Left WhatIsLeft(Scenario& s) {
  EXPECT_OK(s.rt->areas().CloseAll());
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  Left left;
  EXPECT_OK(area.Use("RECIPE"));
  // Goes by record number before an index is set, which gives file order and reaches marked
  // records too.
  for (uint32_t recno = 1; recno <= area.reccount(); ++recno) {
    EXPECT_OK(area.Goto(recno));
    left.numbers.push_back(static_cast<int>(area.Field("NUMBER")->number));
    if (area.deleted()) ++left.marked;
  }
  left.by_number = NumbersInOrder(area, "REC-NO");
  left.by_category = NumbersInOrder(area, "REC-SORT");
  return left;
}

// The callbacks queued with Then run between the keys, inside RunRecDel. They fill `rows`,
// `after_d` and `after_r` by reference, so these can be checked only after that call.
TEST(DeletionTest, DeletionScreenLayoutAndTheMarkMessage) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable();
  std::vector<std::string> rows;
  std::string after_d, after_r;
  s.terminal.Press(key::kPgDn);  // all recipes, in number order
  s.terminal.Then([&] {
    for (int row = 0; row < 25; ++row) rows.push_back(s.terminal.Row(row));
  });
  s.terminal.Type("D");
  s.terminal.Then([&] { after_d = s.terminal.Row(1); });
  s.terminal.Type("R");
  s.terminal.Then([&] { after_r = s.terminal.Row(1); });
  s.terminal.Type("A");
  s.terminal.Type("NO");
  s.terminal.Press(key::kEnter);
  EXPECT_EQ(RunRecDel(s), -1);

  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[1] = RowWith({{70, "06/14/88"}});
  expected[2] = RowWith({{2, "\xC9" + std::string(76, '\xCD') + "\xBB"}});
  // Draws the frame sides on rows 3 to 22 first. The assignments below replace whole rows, so each
  // has to repeat both sides, and they must come after this loop.
  for (int row = 3; row <= 22; ++row) expected[row] = RowWith({{2, kV}, {79, kV}});
  expected[3] = RowWith({{2, kV}, {28, " RECIPE Deleting Screen"}, {79, kV}});
  expected[4] = RowWith({{2, kV}, {3, std::string(76, '\xC4')}, {79, kV}});
  expected[7] = RowWith({{2, kV}, {3, "Record No. "}, {16, "         2"}, {79, kV}});
  expected[9] = RowWith({{2, kV}, {3, "Recipe No. "}, {16, "   5"}, {25, "Code C5  "}, {79, kV}});
  expected[10] = RowWith({{2, kV}, {3, "Main Category-- Cat 5"}, {79, kV}});
  expected[11] = RowWith({{2, kV}, {3, "Sub-Category--- Sub 5"}, {79, kV}});
  expected[12] = RowWith({{2, kV}, {3, "Recipe Name---- Name 5"}, {79, kV}});
  expected[16] = RowWith({{2, kV}, {3, std::string(76, '\xC4')}, {79, kV}});
  expected[18] = RowWith({{2, kV}, {3, "Instructions:"}, {79, kV}});
  expected[19] =
      RowWith({{2, kV}, {3, "(D) TO DELETE RECORD ; (R) TO UNDELETE RECORD "}, {79, kV}});
  expected[20] = RowWith(
      {{2, kV}, {3, "(A) TO ABORT DELETION PROCESS ; (Pg Dwn) selects next record. "}, {79, kV}});
  expected[21] = RowWith({{2, kV}, {3, "(Pg Up) selects previous record"}, {55, ": :"}, {79, kV}});
  expected[23] = RowWith({{2, "\xC8" + std::string(76, '\xCD') + "\xBC"}});
  // Stops the test if the capture did not happen; otherwise the loop below would index an empty
  // vector.
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row;
  EXPECT_EQ(after_d, RowWith({{1, kMarked}, {70, "06/14/88"}}));
  // Comparing with the untouched row shows that R erases the whole mark message and leaves the
  // date beside it.
  EXPECT_EQ(after_r, expected[1]);
}

// The screen is not cleared between records: a recipe with shorter texts
// after a marked one with longer texts leaves nothing of it.
TEST(DeletionTest, NextRecordIsWrittenOverThePrevious) {
  Scenario s;
  s.CopyDataFiles();
  // Recipe 5 gets "Name 5 and more" and the code "C5xx", so any byte not overwritten by "Name 7"
  // and "C7" would fail the full-row comparisons below.
  MakeTable(5);
  std::vector<std::string> rows;
  s.terminal.Press(key::kPgDn);
  s.terminal.Type("D");  // recipe 5 marked
  s.terminal.Press(key::kPgDn);
  s.terminal.Then([&] {
    for (int row = 0; row < 25; ++row) rows.push_back(s.terminal.Row(row));
  });
  s.terminal.Type("A");
  s.terminal.Type("NO");
  s.terminal.Press(key::kEnter);
  EXPECT_EQ(RunRecDel(s), -1);
  ASSERT_EQ(rows.size(), 25u);
  // Only the date is left: the message for recipe 5 must go when the unmarked recipe 7 is shown.
  EXPECT_EQ(rows[1], RowWith({{70, "06/14/88"}}));
  EXPECT_EQ(rows[7], RowWith({{2, kV}, {3, "Record No. "}, {16, "         3"}, {79, kV}}));
  EXPECT_EQ(rows[9],
            RowWith({{2, kV}, {3, "Recipe No. "}, {16, "   7"}, {25, "Code C7  "}, {79, kV}}));
  EXPECT_EQ(rows[10], RowWith({{2, kV}, {3, "Main Category-- Cat 7"}, {79, kV}}));
  EXPECT_EQ(rows[11], RowWith({{2, kV}, {3, "Sub-Category--- Sub 7"}, {79, kV}}));
  EXPECT_EQ(rows[12], RowWith({{2, kV}, {3, "Recipe Name---- Name 7"}, {79, kV}}));
}

TEST(DeletionTest, FinalQuestionScreen) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable();
  std::vector<std::string> question, refused;
  s.terminal.Press(key::kPgDn);
  s.terminal.Type("A");
  s.terminal.Then([&] {
    for (int row = 9; row <= 11; ++row) question.push_back(s.terminal.Row(row));
  });
  // The answer field is three characters wide. NO leaves one position free and needs Enter,
  // whereas the cases further down type YES without it.
  s.terminal.Type("NO");
  s.terminal.Press(key::kEnter);
  EXPECT_EQ(RunRecDel(s), -1);
  ASSERT_EQ(question.size(), 3u);
  EXPECT_EQ(question[0], RowWith({{2, "\xC9" + std::string(75, '\xCD') + "\xBB"}}));
  EXPECT_EQ(question[1], RowWith({{2, kV},
                                  {5, "Do You Want To Delete The Marked Record's (YES)or(NO)"},
                                  {59, ":   :"},
                                  {78, kV}}));
  EXPECT_EQ(question[2], RowWith({{2, "\xC8" + std::string(75, '\xCD') + "\xBC"}}));
  // After the answer the screen must be completely blank, with neither the question box nor the
  // deletion screen behind it.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' '));
}

// Keys from the selection form on, and what the table holds afterwards.
struct DeletionCase {
  // Also used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  std::vector<int> keys;
  std::vector<int> numbers_left;  // file order
};

// GoogleTest finds this through the argument's namespace and shows the case name in failures
// instead of a byte dump.
void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.name; }

class DeletionFlowTest : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(DeletionFlowTest, MarksAndFinalAnswer) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable();
  for (int k : GetParam().keys) s.terminal.Press(k);
  EXPECT_EQ(RunRecDel(s), -1);
  const Left left = WhatIsLeft(s);
  EXPECT_EQ(left.numbers, GetParam().numbers_left);
  // Holds for both answers: YES removes the marked records from the table, NO keeps the records
  // and clears their marks.
  EXPECT_EQ(left.marked, 0);
  std::vector<int> sorted = GetParam().numbers_left;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(left.by_number, sorted);    // both indexes follow the pack
  EXPECT_EQ(left.by_category, sorted);  // "Cat 5" < "Cat 7" < "Cat 9"
}

// Keys as typed: a string of characters, or extended keys.
std::vector<int> Keys(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> keys;
  for (const std::vector<int>& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}
// Converts each char to an int key code. Keep to ASCII, because higher bytes turn negative where
// char is signed.
std::vector<int> Typed(const std::string& text) { return {text.begin(), text.end()}; }

constexpr int kPgDn = key::kPgDn, kPgUp = key::kPgUp, kEsc = key::kEsc, kEnter = key::kEnter;

// Keys begin at the selection form, where PgDn at once selects everything. In
// MarkFirstPageToEndYes, D marks 5, then three PgDn go to 7, to 9 and past the end, which brings
// up the final question just as A does; YES leaves 9 and 7. In RangeSelection the list is 7 and 9,
// so two PgDn reach the end and only 5 survives. In PgUpGoesBack the steps are 5, 7, 9 and back to
// 7, so 7 is the one removed.
INSTANTIATE_TEST_SUITE_P(
    Flows, DeletionFlowTest,
    ::testing::Values(
        // Select all: recipes come in number order 5, 7, 9.
        DeletionCase{"MarkFirstPageToEndYes",
                     Keys({{kPgDn}, Typed("D"), {kPgDn, kPgDn, kPgDn}, Typed("YES")}),
                     {9, 7}},
        DeletionCase{"UnmarkBeforeYes",
                     Keys({{kPgDn}, Typed("DR"), {kPgDn}, Typed("D"), Typed("A"), Typed("yes")}),
                     {9, 5}},
        DeletionCase{"SmallRUnmarks",
                     Keys({{kPgDn}, Typed("D"), Typed("r"), Typed("A"), Typed("YES")}),
                     {9, 5, 7}},
        DeletionCase{
            "SmallDDoesNotMark", Keys({{kPgDn}, Typed("d"), Typed("a"), Typed("YES")}), {9, 5, 7}},
        DeletionCase{
            "NoKeepsEverythingUnmarked",
            Keys({{kPgDn}, Typed("D"), {kPgDn}, Typed("D"), Typed("A"), Typed("NO"), {kEnter}}),
            {9, 5, 7}},
        // Y, N and an empty answer are asked again.
        DeletionCase{"OnlyYesOrNoEndTheQuestion",
                     Keys({{kPgDn},
                           Typed("D"),
                           Typed("A"),
                           Typed("Y"),
                           {kEnter},
                           Typed("N"),
                           {kEnter},
                           {kEnter},
                           Typed("yEs")}),
                     {9, 7}},
        // Esc, Enter and other characters leave the same recipe on the screen.
        DeletionCase{
            "EscDoesNotLeaveTheScreen",
            Keys({{kPgDn}, {kEsc, kEnter}, Typed("x"), Typed("D"), Typed("A"), Typed("YES")}),
            {9, 7}},
        DeletionCase{"PgUpOnFirstStaysThere",
                     Keys({{kPgDn}, {kPgUp}, Typed("D"), Typed("A"), Typed("YES")}),
                     {9, 7}},
        DeletionCase{"PgUpGoesBack",
                     Keys({{kPgDn}, {kPgDn, kPgDn, kPgUp}, Typed("D"), Typed("A"), Typed("YES")}),
                     {9, 5}},
        // A range selection: only 7 and 9 are offered.
        DeletionCase{"RangeSelection",
                     Keys({Typed("7"),
                           {kEnter},
                           Typed("9"),
                           {kEnter},
                           Typed("D"),
                           {kPgDn},
                           Typed("D"),
                           {kPgDn},
                           Typed("YES")}),
                     {5}},
        DeletionCase{"EscOnTheFormLeaves", Keys({{kEsc}}), {9, 5, 7}}),
    [](const ::testing::TestParamInfo<DeletionCase>& case_info) { return case_info.param.name; });

// 100 goes into the first range field and the second Enter passes the other one empty. No recipe
// has that number, so the final blank answers the message rather than a deletion screen, and the
// table must keep its three records in file order.
TEST(DeletionTest, NothingSelectedReturnsAfterTheMessage) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable();
  s.terminal.Type("100");
  s.terminal.Press(key::kEnter);
  s.terminal.Press(key::kEnter);
  s.terminal.Type(" ");
  EXPECT_EQ(RunRecDel(s), -1);
  EXPECT_EQ(WhatIsLeft(s).numbers, (std::vector<int>{9, 5, 7}));
}

}  // namespace
}  // namespace quillaby
