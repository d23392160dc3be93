// Review (task 2) and view and edit (task 3): the two layouts, paging with
// PgDn, PgUp, Enter, typed answers, "A" and Esc, and edits written in place.
#include "app/recipes/review.h"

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

// Copies the 25 rows out of the terminal. The tests call it from a Then callback queued between
// two keys, because the screen has to be caught while the task is waiting on it; the review clears
// the screen before it returns.
std::vector<std::string> Snapshot(const FakeTerminal& terminal) {
  std::vector<std::string> rows;
  for (int row = 0; row < 25; ++row) rows.push_back(terminal.Row(row));
  return rows;
}

// The last instruction line fills its row to the last column.
const std::string kLastLine = std::string(78, '-') + "|";

// The defaults let a test name only number, code and category, as in {1, "MISC", "Apples"}. A
// fourth value sets the mark, and a fifth of false leaves the remaining fields empty.
struct Card {
  int number;
  std::string code, cat;
  bool marked = false;
  bool filled = true;
};

// Recipes with every field filled: ingredient n reads "ing n", line n "Step n";
// a card not `filled` has only its number, code and category.
void MakeTable(const std::vector<Card>& cards) {
  std::vector<TestRecipe> recipes;
  for (const Card& card : cards) {
    // These three fields are set for every card because the selection and both index orders depend
    // on them.
    TestRecipe r{card.number, {{"CODE", card.code}, {"CAT", card.cat}}, card.marked};
    if (card.filled) {
      r.texts["SUB_CAT"] = "Layer";
      r.texts["NAME"] = "Chocolate cake";
      r.texts["BY"] = "Grandma";
      // Each text carries its own number, so a value drawn in the wrong place shows up: "ing 9"
      // belongs beside label 9 and nowhere else.
      for (int i = 1; i <= 16; ++i) r.texts["I" + std::to_string(i)] = "ing " + std::to_string(i);
      for (int i = 1; i <= 7; ++i)
        r.texts["RECIPE" + std::to_string(i)] = "Step " + std::to_string(i);
      // 79 characters drawn from column 1 end in column 79, the last of the 80. A field cut short
      // by even one column would lose the closing bar.
      r.texts["RECIPE8"] = kLastLine;
    }
    recipes.push_back(std::move(r));
  }
  WriteRecipeTable(recipes);
}

// Runs RECSORT as task 2 (delimiters on) or task 3 (delimiters off).
int RunTask(Scenario& s, const std::string& choice) {
  // Both tasks go through the same RecSort, which tells them apart by CHOICE, so the variable has
  // to be set before the call. The delimiter setting explains one difference between the expected
  // screens: the review shows its answer field as ": :", the edit form shows no colons. The tests
  // expect -1 when the task has come back by itself.
  return s.Run([&](Runtime& rt) {
    rt.Assign("CHOICE", choice);
    rt.console().SetDelimiterChars("::");
    rt.console().SetDelimiters(choice == "2");
    RecSort(rt);
  });
}

// PgDn on the untouched selection form takes every recipe, in number order. Keys are used in the
// order they are queued, so this must come before the keys meant for the recipe screens.
void SelectAll(Scenario& s) { s.terminal.Press(key::kPgDn); }

// Code "misc" for every card: category order.
void SelectByCode(Scenario& s) {
  // Two Downs pass the start and finish numbers and reach the code. "misc" fills the
  // four-character field, and PgDn then ends the form from the field after it. Lower case still
  // finds "MISC", because the condition compares both sides in upper case.
  s.terminal.Press(key::kDown);
  s.terminal.Press(key::kDown);
  s.terminal.Type("misc");
  s.terminal.Press(key::kPgDn);
}

