// The F1 help pages and the list of codes.
#include "app/shell/help.h"

#include <string>
#include <utility>
#include <vector>

#include "app/shell/list_of_codes.h"
#include "app/shell/main_menu.h"
#include "gtest/gtest.h"
#include "platform/keys.h"
#include "tests/lib/config_store.h"
#include "tests/lib/scenario.h"

namespace quillaby {
namespace {

// A 25-row screen holding `lines` (row, text from column 0) over blanks.
std::string ScreenWith(const std::vector<std::pair<int, std::string>>& lines) {
  // Each text overwrites as many blanks as it has characters, so a row stays 80 wide as long as
  // the text fits in it. A row given twice keeps whatever the shorter second text does not cover.
  std::vector<std::string> rows(25, std::string(80, ' '));
  for (const auto& [row, text] : lines) rows[row].replace(0, text.size(), text);
  std::string screen;
  // Rows are joined by newlines with none after the last, which gives 25 * 80 + 24 = 2024
  // characters. The tests compare this whole string with the terminal's text, so trailing blanks
  // count too.
  for (int row = 0; row < 25; ++row) screen += rows[row] + (row < 24 ? "\n" : "");
  return screen;
}

const char kPrompt[] = "Press any key to continue...";
const std::vector<std::string> kHeading = {
    "         ERROR      ZORVIC DOS ERROR MESSAGE'S",
    "         NO.        DESCRIPTION ERROR MESSAGE'S",
    "         _____     ______________________________________________"};

// The heading takes three rows from first_row and the entries follow without a gap. With first_row
// 2 and 17 entries, the heading is on rows 2-4, the entries on 5-21 and the prompt on 24. The
// prompt row is passed in because its distance from the last entry differs from page to page.
std::vector<std::pair<int, std::string>> ErrorPage(int first_row,
                                                   const std::vector<std::string>& entries,
                                                   int prompt_row) {
  std::vector<std::pair<int, std::string>> lines;
  for (size_t i = 0; i < kHeading.size(); ++i) lines.push_back({first_row + i, kHeading[i]});
  for (size_t i = 0; i < entries.size(); ++i) {
    lines.push_back({first_row + 3 + static_cast<int>(i), entries[i]});
  }
  lines.push_back({prompt_row, kPrompt});
  return lines;
}

// Code and description as the table lays them out: the descriptions of codes
// 1-9 begin in column 19, 10-35 in column 20, the last five in column 21.
std::string Entry(const std::string& code, const std::string& description) {
  // The codes are compared as text, so the order of the tests matters: "9" sorts after "80" and
  // has to be caught by its length first. "36-79" sorts before "80" and needs a test of its own.
  // Code "7" is padded from 10 to 19 characters, "36-79" from 14 to 21.
  const int column = code.size() == 1 ? 19 : (code == "36-79" || code >= "80") ? 21 : 20;
  std::string line = std::string(9, ' ') + code;
  line.resize(column, ' ');
  return line + description;
}

std::vector<std::string> ExpectedPages() {
  const std::vector<std::pair<std::string, std::string>> codes = {
      {"1", "INVALID FUNCTION NUMBER"},
      {"2", "FILE NOT FOUND"},
      {"3", "PATH NOT FOUND"},
      {"4", "TOO MANY OPEN FILES(NO HANDLES LEFT)"},
      {"5", "ACCESS DENIED"},
      {"6", "INVALID HANDLE"},
      {"7", "MEMORY CONTROL BLOCK DESTROYED"},
      {"8", "INSUFFICIENT MEMORY"},
      {"9", "INVALID MEMORY BLOCK ADDRESS"},
      {"10", "INVALID ENVIROMENT"},
      {"11", "INVALID FORMAT"},
      {"12", "INVALID ACCESS CODE"},
      {"13", "INVALID DATA"},
      {"14", "RESERVED"},
      {"15", "INVALID DRIVE WAS SPECIFIED"},
      {"16", "ATTEMPT TO REMOVE THE CURRENT DIRECTORY"},
      {"17", "NOT SAME DEVICE"},
      {"18", "NO MORE FILES"},
      {"19", "ATTEMPT TO WRITE ON WRITE-PROTECTED DISKETTE"},
      {"20", "UNKNOWN UNIT"},
      {"21", "DRIVE NOT READY"},
      {"22", "UNKNOWN COMMAND"},
      {"23", "DATA ERROR (CRC)"},
      {"24", "BAD REQUEST STRUCTURE LENGTH"},
      {"25", "SEEK ERROR"},
      {"26", "UNKNOWN MEDIA TYPE"},
      {"27", "SECTOR NOT FOUND"},
      {"28", "PRINTER OUT OF PAPER"},
      {"29", "WRITE FAULT"},
      {"30", "READ FAULT"},
      {"31", "GENERAL FAILURE"},
      {"32", "SHARING VIOLATION"},
      {"33", "LOCK VIOLATION"},
      {"34", "INVALID DISK CHANGE"},
      {"35", "FCB UNAVAILABLE"},
      {"36-79", "RESERVED"},
      {"80", "FILE EXISTS"},
      {"81", "RESERVED"},
      {"82", "CANNOT MAKE"},
      {"83", "FAIL ON INT 24"}};
  std::vector<std::string> entries;
  for (const auto& [code, description] : codes) entries.push_back(Entry(code, description));
  // The 40 entries are split 17, 16 and 7 over the last three pages: codes 1-17, 18-33, and 34 to
  // 83 with "36-79" as a single entry. Adding or removing an entry shifts these offsets and the
  // prompt rows passed beside them.
  return {
      ScreenWith({{1, "       QUILLABY -- RECIPE FILE MANAGEMENT"},
                  {2, "       VERSION 1.01     SEPT. 29, 1986"},
                  {4, kPrompt}}),
      ScreenWith({{1, "   WHEN ALT. C IS PRESSED .OR. YOU GET  A ERROR MESSAGE YOU WILL"},
                  {2, "   SEE QUIT? (Q/A/I) IN THE UPPER LEFT CORNER OF THE SCREEN."},
                  {3, "   RECORD THE ERROR MESSAGE IF ANY. THEN TRY HITTING (I) FOR IGNORE AND"},
                  {4, "   IF THIS DOES NOT WORK HIT THE (Q) KEY TO QUIT AND CLOSE ALL FILES."},
                  {7, kPrompt}}),
      ScreenWith(ErrorPage(2, {entries.begin(), entries.begin() + 17}, 24)),
      ScreenWith(ErrorPage(1, {entries.begin() + 17, entries.begin() + 33}, 20)),
      ScreenWith(ErrorPage(1, {entries.begin() + 33, entries.end()}, 13)),
  };
}

// The runtime as the main menu leaves it: HELP registered for F1, HELP_CODE "01".
void ArmHelp(Runtime& rt, const char* help_code = "01") {
  rt.set_help_procedure(Help);
  // A null help_code leaves HELP_CODE undeclared, which is a different case from declaring it with
  // another value; NothingShownUnlessHelpCodeIsZeroOne tries both.
  if (help_code != nullptr) {
    rt.vars().DeclarePublic("HELP_CODE");
    rt.Assign("HELP_CODE", help_code);
  }
}

// The keys and the snapshots between them are queued first, and Run then starts the code that uses
// them up. F1 arrives with half of the field typed, so the test can tell whether the read resumes
// with its text, screen and cursor intact.
TEST(HelpTest, FivePagesExactlyThenTheInterruptedReadGoesOn) {
  Scenario s;
  std::vector<std::string> pages;
  std::string before, after;
  int after_row = 0, after_col = 0;
  s.terminal.Type("ME");
  s.terminal.Then([&] { before = s.terminal.Text(); });
  s.terminal.Press(key::kF1);
  for (int page = 0; page < 5; ++page) {
    // The snapshot comes before the key that ends the page, so the first one sees the page F1
    // opened, and the fifth key leaves help altogether.
    s.terminal.Then([&] { pages.push_back(s.terminal.Text()); });
    // F1 on a help page is an ordinary key: it ends the page, no nested help.
    s.terminal.Press(page == 2 ? key::kF1 : 'x');
  }
  s.terminal.Then([&] {
    after = s.terminal.Text();
    after_row = s.terminal.cursor_row();
    after_col = s.terminal.cursor_col();
  });
  s.terminal.Type("AT");
  s.terminal.Press(key::kEnter);
  s.Run([](Runtime& rt) {
    ProcedureScope scope(rt, "FORM");
    ArmHelp(rt);
    rt.Assign("MEM_CODE", "    ");
    rt.console().Say(5, 2, "Code");
    rt.console().Get(5, 23, "MEM_CODE");
    rt.console().Read();
    // "ME" was typed before help and "AT" after it, so MEAT proves that the keys given to the help
    // pages did not end up in the field.
    EXPECT_EQ(rt.Text("MEM_CODE"), "MEAT");
  });
  const std::vector<std::string> expected = ExpectedPages();
  // This has to stop the test on a wrong count, because the loop below indexes pages up to 4.
  ASSERT_EQ(pages.size(), 5u);
  for (int page = 0; page < 5; ++page) EXPECT_EQ(pages[page], expected[page]) << "page " << page;
  EXPECT_EQ(after, before);
  EXPECT_EQ(after_row, 5);
  // The field starts in column 23 and two letters were typed before F1, so the cursor belongs in
  // column 25 again.
  EXPECT_EQ(after_col, 25);
}

// ArmHelp is not called here: the help has to be set up by Recipe1 itself. The menu is recorded
// just before F1 and again after five keys have paged through help, and the two screens must be
// equal. The final "a" is for the menu.
TEST(HelpTest, F1OnTheMainMenuAndTheMenuComesBackUnchanged) {
  Scenario s;
  s.CopyDataFiles();
  WriteConfigStore(s);
  std::string menu, page1, after;
  int row = 0, col = 0;
  s.terminal.Type("x");
  s.terminal.Then([&] { menu = s.terminal.Text(); });
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { page1 = s.terminal.Text(); });
  for (int page = 0; page < 5; ++page) s.terminal.Type(" ");
  s.terminal.Then([&] {
    after = s.terminal.Text();
    row = s.terminal.cursor_row();
    col = s.terminal.cursor_col();
  });
  s.terminal.Type("a");
  EXPECT_EQ(s.Run(Recipe1), 0);
  EXPECT_EQ(page1, ExpectedPages()[0]);
  EXPECT_EQ(after, menu);
  EXPECT_EQ(row, 23);
  EXPECT_EQ(col, 53);
}

TEST(HelpTest, NothingShownUnlessHelpCodeIsZeroOne) {
  // The cast gives both list elements the type const char*; a bare nullptr beside a string literal
  // would leave the loop's list without a single type.
  for (const char* help_code : {static_cast<const char*>(nullptr), "02"}) {
    Scenario s;
    std::string during;
    s.terminal.Press(key::kF1);
    // Row 17 is where the list of codes has its prompt. The first help page has its prompt on row
    // 4 and nothing on row 17, so finding the prompt here after F1 means that the list is still
    // showing.
    s.terminal.Then([&] { during = s.terminal.Row(17); });
    s.terminal.Type("x");
    s.Run([&](Runtime& rt) {
      ArmHelp(rt, help_code);
      RecDes(rt);
    });
    EXPECT_EQ(during.substr(0, 28), "Press any key to continue...")
        << (help_code ? help_code : "absent");
  }
}

// The list is recorded before F1 and after the five help pages, and both must match the same
// expected screen. Only then does "q" answer the list's own wait.
TEST(ListOfCodesTest, ListExactlyAndF1DuringItsWaitComesBackToIt) {
  Scenario s;
  std::string list, page1, back;
  s.terminal.Then([&] { list = s.terminal.Text(); });
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { page1 = s.terminal.Row(1); });
  for (int page = 0; page < 5; ++page) s.terminal.Type(" ");
  s.terminal.Then([&] { back = s.terminal.Text(); });
  s.terminal.Type("q");
  EXPECT_EQ(s.Run([](Runtime& rt) {
    ArmHelp(rt);
    RecDes(rt);
  }),
            -1);
  // The title's 20 blanks and its own leading one put "List" in column 21. Rows 3 and 15 write a
  // blank over blanks, so they match rows left out of the table.
  const std::string expected = ScreenWith({{2, std::string(20, ' ') + " List of Codes "},
                                           {3, " "},
                                           {4, " MEAT=MEAT"},
                                           {5, " CASS= CASSEROLES"},
                                           {6, " DESE= DESERTS "},
                                           {7, " CAND= CANDY "},
                                           {8, " DRIN= DRINKS "},
                                           {9, " SALA= SALADS "},
                                           {10, " COOK= COOKIES "},
                                           {11, " PIE = PIES "},
                                           {12, " CAKE= CAKES "},
                                           {13, " APPI= APPETIZER"},
                                           {14, " MISC= ALL OTHERS "},
                                           {15, " "},
                                           {16, " Hit any key to Return to Main Menu "},
                                           {17, kPrompt}});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(page1.substr(0, 41), "       QUILLABY -- RECIPE FILE MANAGEMENT");
  EXPECT_EQ(back, expected);
  // The list clears the screen on return.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' '));
}

// As during a card printout: console off, printer on. The pages show on the
// screen and never reach the printer; both settings come back.
TEST(HelpTest, PagesShowOnScreenOnlyWhilePrintingAndTheSettingsComeBack) {
  Scenario s;
  std::string page1;
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { page1 = s.terminal.Row(2); });
  for (int page = 0; page < 5; ++page) s.terminal.Type(" ");
  // The five blanks are used up by the help pages, so Wait needs this further key to return.
  s.terminal.Type("k");
  s.Run([](Runtime& rt) {
    ArmHelp(rt);
    rt.console().SetConsole(false);
    rt.console().SetPrint(true);
    rt.console().Wait();
    // These checks run after Wait has returned and before the body ends, so they see the settings
    // as help left them.
    EXPECT_FALSE(rt.console().console_on());
    EXPECT_TRUE(rt.console().print_on());
  });
  EXPECT_EQ(page1.substr(0, 38), "       VERSION 1.01     SEPT. 29, 1986");
  // QUILLABY stands on row 1 of the first help page, so a page sent to the printer would leave it
  // in these bytes.
  EXPECT_EQ(s.printer.bytes().find("QUILLABY"), std::string::npos);
}

}  // namespace
}  // namespace quillaby
