// Printing scenarios: the readiness wait, the print menu, the two recipe
// printouts byte for byte, the index listing and the report-form facility.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config/printer_codes.h"
#include "app/printing/print_menu.h"
#include "app/printing/report_form.h"
#include "app/screens/selection_dialog.h"
#include "platform/keys.h"
#include "services/tables/frm_file.h"
#include "services/tables/work_area.h"
#include "tests/lib/recipe_printouts.h"
#include "tests/lib/scenario.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kNotReady = 0x10;  // busy

// TOSHIBA's strings.
const std::string kReset = Bytes({27, 26, 73});
const std::string kLpi8 = Bytes({27, 76, 48, 54});
const std::string kLpi6 = Bytes({27, 76, 48, 56});
const std::string kCpi16 = Bytes({27, 91});
const std::string kCpi16Res = Bytes({27, 93});
const std::string kCpi12 = Bytes({27, 69, 49, 48});

std::string Block(const std::vector<std::string>& lines, int margin) {
  std::string out;
  for (const std::string& line : lines) out += "\r\n" + std::string(margin, ' ') + line;
  return out;
}

// The stream of a printout: set-up, the blocks with their page bytes, closing, form feed.
std::string Expected(const std::vector<PrintedRecipe>& recipes, bool card) {
  std::string out = kReset + kLpi8 + (card ? kCpi16 : kCpi12);
  for (size_t i = 0; i < recipes.size(); ++i) {
    out += Block(card ? CardLines(recipes[i]) : TwelveCpiLines(recipes[i]), card ? 10 : 7);
    out += (i % 3 == 2) ? "\x0C\x0D" : "\x0A\x0D";
  }
  return out + (card ? kReset : kLpi6) + kCpi16Res + "\x0C";
}

// Task 5 from the readiness wait through the print menu's `choice` and the
// select-all criteria to the end of the printout.
void ScriptPrintout(Scenario& s, char choice) {
  s.terminal.Type("x");
  s.terminal.Type(std::string(1, choice));
  s.terminal.Press(key::kPgDn);  // no criteria: every recipe
  s.terminal.Type(" ");          // "Align Paper in printer to the top"
}

void UseToshiba(Runtime& rt) { FillPrinterCodes(rt, PrinterCodeSetFor(2)); }

TEST(Printout, ByteStreams) {
  struct Case {
    const char* what;
    char choice;
    int recipes;
  };
  const Case cases[] = {
      {"one card", '1', 1},
      {"four cards", '1', 4},
      {"one 12-CPI block", '2', 1},
      {"four 12-CPI blocks", '2', 4},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.CopyDataFiles();
    std::vector<PrintedRecipe> recipes;
    for (int i = 0; i < c.recipes; ++i) recipes.push_back(Sample(10 + i, "MEAT DISHES"));
    WriteRecipes(s, recipes);
    ScriptPrintout(s, c.choice);
    ASSERT_EQ(s.Run([](Runtime& rt) {
      UseToshiba(rt);
      Printer(rt);
    }),
              -1)
        << c.what;
    EXPECT_EQ(s.printer.bytes(), Expected(recipes, c.choice == '1')) << c.what;
    // Left as the printouts leave it: console on, printer off, margin 0.
    Console& con = s.rt->console();
    EXPECT_TRUE(con.console_on()) << c.what;
    EXPECT_FALSE(con.print_on()) << c.what;
    const size_t printed = s.printer.bytes().size();
    con.SetPrint(true);
    con.QOut("next");  // the next printed line starts at the paper's edge
    EXPECT_EQ(s.printer.bytes().substr(printed), "\r\nnext") << c.what;
  }
}

TEST(Printout, CardLinesAreEightyWideWithTheFrameLast) {
  for (const std::string& line : CardLines(Sample(1, "X"))) {
    if (line[0] == '=') {
      EXPECT_EQ(line, std::string(79, '='));
    } else {
      EXPECT_EQ(line.size(), 80u) << line;
      EXPECT_EQ(line.back(), '|') << line;
    }
  }
}

TEST(Printout, AllBlankRecipePrintsItsWholeBlock) {
  Scenario s;
  s.CopyDataFiles();
  WriteRecipes(s, {PrintedRecipe()}, /*blank=*/true);
  ScriptPrintout(s, '1');
  s.Run([](Runtime& rt) {
    UseToshiba(rt);
    Printer(rt);
  });
  PrintedRecipe blank;  // NUMBER reads 0 in a blank record
  EXPECT_EQ(s.printer.bytes(), Expected({blank}, true));
}