// One recipe is enough for the layout, since it is caught on the first screen. The number 42
// differs from the record number 1, so a mix-up of the two would show.
TEST(ReviewTest, ReviewScreenLayout) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{42, "CAKE", "Baking"}});
  std::vector<std::string> rows;
  SelectAll(s);
  s.terminal.Then([&] { rows = Snapshot(s.terminal); });
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(RunTask(s, "2"), -1);
  // All rows start blank, so a row that gets no text below, such as row 23, is checked to be
  // empty.
  std::vector<std::string> expected(25, std::string(80, ' '));
  // The label covers columns 1 to 11 and the seven-wide number starts in column 11. They overlap
  // on a blank, so "1" ends up in column 17.
  expected[0] = RowWith({{1, "Record No. "}, {11, "      1"}, {70, "06/14/88"}});
  expected[1] = RowWith({{25, " Recipe Display Screen"}});
  expected[2] = RowWith({{1, "Recipe No. "}, {14, "  42"}, {25, "Code "}, {40, "CAKE"}});
  expected[3] = RowWith({{1, "Main Category-- "}, {18, "Baking"}});
  expected[4] = RowWith({{1, "Sub-Category--- "}, {18, "Layer"}});
  expected[5] = RowWith({{1, "Recipe Name---- "}, {18, "Chocolate cake"}});
  expected[6] = RowWith({{1, "Ingredient's:           BY: Grandma"}});
  for (int i = 1; i <= 8; ++i) {
    // The right-hand labels are irregular on this screen: "9" for the first row, "i16" for the
    // eighth and the plain number between them, for example "13" when i is 5. "i16" fills columns
    // 43 to 45, so its text follows in column 46 without a gap.
    const std::string right = i == 1 ? "9" : i == 8 ? "i16" : std::to_string(i + 8);
    expected[6 + i] = RowWith({{1, " " + std::to_string(i)},
                               {4, "ing " + std::to_string(i)},
                               {43, right},
                               {46, "ing " + std::to_string(i + 8)}});
  }
  expected[15] = RowWith({{1, "Recipe: Step 1"}});
  for (int i = 2; i <= 7; ++i) expected[14 + i] = RowWith({{1, "Step " + std::to_string(i)}});
  expected[22] = RowWith({{1, kLastLine}});
  expected[24] = RowWith({{1, "Instr: (Esc) END,(Pg Up) go Up , (Pg Dwn) go Down"}, {51, ": :"}});
  // If the callback had not run, rows would be empty, and the loop below must not index it.
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row;
}

// Uses the same recipe as the review layout but other columns: the record number starts at 12
// instead of 11, the date at 72 instead of 70 and the code at 31 instead of 40. Row 2 stays blank
// here, which moves the rows below it down by one.
TEST(ReviewTest, EditScreenLayout) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{42, "CAKE", "Baking"}});
  std::vector<std::string> rows;
  SelectAll(s);
  s.terminal.Then([&] { rows = Snapshot(s.terminal); });
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(RunTask(s, "3"), -1);
  std::vector<std::string> expected(25, std::string(80, ' '));
  expected[0] = RowWith({{1, "Record No. "}, {12, "      1"}, {72, "06/14/88"}});
  expected[1] = RowWith({{28, " RECIPE Viewing and Editing SCREEN "}});
  expected[3] = RowWith({{1, "Recipe No. "}, {13, "  42"}, {25, "Code "}, {31, "CAKE"}});
  expected[4] = RowWith({{1, "Main Category-- "}, {18, "Baking"}});
  expected[5] = RowWith({{1, "Sub-Category--- "}, {18, "Layer"}});
  expected[6] = RowWith({{1, "Recipe Name---- "}, {18, "Chocolate cake"}});
  expected[7] = RowWith({{1, "Ingredient's:            BY: "}, {31, "Grandma"}});
  for (int i = 1; i <= 8; ++i) {
    expected[7 + i] = RowWith({{1, std::to_string(i)},
                               {3, "ing " + std::to_string(i)},
                               {43, std::to_string(i + 8)},
                               {i == 1 ? 45 : 46, "ing " + std::to_string(i + 8)}});
  }
  expected[16] = RowWith({{1, "Recipe:"}, {9, "Step 1"}});
  for (int i = 2; i <= 7; ++i) expected[15 + i] = RowWith({{1, "Step " + std::to_string(i)}});
  expected[23] = RowWith({{1, kLastLine}});
  expected[24] = RowWith({{1, "Instr: (Esc) END,(Pg Up) go Up , (Pg Dwn) go Down"}});
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row;
}

