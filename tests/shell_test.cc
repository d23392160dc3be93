// Start-up and the main menu loop: logon wait, configuration read, colours,
// index rebuild, the menu screen and the dispatch of the task codes.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/main_menu.h"
#include "gtest/gtest.h"
#include "platform/keys.h"
#include "services/base/text.h"
#include "services/tables/work_area.h"
#include "tests/lib/config_store.h"
#include "tests/lib/recipe_table.h"
#include "tests/lib/scenario.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// An 80-column row holding `pieces` (column, text) over blanks.
std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start <= screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

void AddRecipes(const std::vector<std::pair<int, std::string>>& number_and_cat) {
  std::vector<TestRecipe> recipes;
  for (const auto& [number, cat] : number_and_cat) recipes.push_back({number, {{"CAT", cat}}});
  WriteRecipeTable(recipes, /*indexed=*/false);
}

const std::string kV = "\xBA";

std::vector<std::string> ExpectedMenu() {
  std::vector<std::string> rows(25, std::string(80, ' '));
  rows[2] = RowWith({{2, "\xC9" + std::string(75, '\xCD') + "\xBB"}});
  rows[3] =
      RowWith({{2, kV}, {10, "*** RECIPE MANAGEMENT PROGRAM *** "}, {52, "06/14/88"}, {78, kV}});
  rows[4] = RowWith({{2, kV}, {3, std::string(75, '\xC4')}, {78, kV}});
  const std::vector<std::string> lines = {"   1> ENTER NEW RECIPE  ",
                                          "   2> REVIEW RECIPE OR RECIPES ",
                                          "   3> SEARCH FOR RECIPE AND VIEW AND EDIT",
                                          "   5> PRINT RECIPES ",
                                          "   A> EXIT BACK TO DOS ",
                                          "   B> DELETE RECIPE . ",
                                          "   C> Set Confiquration,Printer,Color,Path .",
                                          "   P> DISPLAY LIST OF CODES",
                                          " F1> To display list of error codes & Logon Message"};
  for (int row = 5; row <= 21; ++row) rows[row] = RowWith({{2, kV}, {78, kV}});
  for (size_t i = 0; i < lines.size(); ++i) {
    rows[5 + 2 * i] = RowWith({{2, kV}, {10, lines[i]}, {78, kV}});
  }
  rows[22] = RowWith({{2, kV}, {3, std::string(75, '\xC4')}, {78, kV}});
  rows[23] =
      RowWith({{2, kV}, {3, " Enter Your Choice (type in task code) --  "}, {52, ": :"}, {78, kV}});
  rows[24] = RowWith({{2, "\xC8" + std::string(75, '\xCD') + "\xBC"}});
  return rows;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.CopyDataFiles();
    WriteConfigStore(s, "W/N");
  }
  Scenario s;
};