TEST(Printout, EmptySelectionSendsOnlyTheClosingFormFeed) {
  for (char choice : {'1', '2'}) {
    Scenario s;
    s.CopyDataFiles();
    WriteRecipes(s, {Sample(10, "MEAT")});
    std::string message;
    s.terminal.Type("x");
    s.terminal.Type(std::string(1, choice));
    s.terminal.Type("9999");  // a start number no recipe has
    s.terminal.Press(key::kPgDn);
    s.terminal.Then([&] { message = s.Row(11); });
    s.terminal.Type(" ");
    ASSERT_EQ(s.Run([](Runtime& rt) {
      UseToshiba(rt);
      Printer(rt);
    }),
              -1);
    EXPECT_NE(message.find("The Selected Record's Cannot be found"), std::string::npos);
    EXPECT_EQ(s.printer.bytes(), "\x0C") << choice;
  }
}

TEST(Printout, CancelledSelectionReturnsToTheMainMenu) {
  Scenario s;
  s.CopyDataFiles();
  WriteRecipes(s, {Sample(10, "MEAT")});
  s.terminal.Type("x1");
  s.terminal.Press(key::kEsc);
  EXPECT_EQ(s.Run([](Runtime& rt) {
    UseToshiba(rt);
    Printer(rt);
  }),
            -1);
  EXPECT_EQ(s.printer.bytes(), "");
}

// The stored OKIDATA CPI16RES is a lone escape; it goes out as byte 30 so the
// form feed after it still ejects the page.
TEST(Printout, OkidataLoneEscapeGoesOutAsItsTenCpiCode) {
  Scenario s;
  s.CopyDataFiles();
  const std::vector<PrintedRecipe> recipes = {Sample(10, "MEAT")};
  WriteRecipes(s, recipes);
  ScriptPrintout(s, '1');
  s.Run([](Runtime& rt) {
    FillPrinterCodes(rt, PrinterCodeSetFor(3));
    Printer(rt);
  });
  EXPECT_EQ(s.rt->Text("CPI16RES"), "\x1B");  // the stored set keeps its byte
  const std::string& bytes = s.printer.bytes();
  EXPECT_EQ(bytes.substr(0, 5), Bytes({27, 24, 27, 56, 29}));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), Bytes({27, 24, 30, 12}));
}

// A printer that fails mid-printout is reported, never passed over as printed.
TEST(Printout, PrinterWriteFailureShowsTheErrorQuestion) {
  Scenario s;
  s.CopyDataFiles();
  WriteRecipes(s, {Sample(10, "MEAT")});
  s.terminal.Type("x1");
  s.terminal.Press(key::kPgDn);
  s.terminal.Then([&] { s.printer.set_write_error(EIO); });  // at the paper alignment
  s.terminal.Type(" ");
  std::string error_row;
  s.terminal.Then([&] { error_row = s.Row(0); });
  s.terminal.Type("Q");
  EXPECT_EQ(s.Run([](Runtime& rt) {
    UseToshiba(rt);
    Printer(rt);
  }),
            0);
  EXPECT_NE(error_row.find("  DOS error 29 "), std::string::npos) << error_row;
  EXPECT_NE(error_row.find("QUIT? (Q/A/I)"), std::string::npos) << error_row;
}

TEST(ReadinessWait, KeysAndPrinterStatus) {
  struct Case {
    const char* what;
    uint8_t status;
    std::string keys;  // before the printer comes ready, if it was not
    bool menu;
  };
  const Case cases[] = {
      {"A aborts a ready printer", 0x90, "A", false},
      {"a aborts a printer that is not ready", kNotReady, "a", false},
      {"keys are ignored until the printer is ready", kNotReady, "xy", true},
      {"F1 is an ordinary key", 0x90, "", true},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.CopyDataFiles();
    s.printer.set_status(c.status);
    std::string waiting, menu_row;
    s.terminal.Type(c.keys);
    if (c.menu) {
      s.terminal.Then([&] {
        waiting = s.Row(10);
        s.printer.set_status(0x90);
      });
      s.terminal.Press(c.keys.empty() ? key::kF1 : 'z');
      s.terminal.Then([&] { menu_row = s.Row(2); });
      s.terminal.Type("7");
    }
    ASSERT_EQ(s.Run([](Runtime& rt) { Printer(rt); }), -1) << c.what;
    if (c.menu) {
      EXPECT_EQ(waiting.substr(5, 48), "Ready the Printer and press any key to continue,")
          << c.what;
      EXPECT_EQ(menu_row.substr(10, 43), "********* REPORT PRINTING MENU ************") << c.what;
    }
    EXPECT_TRUE(s.terminal.script_empty()) << c.what;
    EXPECT_EQ(s.Row(10), std::string(80, ' ')) << c.what;  // cleared on the way out
  }
}