// The screen of an empty recipe (number 2, code "PIE", category "Pie", record 2).
std::vector<std::string> EmptyRecipeScreen(bool review) {
  // With its fields empty, the recipe leaves only labels, number, code and category on the screen.
  // The rows of the eight instruction lines carry no text beyond "Recipe:", so the full-width last
  // line of an earlier recipe would be noticed in row 22 of the review or row 23 of the edit form.
  std::vector<std::string> rows(25, std::string(80, ' '));
  const std::string instr = "Instr: (Esc) END,(Pg Up) go Up , (Pg Dwn) go Down";
  if (review) {
    rows[0] = RowWith({{1, "Record No. "}, {11, "      2"}, {70, "06/14/88"}});
    rows[1] = RowWith({{25, " Recipe Display Screen"}});
    rows[2] = RowWith({{1, "Recipe No. "}, {14, "   2"}, {25, "Code "}, {40, "PIE"}});
    rows[3] = RowWith({{1, "Main Category-- "}, {18, "Pie"}});
    rows[4] = RowWith({{1, "Sub-Category--- "}});
    rows[5] = RowWith({{1, "Recipe Name---- "}});
    rows[6] = RowWith({{1, "Ingredient's:           BY: "}});
    for (int i = 1; i <= 8; ++i) {
      const std::string right = i == 1 ? "9" : i == 8 ? "i16" : std::to_string(i + 8);
      // The ingredient labels are drawn even where the ingredient itself is empty.
      rows[6 + i] = RowWith({{1, " " + std::to_string(i)}, {43, right}});
    }
    rows[15] = RowWith({{1, "Recipe: "}});
    rows[24] = RowWith({{1, instr}, {51, ": :"}});
  } else {
    rows[0] = RowWith({{1, "Record No. "}, {12, "      2"}, {72, "06/14/88"}});
    rows[1] = RowWith({{28, " RECIPE Viewing and Editing SCREEN "}});
    rows[3] = RowWith({{1, "Recipe No. "}, {13, "   2"}, {25, "Code "}, {31, "PIE"}});
    rows[4] = RowWith({{1, "Main Category-- "}, {18, "Pie"}});
    rows[5] = RowWith({{1, "Sub-Category--- "}});
    rows[6] = RowWith({{1, "Recipe Name---- "}});
    rows[7] = RowWith({{1, "Ingredient's:            BY: "}});
    for (int i = 1; i <= 8; ++i)
      rows[7 + i] = RowWith({{1, std::to_string(i)}, {43, std::to_string(i + 8)}});
    rows[16] = RowWith({{1, "Recipe:"}});
    rows[24] = RowWith({{1, instr}});
  }
  return rows;
}

// The screen is not cleared between recipes: a recipe with empty fields after
// a full one must leave nothing of it, the answer field included.
class OverwriteTest : public ::testing::TestWithParam<std::string> {};

// The first recipe's values are longer on purpose. If "Pie" were written without blanking the rest
// of its field, the category would read "Pieing and pastry".
TEST_P(OverwriteTest, NextRecipeIsWrittenOverTheWholeScreen) {
  const bool review = GetParam() == "2";
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{1, "CAKE", "Baking and pastry"}, {2, "PIE", "Pie", false, false}});
  std::vector<std::string> rows;
  SelectAll(s);
  if (review) {
    // In the review any ordinary character goes on to the next recipe. In the edit form it would
    // be typed into NUMBER, hence PgDn in the other branch.
    s.terminal.Type("x");  // typed into the answer field, which shows blank again
  } else {
    s.terminal.Press(key::kPgDn);
  }
  // Queued after the key that leaves recipe 1, so the rows are those of recipe 2.
  s.terminal.Then([&] { rows = Snapshot(s.terminal); });
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(RunTask(s, GetParam()), -1);
  const std::vector<std::string> expected = EmptyRecipeScreen(review);
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Tasks, OverwriteTest, ::testing::Values("2", "3"),
                         [](const ::testing::TestParamInfo<std::string>& case_info) {
                           // Turns the menu choice into a readable test name, so a failure reads
                           // Review or Edit and not "2" or "3".
                           return case_info.param == "2" ? std::string("Review")
                                                         : std::string("Edit");
                         });

// Keys on successive recipes and the recipe number each key was pressed on.
struct PagingCase {
  // keys[i] is pressed while shown[i] is on the screen, so the two lists have equal length. A
  // shown number is the four-column field as displayed, "   1" for recipe 1.
  std::string name;
  std::string choice;
  std::vector<int> keys;
  std::vector<std::string> shown;
  // The review always ends on a cleared screen; the edit task only when the selection is passed.
  bool cleared;
};

// Found by gtest, which then prints the case's name in a failure message and not the raw bytes of
// the struct.
void PrintTo(const PagingCase& c, std::ostream* out) { *out << c.name; }

class PagingTest : public ::testing::TestWithParam<PagingCase> {};