TEST_F(ShellTest, LogonKeyEndsWaitAtOnceAndMenuIsDrawnExactly) {
  std::string logon, menu;
  int64_t logon_ends_at = -1;
  int menu_cursor_row = -1, menu_cursor_col = -1;
  s.terminal.Then([&] { logon = s.terminal.Text(); });
  s.terminal.Type("x");  // ends the logon wait and is consumed
  s.terminal.Then([&] {
    menu = s.terminal.Text();
    logon_ends_at = s.clock.NowMs();
    menu_cursor_row = s.terminal.cursor_row();
    menu_cursor_col = s.terminal.cursor_col();
  });
  s.terminal.Type("A");
  EXPECT_EQ(s.Run(Recipe1), 0);

  const std::vector<std::string> logon_rows = Rows(logon);
  EXPECT_EQ(logon_rows[1], std::string(80, ' '));
  EXPECT_EQ(logon_rows[2], RowWith({{0, "       QUILLABY -- RECIPE FILE MANAGEMENT"}}));
  EXPECT_EQ(logon_rows[3], RowWith({{0, "       VERSION 1.01     SEPT. 29, 1986"}}));
  EXPECT_LT(logon_ends_at, 20000);

  const std::vector<std::string> menu_rows = Rows(menu);
  const std::vector<std::string> expected = ExpectedMenu();
  ASSERT_EQ(menu_rows.size(), 25u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(menu_rows[row], expected[row]) << "row " << row;
  EXPECT_EQ(menu_cursor_row, 23);
  EXPECT_EQ(menu_cursor_col, 53);
  // The exit task's clear is shown before the program leaves.
  EXPECT_EQ(Rows(s.terminal.Text()), std::vector<std::string>(25, std::string(80, ' ')));
}

TEST_F(ShellTest, LogonTextStaysTwentySecondsWithoutAKey) {
  std::string menu;
  int64_t menu_at = 0;
  s.terminal.Pause();
  s.terminal.Then([&] {
    menu = s.terminal.Row(3);
    menu_at = s.clock.NowMs();
  });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_EQ(menu, ExpectedMenu()[3]);
  EXPECT_GE(menu_at, 20000);
}

// The logon wait is a plain key poll: F1 and Esc end it like any key and are
// consumed, so the menu then takes the next key.
TEST(LogonTest, FunctionAndEscapeKeysEndTheWaitAtOnce) {
  for (int logon_key : {key::kF1, key::kEsc}) {
    Scenario s;
    s.CopyDataFiles();
    WriteConfigStore(s, "W/N");
    std::string menu;
    int64_t menu_at = -1;
    s.terminal.Press(logon_key);
    s.terminal.Then([&] {
      menu = s.terminal.Text();
      menu_at = s.clock.NowMs();
    });
    s.terminal.Type("a");
    EXPECT_EQ(s.Run(Recipe1), 0) << "key " << logon_key;
    EXPECT_EQ(Rows(menu), ExpectedMenu()) << "key " << logon_key;
    EXPECT_LT(menu_at, 20000) << "key " << logon_key;
  }
}

// No CONFIG.MEM: the configuration menu runs first (F1 shows nothing there, the
// help code does not exist yet), then the start-up goes on with what it stored.
TEST(FirstStartTest, ConfigurationRunsFirstThenTheMenu) {
  Scenario s;
  s.CopyDataFiles();
  std::string before_f1, after_f1, menu;
  s.terminal.Type("x");
  s.terminal.Then([&] { before_f1 = s.terminal.Text(); });
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { after_f1 = s.terminal.Text(); });
  s.terminal.Type("AY");
  s.terminal.Then([&] { menu = s.terminal.Text(); });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_NE(before_f1.find("-- Confiquration Menu --"), std::string::npos);
  EXPECT_EQ(after_f1, before_f1);
  EXPECT_EQ(Rows(menu), ExpectedMenu());  // no error line: MCOLOR1 and MPATH were defined
  for (const char* name : {"CONFIG.MEM", "REC-NO.NTX", "REC-SORT.NTX"}) {
    EXPECT_TRUE(std::filesystem::exists(s.Path(name))) << name;
  }
}

TEST_F(ShellTest, ExitTaskClearsScreenRestoresDefaultColoursAndEndsWithZero) {
  std::filesystem::remove(s.Path("CONFIG.MEM"));
  WriteConfigStore(s, "GR+/B");
  s.terminal.Type("x");
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  // The screen is blanked in the default colours.
  for (const Cell& cell : s.rt->console().cells()) EXPECT_EQ(cell, (Cell{' ', 0x07}));
}

struct ColourCase {
  int video_mode;
  uint8_t menu_attribute;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << "video mode " << c.video_mode; }

class StartUpColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(StartUpColourTest, StoredColoursOnlyOnAColourDisplay) {
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s, "GR+/B");
  s.terminal.set_video_mode(GetParam().video_mode);
  uint8_t attribute = 0;
  s.terminal.Type("x");
  s.terminal.Then([&] { attribute = s.terminal.Attr(3, 10); });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_EQ(attribute, GetParam().menu_attribute);
}