TEST(PrintMenu, ScreenAndAnswers) {
  Scenario s;
  s.CopyDataFiles();
  WriteRecipes(s, {Sample(10, "MEAT")});
  std::vector<std::string> first, redrawn;
  s.terminal.Type("x");
  s.terminal.Then([&] {
    for (int row : {2, 4, 8, 10, 12, 14, 21}) first.push_back(s.Row(row));
  });
  s.terminal.Type("9");  // not an answer: drawn again
  s.terminal.Then([&] {
    for (int row : {2, 4, 8, 10, 12, 14, 21}) redrawn.push_back(s.Row(row));
  });
  s.terminal.Type("7");
  ASSERT_EQ(s.Run([](Runtime& rt) {
    UseToshiba(rt);
    Printer(rt);
  }),
            -1);
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(first[0].substr(10, 43), "********* REPORT PRINTING MENU ************");
  EXPECT_EQ(first[1].substr(10, 48), "The Current Printer Selection is The : [TOSHIBA]");
  EXPECT_EQ(first[2].substr(10, 39), "   1> RECIPE PRINTING 16 CPI CARD SIZE ");
  EXPECT_EQ(first[3].substr(10, 29), "   2> RECIPE PRINTING 12 CPI ");
  EXPECT_EQ(first[4].substr(10, 28), "   3> PRINT INDEX IF RECIPES");
  EXPECT_EQ(first[5].substr(10, 26), "   7> RETURN TO MAIN MENU ");
  EXPECT_EQ(first[6].substr(10, 25), " TYPE YOUR SELECTION --  ");
  EXPECT_EQ(redrawn, first);
  EXPECT_EQ(s.printer.bytes(), "");
}

// A whole screen as the printing procedures should leave it: double frames,
// single rules and texts at their rows and columns on a blank screen.
class Drawing {
 public:
  Drawing& Frame(int top, int left, int bottom, int right) {
    for (int col = left; col <= right; ++col) rows_[top][col] = rows_[bottom][col] = '\xCD';
    for (int row = top; row <= bottom; ++row) rows_[row][left] = rows_[row][right] = '\xBA';
    rows_[top][left] = '\xC9';
    rows_[top][right] = '\xBB';
    rows_[bottom][right] = '\xBC';
    rows_[bottom][left] = '\xC8';
    return *this;
  }
  Drawing& Rule(int row, int left, int right) {
    for (int col = left; col <= right; ++col) rows_[row][col] = '\xC4';
    return *this;
  }
  Drawing& Text(int row, int col, const std::string& text) {
    rows_[row].replace(col, text.size(), text);
    return *this;
  }
  const std::vector<std::string>& rows() const { return rows_; }

 private:
  std::vector<std::string> rows_ = std::vector<std::string>(25, std::string(80, ' '));
};

Drawing PaperAlignment() {
  return Drawing().Frame(9, 2, 12, 78).Text(10, 5, "Align Paper in printer to the top");
}

Drawing PrintingRecipes() {
  return Drawing()
      .Frame(11, 1, 14, 78)
      .Text(12, 12, " Please Wait Printing Recipe's ............ ");
}