// The table is written in the order 3, 1, 2, yet the cases expect 1, 2, 3, so paging must follow
// the number order and not the file order. The loop queues a look at the recipe number before each
// key, giving one entry for each screen that waits for a key. A recipe skipped or shown twice
// changes the list.
TEST_P(PagingTest, OneReadPerRecipe) {
  const PagingCase& c = GetParam();
  Scenario s;
  s.CopyDataFiles();
  // Recipe 2 is marked: it is shown like the others.
  MakeTable({{3, "MISC", "Cheese"}, {1, "MISC", "Apples"}, {2, "MISC", "Baking", true}});
  SelectAll(s);
  std::vector<std::string> shown;
  // Row and column of the recipe number differ between the two screens; the values are those of
  // the two layout tests.
  const int number_row = c.choice == "2" ? 2 : 3;
  const int number_col = c.choice == "2" ? 14 : 13;
  for (int k : c.keys) {
    s.terminal.Then([&] { shown.push_back(s.terminal.Row(number_row).substr(number_col, 4)); });
    s.terminal.Press(k);
  }
  EXPECT_EQ(RunTask(s, c.choice), -1);  // the task returned once the keys were used up
  EXPECT_EQ(shown, c.shown);
  // Looks at the screen after the task has returned: the recipe number's row is blank just when
  // the screen was cleared.
  EXPECT_EQ(s.Row(number_row) == std::string(80, ' '), c.cleared);
}

constexpr int kPgDn = key::kPgDn, kPgUp = key::kPgUp, kEsc = key::kEsc, kEnter = key::kEnter;

// ReviewPgUpOnFirstShowsItAgain traces as follows: PgUp on 1 finds nothing before it and shows 1
// again, PgDn goes to 2, PgUp goes back to 1, and Esc ends. In the two PgDnThroughTheEnd cases the
// third PgDn passes recipe 3 and ends the task without Esc.
INSTANTIATE_TEST_SUITE_P(
    Keys, PagingTest,
    ::testing::Values(
        PagingCase{
            "ReviewPgDnThroughTheEnd", "2", {kPgDn, kPgDn, kPgDn}, {"   1", "   2", "   3"}, true},
        PagingCase{"ReviewPgUpOnFirstShowsItAgain",
                   "2",
                   {kPgUp, kPgDn, kPgUp, kEsc},
                   {"   1", "   1", "   2", "   1"},
                   true},
        PagingCase{"ReviewEnterAndTypedCharacterGoOn",
                   "2",
                   {kEnter, 'x', kEnter},
                   {"   1", "   2", "   3"},
                   true},
        PagingCase{"ReviewSmallAEnds", "2", {kPgDn, 'a'}, {"   1", "   2"}, true},
        PagingCase{"ReviewCapitalAEnds", "2", {'A'}, {"   1"}, true},
        PagingCase{
            "EditPgDnThroughTheEnd", "3", {kPgDn, kPgDn, kPgDn}, {"   1", "   2", "   3"}, true},
        PagingCase{"EditPgUpOnFirstShowsItAgain", "3", {kPgUp, kEsc}, {"   1", "   1"}, false},
        PagingCase{"EditEscEndsAtOnce", "3", {kPgDn, kEsc}, {"   1", "   2"}, false}),
    [](const ::testing::TestParamInfo<PagingCase>& case_info) { return case_info.param.name; });

// The answer field is the last input of the form: Enter through every field
// goes on to the next recipe, and "a" typed there ends the task without
// clearing the screen.
TEST(EditTest, AnswerFieldEndsTheForm) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{1, "MISC", "Apples"}, {2, "MISC", "Baking"}, {3, "MISC", "Cheese"}});
  SelectAll(s);
  // Number, code, category, sub-category, name and author make 6; 16 ingredients and 8 instruction
  // lines bring the total to 30.
  constexpr int kInputsBeforeAnswer = 30;  // NUMBER to RECIPE8
  std::vector<std::string> shown;
  auto note = [&] { s.terminal.Then([&] { shown.push_back(s.terminal.Row(3).substr(13, 4)); }); };
  note();
  // Runs 31 times, once more than there are recipe fields: the last Enter leaves the answer field
  // empty and brings up recipe 2.
  for (int i = 0; i <= kInputsBeforeAnswer; ++i) s.terminal.Press(key::kEnter);
  note();
  // Only 30 times here, so the cursor rests in the answer field when "a" is typed. One Enter fewer
  // would put the letter into RECIPE8.
  for (int i = 0; i < kInputsBeforeAnswer; ++i) s.terminal.Press(key::kEnter);
  s.terminal.Type("a");
  EXPECT_EQ(RunTask(s, "3"), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"   1", "   2"}));
  EXPECT_EQ(s.Row(3).substr(13, 4), "   2");
}