INSTANTIATE_TEST_SUITE_P(Displays, StartUpColourTest,
                         ::testing::Values(ColourCase{3, 0x1E}, ColourCase{7, 0x07}));

TEST_F(ShellTest, StartUpRebuildsMissingAndStaleIndexes) {
  AddRecipes({{30, "Soups"}, {10, "Baking"}, {20, "Apples"}});
  std::ofstream(s.Path("REC-NO.NTX")) << "not an index";
  s.terminal.Type("x");
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);

  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  ASSERT_OK(area.Use("RECIPE"));
  struct Order {
    std::string index;
    std::string field;
    std::vector<std::string> values;
  };
  for (const Order& order :
       std::vector<Order>{{"REC-NO", "NUMBER", {"10", "20", "30"}},
                          {"REC-SORT", "CAT", {"Apples", "Baking", "Soups"}}}) {
    ASSERT_OK(area.SetIndex({order.index})) << order.index;
    std::vector<std::string> seen;
    ASSERT_OK(area.GoTop());
    while (!area.eof()) {
      const Value value = *area.Field(order.field);
      seen.push_back(value.is_numeric() ? std::to_string(static_cast<int>(value.number))
                                        : TrimRight(value.text));
      ASSERT_OK(area.Skip(1));
    }
    EXPECT_EQ(seen, order.values) << order.index;
  }
}

// Without RECIPE.DBF the start-up makes no check of its own: each failing step
// asks the error question over the processing box, and after I the menu follows.
TEST_F(ShellTest, MissingTableIsReportedOverTheProcessingBox) {
  std::filesystem::remove(s.Path("RECIPE.DBF"));
  std::vector<std::string> questions;
  std::string menu;
  s.terminal.Type("x");
  for (int step = 0; step < 3; ++step) {  // USE and the two INDEX ON
    s.terminal.Then([&] { questions.push_back(s.terminal.Text()); });
    s.terminal.Type("I");
  }
  s.terminal.Then([&] { menu = s.terminal.Text(); });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  ASSERT_EQ(questions.size(), 3u);
  const std::vector<std::string> first = Rows(questions[0]);
  EXPECT_NE(first[0].find("  DOS error "), std::string::npos) << first[0];
  EXPECT_EQ(first[0].substr(60, 14), "QUIT? (Q/A/I) ");
  EXPECT_EQ(first[10], RowWith({{1, "\xC9" + std::string(76, '\xCD') + "\xBB"}}));
  EXPECT_EQ(first[11], RowWith({{1, kV}, {5, " Now Processing ...........  "}, {78, kV}}));
  EXPECT_EQ(first[12], RowWith({{1, "\xC8" + std::string(76, '\xCD') + "\xBC"}}));
  EXPECT_EQ(Rows(menu), ExpectedMenu());
}

TEST_F(ShellTest, StoredPathIsSearchedForTheTable) {
  std::filesystem::create_directory(s.Path("recipes"));
  std::filesystem::rename(s.Path("RECIPE.DBF"), s.Path("recipes/RECIPE.DBF"));
  std::filesystem::remove(s.Path("CONFIG.MEM"));
  WriteConfigStore(s, "W/N", s.Path("recipes"));
  std::string menu_row0;
  s.terminal.Type("x");
  s.terminal.Then([&] { menu_row0 = s.terminal.Row(0); });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_EQ(menu_row0, std::string(80, ' '));  // no error line
  EXPECT_TRUE(std::filesystem::exists(s.Path("REC-NO.NTX")));
}