// Every screen of task 5 that waits for a key or stays up when the task
// ends, compared cell by cell. `keys` lead to the screen; `rest` finishes the
// task (none when the screen is the one left at the end). The listing's
// printing screen is seen while the error question about a missing form is up.
TEST(PrintingScreens, FramesAndTextsInPlace) {
  struct Case {
    const char* what;
    std::string keys;
    std::string rest;
    Drawing screen;
    bool without_form = false;
  };
  const Case cases[] = {
      {"readiness wait", "", "a",
       Drawing()
           .Frame(8, 2, 16, 78)
           .Text(10, 5, "Ready the Printer and press any key to continue,")
           .Text(11, 5, "or press <A> to abort ...")},
      {"print menu", "x", "7",
       Drawing()
           .Frame(1, 1, 23, 79)
           .Rule(3, 2, 78)
           .Text(2, 10, "********* REPORT PRINTING MENU ************")
           .Text(4, 10, "The Current Printer Selection is The : [TOSHIBA]")
           .Rule(5, 2, 78)
           .Text(8, 10, "   1> RECIPE PRINTING 16 CPI CARD SIZE ")
           .Text(10, 10, "   2> RECIPE PRINTING 12 CPI ")
           .Text(12, 10, "   3> PRINT INDEX IF RECIPES")
           .Text(14, 10, "   7> RETURN TO MAIN MENU ")
           .Rule(20, 2, 78)
           .Text(21, 10, " TYPE YOUR SELECTION --  ")
           .Text(21, 36, ": :")},
      {"index listing alignment", "x3", " 7",
       Drawing()
           .Frame(9, 1, 12, 78)
           .Text(10, 5, "Make sure that the printer is turned on ")
           .Text(11, 6, "Make sure that the Printer is Aligned ")},
      {"index listing printing", "x3 ", "I7",
       Drawing().Frame(11, 1, 13, 78).Text(12, 15, "Printing Report ........ "), true},
      {"card paper alignment", "x1\x03", " ", PaperAlignment()},
      {"12-CPI paper alignment", "x2\x03", " ", PaperAlignment()},
      {"card printing", "x1\x03 ", "", PrintingRecipes()},
      {"12-CPI printing", "x2\x03 ", "", PrintingRecipes()},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.CopyDataFiles();
    WriteRecipes(s, {Sample(10, "MEAT")});
    if (c.without_form) fs::remove(s.Path("RECIPE.FRM"));
    std::vector<std::string> seen;
    s.terminal.Type(c.keys);
    if (!c.rest.empty()) {
      s.terminal.Then([&] {
        for (int row = 0; row < 25; ++row) seen.push_back(s.Row(row));
      });
      s.terminal.Type(c.rest);
    }
    ASSERT_EQ(s.Run([](Runtime& rt) {
      UseToshiba(rt);
      rt.console().SetDelimiters(true);  // as the main menu leaves them for task 5
      Printer(rt);
    }),
              -1)
        << c.what;
    if (c.rest.empty()) {
      for (int row = 0; row < 25; ++row) seen.push_back(s.Row(row));
    }
    ASSERT_EQ(seen.size(), 25u) << c.what;
    // Row 0 holds the error question in the listing's case.
    for (int row = c.without_form ? 1 : 0; row < 25; ++row) {
      EXPECT_EQ(seen[row], c.screen.rows()[row]) << c.what << ", row " << row;
    }
    EXPECT_TRUE(s.terminal.script_empty()) << c.what;
  }
}

