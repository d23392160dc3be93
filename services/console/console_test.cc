/*
 * Drives a Console through fakes for the clock, terminal, printer port and input targets, and
 * checks what the user would see. Keys and pauses are queued on the fake terminal before the call
 * that consumes them. Screen results are mostly read from the model with RowText, while colours
 * are read from the terminal and so need a Present first. Printer results are compared as the
 * exact bytes sent, and reported failures as their message texts.
 */
#include "services/console/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/clock_fake.h"
#include "platform/keys.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"
#include "services/console/console_test_util.h"

namespace quillaby {
namespace {

// Members are built in declaration order: the terminal takes the clock, and the console takes the
// four objects above it, so it must follow them. The constructor body runs after all of them, when
// the report hook can be installed.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    ConsoleHooks hooks;
    hooks.report = [this](const Status& status, int) { reports.push_back(status.Message()); };
    console.set_hooks(hooks);
  }

  FakeClock clock;
  FakeTerminal terminal{clock};
  FakePrinterPort printer;
  FakeTargets targets;
  Console console{terminal, clock, printer, targets};
  std::vector<std::string> reports;
};

TEST_F(ConsoleTest, SayShowsValuesInTheirDisplayForm) {
  console.Say(0, 0, Value::Number(42));
  // Six wide with two decimals gives two blanks and 3.50, so from column 5 the digits start at
  // column 7.
  console.Say(1, 5, Value::Number(3.5, 6, 2));
  console.Say(2, 0, Value::Logical(true));
  console.Say(2, 2, Value::Logical(false));
  console.Say(3, 0, Value::Date(DayFromCivil(1988, 6, 14)));
  console.Say(4, 3, "text");
  EXPECT_EQ(console.RowText(0), Pad("        42"));
  EXPECT_EQ(console.RowText(1), Pad("       3.50"));
  EXPECT_EQ(console.RowText(2), Pad("T F"));
  EXPECT_EQ(console.RowText(3), Pad("06/14/88"));
  EXPECT_EQ(console.RowText(4), Pad("   text"));
  EXPECT_EQ(console.row(), 4);
  EXPECT_EQ(console.col(), 7);
}

TEST_F(ConsoleTest, SayWrapsAfterColumn79AndClipsAtTheLastCell) {
  // 79 characters from column 1 fill the row exactly, and the cursor has already moved on to the
  // next row.
  console.Say(17, 1, std::string(79, 'x'));
  EXPECT_EQ(console.RowText(17), " " + std::string(79, 'x'));
  EXPECT_EQ(console.row(), 18);
  EXPECT_EQ(console.col(), 0);

  console.Say(5, 75, "abcdefgh");
  EXPECT_EQ(console.RowText(5), Pad(std::string(75, ' ') + "abcde"));
  EXPECT_EQ(console.RowText(6), Pad("fgh"));

  // Cells 76 to 79 take 1234 and the rest is lost; the cursor stays on the last cell instead of
  // passing it.
  console.Say(24, 76, "123456789");
  EXPECT_EQ(console.RowText(24), Pad(std::string(76, ' ') + "1234"));
  EXPECT_EQ(console.RowText(0), Pad("         "));  // nothing wrapped round to the top
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.col(), 79);
}

TEST_F(ConsoleTest, SayToTheScreenStandsAtTheColumnPlusTheMargin) {
  console.SetMargin(10);
  console.Say(0, 2, "ab");
  EXPECT_EQ(console.RowText(0), Pad("            ab"));
  // 68 + 10 = 78, so two characters fit and two go on to the next row.
  console.Say(1, 68, "abcd");  // past column 79 it wraps like any other output
  EXPECT_EQ(console.RowText(1), Pad(std::string(78, ' ') + "ab"));
  EXPECT_EQ(console.RowText(2), Pad("cd"));
  console.Say(24, 75, "lost");  // beyond the last cell: clipped
  EXPECT_EQ(console.RowText(24), Pad(""));
  EXPECT_EQ(console.RowText(0), Pad("            ab"));
  console.SetMargin(0);
  console.Say(3, 2, "ab");
  EXPECT_EQ(console.RowText(3), Pad("  ab"));
}