// Copies of the table and an index that a kill during PACK and INDEX ON left,
// here and in the stored path, go at start-up; other files stay.
TEST_F(ShellTest, StartUpRemovesLeftoverReplacements) {
  std::filesystem::create_directory(s.Path("recipes"));
  std::filesystem::remove(s.Path("CONFIG.MEM"));
  WriteConfigStore(s, "W/N", s.Path("recipes"));
  for (const char* f :
       {".quillaby-RECIPE.DBF.x1Y2z3", ".quillaby-REC-NO.NTX.AbCdEf",
        "recipes/.quillaby-RECIPE.DBF.000aaa", "RECIPE.DBF.backup", "recipes/RECIPE.DBF.x1Y2z3"}) {
    std::ofstream(s.Path(f)) << "left";
  }
  s.terminal.Type("x");
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_FALSE(std::filesystem::exists(s.Path(".quillaby-RECIPE.DBF.x1Y2z3")));
  EXPECT_FALSE(std::filesystem::exists(s.Path(".quillaby-REC-NO.NTX.AbCdEf")));
  EXPECT_FALSE(std::filesystem::exists(s.Path("recipes/.quillaby-RECIPE.DBF.000aaa")));
  // The user's copies, and what earlier versions may have left, stay.
  EXPECT_EQ(ReadFileBytes(s.Path("RECIPE.DBF.backup")), "left");
  EXPECT_EQ(ReadFileBytes(s.Path("recipes/RECIPE.DBF.x1Y2z3")), "left");
  EXPECT_TRUE(std::filesystem::exists(s.Path("RECIPE.DBF")));
}

// Each task code and what it shows; the keys `leave` go back to the menu,
// which is then drawn again with no table left open.
struct DispatchCase {
  std::string code;
  int row;
  std::string shown;  // the row as the task shows it (a prefix)
  std::string leave = "\x1B";
};

void PrintTo(const DispatchCase& c, std::ostream* out) { *out << "code " << c.code; }

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, TaskCodeRunsItsProcedureAndMenuComesBack) {
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s, "W/N");
  std::string task_row, menu_after;
  bool table_open_at_menu = true;
  s.terminal.Type("x");
  s.terminal.Type(GetParam().code);
  s.terminal.Then([&] { task_row = s.terminal.Row(GetParam().row); });
  s.terminal.Type(GetParam().leave);
  s.terminal.Then([&] {
    menu_after = s.terminal.Text();
    table_open_at_menu = s.rt->area().is_open();
  });
  s.terminal.Type("A");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_EQ(task_row.substr(0, GetParam().shown.size()), GetParam().shown);
  EXPECT_FALSE(table_open_at_menu);
  const std::vector<std::string> expected = ExpectedMenu();
  const std::vector<std::string> rows = Rows(menu_after);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(rows[row], expected[row]) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DispatchTest,
    ::testing::Values(
        // Task 1 runs without delimiters: the number field shows at column 36 itself.
        DispatchCase{
            "1", 15,
            RowWith({{2, kV}, {5, " Enter Recipe no. (0 to quit) "}, {36, "   1"}}).substr(0, 40)},
        // Task 2 with delimiters, task 3 without.
        DispatchCase{"2", 10,
                     " " + kV +
                         "Start Recipe No."
                         "  =  "
                         ":         0:"},
        DispatchCase{"3", 10,
                     " " + kV +
                         "Start Recipe No."
                         "  =  "
                         "         0 "},
        DispatchCase{"b", 2, " " + kV + " Select  records for DELETIONS"},
        DispatchCase{"B", 2, " " + kV + " Select  records for DELETIONS"},
        DispatchCase{"p", 2, std::string(20, ' ') + " List of Codes "},
        DispatchCase{"P", 2, std::string(20, ' ') + " List of Codes "},
        // The printer readiness wait, left with "a".
        DispatchCase{"5", 10, "  " + kV + "  Ready the Printer and press any key to continue,",
                     "a"},
        // The configuration menu, left through its status log.
        DispatchCase{"C", 3, " " + kV + "   -- Confiquration Menu --", "AY"}));