// Choice 3: every recipe in main-category order through RECIPE.FRM, then the
// menu again; a selection made before, still installed on the open table,
// does not limit it.
TEST(IndexListing, PrintsEveryRecipeInCategoryOrderAndReturnsToTheMenu) {
  for (bool earlier_selection : {false, true}) {
    Scenario s;
    s.CopyDataFiles();
    const std::vector<PrintedRecipe> recipes = {
        Sample(3, "SOUPS"), Sample(1, "MEAT DISHES AND OTHER ROASTS"), Sample(2, "DESERTS")};
    WriteRecipes(s, recipes);
    if (earlier_selection) {
      for (int field = 0; field < 3; ++field) s.terminal.Press(key::kDown);
      s.terminal.Type("SOUPS");
      s.terminal.Press(key::kPgDn);
    }
    std::string menu_after;
    s.terminal.Type("x3");
    s.terminal.Type(" ");  // "Make sure that the Printer is Aligned "
    s.terminal.Then([&] { menu_after = s.Row(2); });
    s.terminal.Type("7");
    ASSERT_EQ(s.Run([&](Runtime& rt) {
      UseToshiba(rt);
      if (earlier_selection) {
        rt.Check(rt.area().Use("RECIPE"));
        rt.Check(rt.area().SetIndex({"REC-SORT", "REC-NO"}));
        ASSERT_EQ(SelectRecords(rt, SelectionUse::kReview), SelectionOutcome::kSelected);
        Value number;
        ASSERT_TRUE(rt.Evaluate("NUMBER", &number));
        ASSERT_EQ(number.number, 3);  // the soup alone passes the filter
      }
      Printer(rt);
    }),
              -1)
        << earlier_selection;
    std::string expected = kReset + kCpi12;
    expected += "\r\nPage No.    1\r\n06/14/88\r\n";
    expected += "\r\n" + std::string(42, ' ') + "RECIPE INDEX\r\n";
    expected += "\r\n" + Fit(" No.", 4) + " Code " + Fit("Main Category", 30) + " " +
                Fit("Recipe Name", 40) + "\r\n";
    for (int i : {2, 1, 0}) expected += "\r\n" + IndexLine(recipes[i]);
    expected += "\x0C" + kReset;
    EXPECT_EQ(s.printer.bytes(), expected) << earlier_selection;
    EXPECT_EQ(menu_after.substr(10, 43), "********* REPORT PRINTING MENU ************")
        << earlier_selection;
  }
}

// The facility on forms of other shapes: pages of a few lines, double
// spacing, totals, a plain form with its eject flags.
TEST(ReportForm, PagesTotalsAndFlags) {
  Scenario s;
  s.CopyDataFiles();
  WriteRecipes(s, {Sample(5, "A"), Sample(7, "B"), Sample(9, "C")});
  FrmForm form;
  form.page_heading = "NUMBERS;by cat";
  form.page_width = 20;
  form.left_margin = 2;
  form.right_margin = 2;
  form.lines_per_page = 10;
  form.double_space = true;
  form.flags = kFrmPlain | kFrmEjectBefore | kFrmEjectAfter;
  form.columns = {{6, true, 1, "NUMBER * 2", "Twice;No."}, {3, false, 0, "CAT", "Cat"}};
  ASSERT_OK(WriteFrmFile(TestFiles(), s.Path("NUMBERS.FRM"), form));
  Status status;
  s.Run([&](Runtime& rt) {
    rt.Check(rt.area().Use("RECIPE"));
    rt.Check(rt.area().SetIndex({"REC-SORT"}));
    status = PrintReportForm(rt, "NUMBERS");
  });
  ASSERT_OK(status);
  // Six head lines (centred within 16 after the 2-blank margin), then two
  // lines per record: two records fill a page of ten; the totals fit under the third.
  const std::string head =
      "\r\n      NUMBERS\r\n       by cat\r\n"
      "\r\n   Twice Cat\r\n     No.    \r\n";
  const std::string expected = "\x0C" + head + "\r\n    10.0 A  \r\n" + "\r\n    14.0 B  \r\n" +
                               "\x0C" + head + "\r\n    18.0 C  \r\n" +
                               "\r\n  *** Total ***\r\n    42.0    " + "\x0C";
  EXPECT_EQ(s.printer.bytes(), expected);
  EXPECT_TRUE(s.rt->console().console_on());
  EXPECT_FALSE(s.rt->console().print_on());
}

// A summary form prints its head and the totals, no line per record.
TEST(ReportForm, SummaryPrintsTheTotalsAlone) {
  Scenario s;
  s.CopyDataFiles();
  WriteRecipes(s, {Sample(5, "A"), Sample(7, "B"), Sample(9, "C")});
  FrmForm form;
  form.left_margin = 0;
  form.summary = true;
  form.flags = kFrmPlain;
  form.columns = {{6, true, 0, "NUMBER", "No."}, {3, false, 0, "CAT", "Cat"}};
  ASSERT_OK(WriteFrmFile(TestFiles(), s.Path("SUMS.FRM"), form));
  Status status;
  s.Run([&](Runtime& rt) {
    rt.Check(rt.area().Use("RECIPE"));
    status = PrintReportForm(rt, "SUMS");
  });
  ASSERT_OK(status);
  EXPECT_EQ(s.printer.bytes(), "\r\n   No. Cat\r\n\r\n*** Total ***\r\n    21    ");
}