TEST_F(ConsoleTest, LineOutputStartsANewLineAndKeepsToRow24) {
  console.Say(3, 10, "x");
  // The line start comes before the text, so "one" opens row 4 and QQOut carries on right after
  // it.
  console.QOut("one");
  console.QQOut("two");
  EXPECT_EQ(console.RowText(4), Pad("onetwo"));
  console.Say(24, 0, "last");
  console.QOut("over");
  EXPECT_EQ(console.RowText(24), Pad("over"));
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.col(), 4);
}

TEST_F(ConsoleTest, ConsoleOutputRingsOnBellAndMovesOnCrLf) {
  // Just the bell, CR and LF act; bytes 01 and 1B are stored as glyphs like any other.
  console.Say(2, 5, "ab\r\ncd\a\x01\x1b");
  EXPECT_EQ(console.RowText(2), Pad("     ab"));
  EXPECT_EQ(console.RowText(3), Pad("cd\x01\x1b"));
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(ConsoleTest, BoxTakesTheFrameStringInItsOrder) {
  console.Say(11, 3, "inside");
  // The frame runs clockwise from the top left corner: 1 corner, 2 top, 3 corner, 4 right, 5
  // corner, 6 bottom, 7 corner, 8 left. With eight characters the inside is left as it was.
  console.Box(10, 2, 12, 9, "12345678");
  EXPECT_EQ(console.RowText(10), Pad("  12222223"));
  EXPECT_EQ(console.RowText(11), Pad("  8inside4"));
  EXPECT_EQ(console.RowText(12), Pad("  76666665"));
  // Say left the cursor at column 9, so it is Box that puts it here, one row down and one column
  // right of its top left corner.
  EXPECT_EQ(console.row(), 11);
  EXPECT_EQ(console.col(), 3);
}

TEST_F(ConsoleTest, ShortFrameRepeatsItsLastCharacterAndANinthFills) {
  console.Box(0, 0, 0, 4, "-");
  EXPECT_EQ(console.RowText(0), Pad("-----"));
  // A takes the top left corner and B stands in for the seven missing characters.
  console.Box(2, 0, 4, 3, "AB");
  EXPECT_EQ(console.RowText(2), Pad("ABBB"));
  EXPECT_EQ(console.RowText(3), Pad("B  B"));
  EXPECT_EQ(console.RowText(4), Pad("BBBB"));
  console.Box(6, 0, 8, 3, "123456789");
  EXPECT_EQ(console.RowText(7), Pad("8994"));
}

TEST_F(ConsoleTest, BoxPastTheEdgeStaysInsideTheModel) {
  // The box is cut off, not shrunk: its right side and bottom row lie outside the model and do not
  // appear, so row 24 shows the left side alone.
  console.Box(23, 77, 30, 90, "12345678");
  EXPECT_EQ(console.RowText(23), Pad(std::string(77, ' ') + "122"));
  EXPECT_EQ(console.RowText(24), Pad(std::string(77, ' ') + "8  "));
}

TEST_F(ConsoleTest, ClearFromBlanksTheLowerRightPart) {
  for (int r = 0; r < kScreenRows; ++r) console.Say(r, 0, std::string(80, '#'));
  console.ClearFrom(20, 40);
  EXPECT_EQ(console.RowText(19), std::string(80, '#'));
  EXPECT_EQ(console.RowText(20), std::string(40, '#') + std::string(40, ' '));
  EXPECT_EQ(console.RowText(24), std::string(40, '#') + std::string(40, ' '));
  EXPECT_EQ(console.row(), 20);
  EXPECT_EQ(console.col(), 40);
  console.Clear();
  EXPECT_EQ(console.RowText(0), Pad(""));
  EXPECT_EQ(console.row(), 0);
}

TEST_F(ConsoleTest, SaveAndRestoreScreenKeepOneScreenAndItsCursor) {
  console.Say(5, 5, "kept");
  console.SaveScreen();
  console.Clear();
  console.Say(0, 0, "help page");
  console.RestoreScreen();
  EXPECT_EQ(console.RowText(5), Pad("     kept"));
  EXPECT_EQ(console.RowText(0), Pad(""));
  EXPECT_EQ(console.row(), 5);
  // "kept" ends before column 9, where the cursor stood at the save.
  EXPECT_EQ(console.col(), 9);
}

TEST_F(ConsoleTest, ColoursPaintSayAndInputs) {
  targets.values["X"] = Value::Character("ab");
  // Bright amber on blue is 0x0E + 0x10 = 0x1E, and white on red is 0x07 + 0x40 = 0x47.
  console.SetColor("GR+/B,W/R");
  console.Say(0, 0, "s");
  console.Get(1, 0, "X");
  console.Present();
  EXPECT_EQ(terminal.Attr(0, 0), 0x1E);
  EXPECT_EQ(terminal.Attr(1, 0), 0x47);
  // With intensity off, an input is drawn in the standard colour.
  console.SetIntensity(false);
  console.Get(2, 0, "X");
  console.Present();
  EXPECT_EQ(terminal.Attr(2, 0), 0x1E);
}

TEST_F(ConsoleTest, DefaultEnhancedColourIsInverse) {
  targets.values["X"] = Value::Character("ab");
  console.Get(0, 0, "X");
  console.Present();
  EXPECT_EQ(terminal.Attr(0, 0), 0x70);
  // The cell just after the two-character value shows that the field colour stops where the input
  // ends.
  EXPECT_EQ(terminal.Attr(0, 2), 0x07);
}

TEST_F(ConsoleTest, TheTerminalIsUpdatedOnlyWhenAKeyIsAwaited) {
  // Fifty writes cover each row twice without one update; the single key wait then shows them
  // together.
  for (int i = 0; i < 50; ++i) console.Say(i % 25, 0, "many");
  EXPECT_EQ(terminal.presents(), 0);
  terminal.Type("k");
  EXPECT_EQ(console.Inkey(), 'k');
  EXPECT_EQ(terminal.presents(), 1);
  EXPECT_EQ(terminal.Row(0), Pad("many"));
}

TEST_F(ConsoleTest, PrintedLinesStartWithCrLfAndTheMargin) {
  console.SetPrint(true);
  console.SetMargin(3);
  console.QOut("ab");
  // The literal is split because E is a hex digit and would otherwise be read as part of the
  // escape before it.
  console.QQOut(
      "\x1b"
      "E");  // between lines: no margin
  console.QOut(Value::Number(7, 2));
  // An empty line still gets its CR, LF and margin, which is why the bytes end in three blanks.
  console.QOut();
  EXPECT_EQ(printer.bytes(),
            "\r\n   ab\x1b"
            "E\r\n    7\r\n   ");
  // The screen shows the same lines, margin not applied.
  EXPECT_EQ(console.RowText(1), Pad("ab\x1b"
                                    "E"));
  EXPECT_EQ(console.RowText(2), Pad(" 7"));
}

TEST_F(ConsoleTest, ConsoleOffKeepsLineOutputOffTheScreen) {
  console.SetConsole(false);
  console.SetPrint(true);
  console.QOut("only paper");
  EXPECT_EQ(console.RowText(1), Pad(""));
  EXPECT_EQ(printer.bytes(), "\r\nonly paper");
  console.SetPrint(false);
  // With both switches off the text goes nowhere, and the paper keeps what it had.
  console.QOut("nowhere");
  EXPECT_EQ(printer.bytes(), "\r\nonly paper");
}

TEST_F(ConsoleTest, SayToThePrinterPositionsTheHead) {
  console.SetDeviceToPrint(true);
  console.Say(2, 5, "x");   // down two rows, five blanks
  console.Say(2, 10, "y");  // right of the head: blanks only
  console.Say(2, 3, "z");   // left of the head: CR first
  console.Say(1, 0, "w");   // a row above: eject, then down again
  console.SetMargin(4);
  // The head stands at column 1 after "w" and the target is 2 + 4 = 6, hence five blanks before
  // "m".
  console.Say(1, 2, "m");  // the margin counts on paper
  EXPECT_EQ(printer.bytes(), "\r\n\r\n     x    y\r   z\f\r\nw     m");
  EXPECT_EQ(console.RowText(2), Pad(""));  // nothing on the screen
  console.SetMargin(0);
  console.Eject();
  // The eject put the head back at row 0, column 0, so one blank is enough, with neither CR nor
  // line feed.
  console.Say(0, 1, "t");
  EXPECT_EQ(printer.bytes().substr(printer.bytes().size() - 3), "\f t");
}

TEST_F(ConsoleTest, APrinterFailureIsReportedOncePerOperation) {
  console.SetPrint(true);
  printer.set_write_error(EIO);
  // A line start and a text are two printer steps, yet the failure of the first stops the second,
  // so one message results.
  console.QOut("lost");
  console.Eject();
  printer.set_status(0xB0);  // paper out
  console.QQOut("x");
  EXPECT_EQ(reports, (std::vector<std::string>{"  DOS error 29 PRN", "  DOS error 29 PRN",
                                               "  DOS error 28 PRN"}));
}

TEST_F(ConsoleTest, WaitShowsThePromptOnANewLineAndEchoesTheKey) {
  console.Say(5, 10, "x");
  terminal.Type("k");
  EXPECT_EQ(console.Wait(), 'k');
  EXPECT_EQ(console.RowText(6), Pad("Press any key to continue...k"));
  terminal.Press(key::kEnter);
  // An empty prompt still starts a new line, and Enter leaves no echo, so row 7 stays blank.
  EXPECT_EQ(console.Wait(""), key::kEnter);
  EXPECT_EQ(console.RowText(7), Pad(""));
  EXPECT_EQ(console.LastKey(), 13);
}

TEST_F(ConsoleTest, F1InWaitCallsHelpWithNoVariable) {
  std::vector<std::string> variables;
  ConsoleHooks hooks;
  hooks.help = [&](int, const std::string& variable) { variables.push_back(variable); };
  // This replaces the fixture's hooks as a whole, so failures are no longer collected in this
  // test.
  console.set_hooks(hooks);
  terminal.Press(key::kF1);
  // F1 does not end the wait, so a second key is needed for it to return.
  terminal.Type(" ");
  EXPECT_EQ(console.Wait(), ' ');
  EXPECT_EQ(variables, std::vector<std::string>{""});
}

TEST_F(ConsoleTest, InkeyPollsAndInkeyNWaitsUpToItsLimit) {
  terminal.Pause();
  EXPECT_EQ(console.Inkey(), 0);
  EXPECT_GT(clock.NowMs(), 0);  // the poll waited a little instead of spinning
  terminal.Press(key::kPgDn);
  EXPECT_EQ(console.Inkey(), 3);
  EXPECT_EQ(console.LastKey(), 3);

  const int64_t before = clock.NowMs();
  terminal.Pause();
  EXPECT_EQ(console.Inkey(20), 0);
  EXPECT_EQ(clock.NowMs() - before, 20000);
  EXPECT_EQ(console.LastKey(), 3);  // no key: LASTKEY() unchanged

  // A limit longer than one key wait can take is waited out in full.
  const int64_t long_start = clock.NowMs();
  // Two pauses for two waits: 3,000,000 seconds are 3,000,000,000 ms, waited out as 2,147,483,647
  // and then 852,516,353.
  terminal.Pause();
  terminal.Pause();
  EXPECT_EQ(console.Inkey(3e6), 0);
  EXPECT_EQ(clock.NowMs() - long_start, 3000000000LL);
  terminal.Press('z');
  // A limit far beyond the integer range must still wait for the key and not end at once.
  EXPECT_EQ(console.Inkey(1e300), 'z');

  terminal.Pause();  // without a limit the pause is no key at all
  terminal.Press(key::kF1);
  EXPECT_EQ(console.Inkey(0), 28);  // F1 is an ordinary key here
}

TEST_F(ConsoleTest, AltCWhileWaitingForAKeyAsksTheBreakQuestion) {
  int breaks = 0;
  ConsoleHooks hooks;
  hooks.break_key = [&](int) { ++breaks; };
  console.set_hooks(hooks);
  terminal.Press(key::kAltC);
  terminal.Type("a");
  EXPECT_EQ(console.Wait(), 'a');
  // A plain poll answers 0 after the question, whereas Wait and the timed form go on to the next
  // key. Each of the three calls asks once.
  terminal.Press(key::kAltC);
  EXPECT_EQ(console.Inkey(), 0);
  terminal.Press(key::kAltC);
  terminal.Type("b");
  EXPECT_EQ(console.Inkey(5), 'b');
  EXPECT_EQ(breaks, 3);
}

TEST_F(ConsoleTest, BellFollowsTheSetting) {
  // The request is silent until the setting is on, unlike byte 7 in console output, which rings
  // regardless.
  console.Bell();
  EXPECT_EQ(terminal.bells(), 0);
  console.SetBell(true);
  console.Bell();
  EXPECT_EQ(terminal.bells(), 1);
}

}  // namespace
}  // namespace quillaby