// Search and edit from the menu: task 3 selects by main category, shows the
// matches in category order without delimiters, writes an edit into the
// record, and comes back to the menu with every table closed.
TEST_F(ShellTest, SearchAndEditFromTheMenu) {
  AddRecipes({{20, "Baking bread"}, {10, "Soups"}, {30, "Baking"}});
  std::string condit, choice, first, second, menu_after;
  bool table_open_at_menu = true;
  s.terminal.Type("x");
  s.terminal.Type("3");
  for (int field = 0; field < 3; ++field) s.terminal.Press(key::kDown);  // to Main Catergory
  s.terminal.Type("baking");
  s.terminal.Press(key::kPgDn);
  s.terminal.Then([&] {
    condit = s.rt->Text("CONDIT");
    choice = s.rt->Text("CHOICE");
    first = s.terminal.Row(3);
  });
  for (int field = 0; field < 3; ++field) s.terminal.Press(key::kEnter);  // to SUB_CAT
  s.terminal.Type("Sponge");
  s.terminal.Press(key::kPgDn);
  s.terminal.Then([&] { second = s.terminal.Row(3); });
  s.terminal.Press(key::kPgDn);  // past the last match: the task ends
  s.terminal.Then([&] {
    menu_after = s.terminal.Text();
    table_open_at_menu = s.rt->area().is_open();
  });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);

  EXPECT_EQ(condit, " UPPER(CAT)  = UPPER(TRIM(MEM_CAT))");
  EXPECT_EQ(choice, "3");
  EXPECT_EQ(first, RowWith({{1, "Recipe No. "}, {13, "  30"}, {25, "Code "}}));
  EXPECT_EQ(second, RowWith({{1, "Recipe No. "}, {13, "  20"}, {25, "Code "}}));
  EXPECT_EQ(Rows(menu_after), ExpectedMenu());
  EXPECT_FALSE(table_open_at_menu);

  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  ASSERT_OK(area.Use("RECIPE"));
  std::vector<std::string> sub_categories;
  while (!area.eof()) {
    sub_categories.push_back(TrimRight(area.Field("SUB_CAT")->text));
    ASSERT_OK(area.Skip(1));
  }
  EXPECT_EQ(sub_categories, (std::vector<std::string>{"", "", "Sponge"}));
}

TEST_F(ShellTest, FourEscAndUnknownCodesDoNothing) {
  std::vector<std::string> menus;
  s.terminal.Type("x");
  for (int code : {int{'4'}, key::kEsc, int{'z'}, key::kEnter}) {
    s.terminal.Press(code);
    s.terminal.Then([&] { menus.push_back(s.terminal.Text()); });
  }
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  const std::vector<std::string> expected = ExpectedMenu();
  ASSERT_EQ(menus.size(), 4u);
  for (const std::string& menu : menus) EXPECT_EQ(Rows(menu), expected);
}

TEST_F(ShellTest, ConfigurationTaskReadsTheStoreAgain) {
  bool marker_before = false, marker_after = true;
  std::string help_code_after, menu_after;
  s.terminal.Type("x");
  s.terminal.Then([&] {
    s.rt->vars().DeclarePublic("MARKER");  // not in the store
    marker_before = s.rt->vars().Exists("MARKER");
  });
  s.terminal.Type("c");
  s.terminal.Type("AY");  // leaves the configuration menu through its status log
  s.terminal.Then([&] {
    marker_after = s.rt->vars().Exists("MARKER");
    help_code_after = s.rt->Text("HELP_CODE");
    menu_after = s.terminal.Text();
  });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_TRUE(marker_before);
  EXPECT_FALSE(marker_after);  // every variable was released by the read
  EXPECT_EQ(help_code_after, "01");
  EXPECT_EQ(Rows(menu_after), ExpectedMenu());
}

TEST_F(ShellTest, HelpCodeIsSetAndChoiceVisibleToTheTask) {
  // CHOICE belongs to RECIPE and is seen by the task it calls; HELP_CODE is public.
  std::string choice_in_task, help_code;
  s.terminal.Type("x");
  s.terminal.Type("2");
  s.terminal.Then([&] {
    choice_in_task = s.rt->Text("CHOICE");
    help_code = s.rt->Text("HELP_CODE");
  });
  s.terminal.Press(key::kEsc);
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_EQ(choice_in_task, "2");
  EXPECT_EQ(help_code, "01");
}

}  // namespace
}  // namespace quillaby