// Groups and sub-groups: a heading line where a value changes, the
// subtotals where it ends; a summary keeps those and drops the record lines.
TEST(ReportForm, GroupsHeadTheirRecordsAndCloseWithSubtotals) {
  PrintedRecipe pork = Sample(7, "A");
  pork.sub_cat = "PORK";
  struct Case {
    bool summary;
    bool eject_after_group;
    std::string expected;
  };
  const std::string head = "\r\n No.\r\n";
  const Case cases[] = {
      {false, false,
       head + "\r\n** Cat A\r\n* Sub BEEF\r\n   5\r\n* Subsubtotal *\r\n   5" +
           "\r\n* Sub PORK\r\n   7\r\n* Subsubtotal *\r\n   7\r\n** Subtotal **\r\n  12" +
           "\r\n** Cat B\r\n* Sub BEEF\r\n   9\r\n* Subsubtotal *\r\n   9" +
           "\r\n** Subtotal **\r\n   9\r\n*** Total ***\r\n  21"},
      {true, true,
       head + "\r\n** Cat A\r\n* Sub BEEF\r\n* Subsubtotal *\r\n   5" +
           "\r\n* Sub PORK\r\n* Subsubtotal *\r\n   7\r\n** Subtotal **\r\n  12" + "\x0C" + head +
           "\r\n** Cat B\r\n* Sub BEEF\r\n* Subsubtotal *\r\n   9" +
           "\r\n** Subtotal **\r\n   9\r\n*** Total ***\r\n  21"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.CopyDataFiles();
    WriteRecipes(s, {Sample(5, "A"), Sample(9, "B"), pork});
    FrmForm form;
    form.left_margin = 0;
    form.flags = kFrmPlain;
    form.group = "CAT";
    form.group_heading = "Cat";
    form.subgroup = "SUB_CAT";
    form.subgroup_heading = "Sub";
    form.summary = c.summary;
    form.eject_after_group = c.eject_after_group;
    form.columns = {{4, true, 0, "NUMBER", "No."}};
    ASSERT_OK(WriteFrmFile(TestFiles(), s.Path("GROUPS.FRM"), form));
    Status status;
    s.Run([&](Runtime& rt) {
      rt.Check(rt.area().Use("RECIPE"));
      rt.Check(rt.area().SetIndex({"REC-SORT"}));
      status = PrintReportForm(rt, "GROUPS");
    });
    ASSERT_OK(status);
    EXPECT_EQ(s.printer.bytes(), c.expected) << "summary " << c.summary;
  }
}

TEST(ReportForm, FailuresAreReportedOnTheErrorLine) {
  struct Case {
    const char* what;
    std::function<void(Scenario&)> prepare;
    const char* message;
  };
  const Case cases[] = {
      {"missing form", [](Scenario& s) { fs::remove(s.Path("RECIPE.FRM")); },
       "  DOS error 2 RECIPE.FRM"},
      {"damaged form", [](Scenario& s) { fs::resize_file(s.Path("RECIPE.FRM"), 1000); },
       "  DOS error 13 RECIPE.FRM"},
      {"unknown function",
       [](Scenario& s) {
         FrmForm form;
         form.columns = {{10, false, 0, "NOSUCH(NAME)", "Name"}};
         ASSERT_OK(WriteFrmFile(TestFiles(), s.Path("RECIPE.FRM"), form));
       },
       "  Undefined NOSUCH"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.CopyDataFiles();
    WriteRecipes(s, {Sample(1, "A")});
    c.prepare(s);
    std::string error_row;
    s.terminal.Type("x3 ");
    s.terminal.Then([&] { error_row = s.Row(0); });
    s.terminal.Type("I");  // ignore: the listing is abandoned, the menu comes back
    s.terminal.Type("7");
    ASSERT_EQ(s.Run([](Runtime& rt) {
      UseToshiba(rt);
      Printer(rt);
    }),
              -1)
        << c.what;
    EXPECT_NE(error_row.find(c.message), std::string::npos) << c.what << ": " << error_row;
    EXPECT_NE(error_row.find("QUIT? (Q/A/I)"), std::string::npos) << c.what;
    // The closing steps still run: form feed and reset after the set-up.
    EXPECT_EQ(s.printer.bytes(), kReset + kCpi12 + "\x0C" + kReset) << c.what;
  }
}

}  // namespace
}  // namespace quillaby