// The fields the edits below change and the index orders depend on. The comparison lets whole
// lists be checked at once, and the printer puts brackets round the texts so that stray blanks are
// visible in a failure.
struct Stored {
  int number;
  std::string code, cat;
  bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& r) {
  return out << r.number << " [" << r.code << "] [" << r.cat << "]";
}

// The records in the order of `index`, once the task's tables are closed.
std::vector<Stored> InOrder(Scenario& s, const std::string& index) {
  // Closing comes first, then a separate WorkArea opens the table again from the test files. The
  // result is thus what the task stored, read through the index it left behind, and not the state
  // of its own open tables.
  EXPECT_OK(s.rt->areas().CloseAll());
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  std::vector<Stored> records;
  EXPECT_OK(area.Use("RECIPE"));
  EXPECT_OK(area.SetIndex({index}));
  while (!area.eof()) {
    records.push_back({static_cast<int>(area.Field("NUMBER")->number),
                       TrimRight(area.Field("CODE")->text), TrimRight(area.Field("CAT")->text)});
    // The loop ends only by moving forward to the end of the table, so each record must be
    // followed by this step.
    EXPECT_OK(area.Skip(1));
  }
  return records;
}

// Once "Apples" has become "Bzples", recipe 1 sorts between "Baking" and "Cheese". PgDn therefore
// goes from its new place to "Cheese", and two PgUps come back over "Bzples" to "Baking". Paging
// from the old place would have shown "Baking" first.
TEST(EditTest, ChangedCategoryMovesTheRecipeInCategoryOrder) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{1, "MISC", "Apples"}, {2, "MISC", "Baking"}, {3, "MISC", "Cheese"}});
  SelectByCode(s);
  std::vector<std::string> shown;
  auto note = [&] { s.terminal.Then([&] { shown.push_back(s.terminal.Row(4).substr(18, 8)); }); };
  note();
  s.terminal.Press(key::kEnter);  // NUMBER
  s.terminal.Press(key::kEnter);  // CODE
  s.terminal.Type("Bz");          // CAT "Apples" becomes "Bzples"
  s.terminal.Press(key::kPgDn);
  note();
  s.terminal.Press(key::kPgUp);
  note();
  s.terminal.Press(key::kPgUp);
  note();
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(RunTask(s, "3"), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"Apples  ", "Cheese  ", "Bzples  ", "Baking  "}));
  EXPECT_EQ(
      InOrder(s, "REC-SORT"),
      (std::vector<Stored>{{2, "MISC", "Baking"}, {1, "MISC", "Bzples"}, {3, "MISC", "Cheese"}}));
}

// Recipe 1 passes the "misc" filter until its code becomes "CAKE". PgDn goes to recipe 2, and PgUp
// finds no earlier recipe that passes, so 2 is shown again.
TEST(EditTest, EditTakingRecipeOutOfSelectionPassesItOver) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{1, "MISC", "Apples"}, {2, "MISC", "Baking"}});
  SelectByCode(s);
  std::vector<std::string> shown;
  auto note = [&] { s.terminal.Then([&] { shown.push_back(s.terminal.Row(3).substr(13, 4)); }); };
  note();
  s.terminal.Press(key::kEnter);
  s.terminal.Type("CAKE");  // fills CODE and moves on
  s.terminal.Press(key::kPgDn);
  note();
  s.terminal.Press(key::kPgUp);  // recipe 1 no longer passes: 2 is the first
  note();
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(RunTask(s, "3"), -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"   1", "   2", "   2"}));
}

// Number and code were left before Esc and stay changed, while "Zz" is dropped and the category is
// still "Apples". In number order recipe 50 now follows 2; an index still holding the old number 1
// would list it first.
TEST(EditTest, EscKeepsFieldsAlreadyLeftAndRestoresTheOneBeingEdited) {
  Scenario s;
  s.CopyDataFiles();
  MakeTable({{1, "MISC", "Apples"}, {2, "MISC", "Baking"}});
  SelectAll(s);
  s.terminal.Type("50");  // the first character clears the number
  s.terminal.Press(key::kEnter);
  s.terminal.Type("CAKE");
  s.terminal.Type("Zz");  // CAT is being edited when Esc comes
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(RunTask(s, "3"), -1);
  // The changed NUMBER is already in the number order.
  EXPECT_EQ(InOrder(s, "REC-NO"),
            (std::vector<Stored>{{2, "MISC", "Baking"}, {50, "CAKE", "Apples"}}));
}

}  // namespace
}  // namespace quillaby
