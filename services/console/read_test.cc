// GET and READ: the key table, storing on leaving, F1 and Alt-C.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/clock_fake.h"
#include "platform/keys.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"
#include "services/console/console.h"
#include "services/console/console_test_util.h"

namespace quillaby {
namespace {

class ReadTest : public ::testing::Test {
 protected:
  ReadTest() {
    // The body runs after the members are built, so the hook may use reports even though it is
    // declared last. Tests that add a hook fill in this same object and pass it to set_hooks
    // again, which keeps the report hook in place.
    hooks.report = [this](const Status& status, int) { reports.push_back(status.Message()); };
    console.set_hooks(hooks);
  }
  // operator[] adds a default Value for a name that is not there, so asking for an unknown name
  // also makes it loadable afterwards.
  std::string Text(const std::string& name) { return targets.values[name].text; }
  double Number(const std::string& name) { return targets.values[name].number; }

  FakeClock clock;
  FakeTerminal terminal{clock};
  FakePrinterPort printer;
  FakeTargets targets;
  Console console{terminal, clock, printer, targets};
  ConsoleHooks hooks;
  std::vector<std::string> reports;
};

// The length of initial is the width of the field, so expected has to be just as long, trailing
// blanks included.
struct EditCase {
  const char* initial;
  std::vector<int> keys;  // before the closing Enter
  const char* expected;
};

TEST_F(ReadTest, EditingKeysInATextInput) {
  // The third case also shows that insert mode starts off in each READ: had the second case left
  // it on, two presses of Ins would end with it on and give "zabc". Right, Del and Right, Right,
  // Backspace both remove the b, since Backspace steps left before deleting.
  const std::vector<EditCase> cases = {
      {"abcd", {'x', 'y'}, "xycd"},                    // typing overwrites
      {"abcd", {key::kIns, 'z'}, "zabc"},              // insert shifts, drops the last
      {"abcd", {key::kIns, key::kIns, 'z'}, "zbcd"},   // Ins toggles back
      {"abcd", {key::kEnd, key::kLeft, 'X'}, "abXd"},  // End on a full field: last place
      {"ab  ", {key::kEnd, 'c'}, "abc "},              // End: after the last non-blank
      {"abcd", {key::kRight, key::kRight, key::kHome, 'H'}, "Hbcd"},
      {"abcd", {key::kRight, key::kDel}, "acd "},
      {"abcd", {key::kRight, key::kRight, key::kBackspace}, "acd "},
      {"abcd", {key::kBackspace, key::kLeft, 'q'}, "qbcd"},          // nothing before the start
      {"abcd", {key::kControlGlyphBase + 0x0C, 0x7F, 'k'}, "kbcd"},  // control glyphs refused
      {"abcd",
       {0x82, 0xE1},
       "\x82\xE1"
       "cd"},  // code page 437 letters taken
  };
  for (const EditCase& c : cases) {
    targets.values["T"] = Value::Character(c.initial);
    console.Get(0, 0, "T");
    for (int k : c.keys) terminal.Press(k);
    terminal.Press(key::kEnter);
    console.Read();
    EXPECT_EQ(Text("T"), c.expected) << "initial " << c.initial;
    EXPECT_TRUE(terminal.script_empty());
  }
  // The terminal counts bells over the whole loop, so this also proves that Backspace at the start
  // of a field is silent.
  EXPECT_EQ(terminal.bells(), 2);  // the two control glyphs
}

TEST_F(ReadTest, TypingPastTheEndMovesOnAndPastTheLastEndsTheRead) {
  targets.values["A"] = Value::Character("aa");
  targets.values["B"] = Value::Character("bb");
  console.Get(0, 0, "A");
  console.Get(1, 0, "B");
  // A is two wide, so y lands on its last position and the editor answers kPastEnd, which moves
  // the read to B without Enter.
  terminal.Type("xyz");  // x y fill A, z goes into B
  terminal.Type("w");    // fills B: the read ends
  console.Read();
  EXPECT_EQ(Text("A"), "xy");
  EXPECT_EQ(Text("B"), "zw");
  EXPECT_EQ(console.LastKey(), 'w');
  EXPECT_EQ(terminal.bells(), 0);
  EXPECT_EQ(console.pending_gets(), 0);
}

TEST_F(ReadTest, BellAtTheEndOfAnInputWhenWanted) {
  targets.values["A"] = Value::Character("a");
  console.SetBell(true);
  console.Get(0, 0, "A");
  terminal.Type("x");
  console.Read();
  // One character fills the input and rings once; without SetBell the test above counts no bells
  // for the same event.
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(ReadTest, AOneCharacterFieldEndsTheReadWhenFilled) {
  targets.values["CHOICE"] = Value::Character(" ");
  console.SetDelimiters(true);
  console.SetDelimiterChars("::");
  console.Say(23, 20, "choice");
  console.Get(23, 52, "CHOICE");
  EXPECT_EQ(console.RowText(23),
            Pad(std::string(20, ' ') + "choice" + std::string(26, ' ') + ": :"));
  // The delimiters stand outside the field: one at column 52, the blank field at 53, the other at
  // 54, which leaves the cursor at 55.
  EXPECT_EQ(console.col(), 55);
  terminal.Type("1");
  console.Read();
  EXPECT_EQ(Text("CHOICE"), "1");
  EXPECT_EQ(console.RowText(23).substr(52, 3), ":1:");
  EXPECT_EQ(console.LastKey(), '1');
}

TEST_F(ReadTest, DelimitersAreTheTwoCharactersGiven) {
  targets.values["M"] = Value::Character("ab");
  console.SetDelimiters(true);
  console.SetDelimiterChars("[]");
  console.Get(2, 10, "M");
  EXPECT_EQ(console.RowText(2), Pad(std::string(10, ' ') + "[ab]"));
  // With delimiters off no room is kept for them, so the text starts at column 10 itself instead
  // of 11.
  console.SetDelimiters(false);
  console.Get(3, 10, "M");
  EXPECT_EQ(console.RowText(3), Pad(std::string(10, ' ') + "ab"));
}

TEST_F(ReadTest, AnInputFillingItsRowLeavesTheCursorOnTheNextRow) {
  targets.values["RECIPE2"] = Value::Character(std::string(79, 'r'));
  console.Get(17, 1, "RECIPE2");
  // 79 characters from column 1 end in column 79, the last of the row, so the cursor wraps to the
  // start of row 18.
  EXPECT_EQ(console.row(), 18);
  EXPECT_EQ(console.col(), 0);
}

TEST_F(ReadTest, EnterDownAndUpMoveBetweenInputsAndStopAtTheEnds) {
  targets.values["A"] = Value::Character("a");
  targets.values["B"] = Value::Character("b");
  targets.values["C"] = Value::Character("c");
  console.Get(0, 0, "A");
  console.Get(1, 0, "B");
  console.Get(2, 0, "C");
  // Up on the first stays there; Down twice reaches C; Down on C stays; Up to B.
  terminal.Press(key::kUp);
  terminal.Press(key::kDown);
  terminal.Press(key::kDown);
  terminal.Press(key::kDown);
  terminal.Press(key::kUp);
  // Here the last Up has brought the read back from C to B, which is one character wide and so is
  // left as soon as Q is typed.
  terminal.Type("Q");           // fills B and moves on to C
  terminal.Press(key::kEnter);  // Enter on the last ends the read
  console.Read();
  EXPECT_EQ(Text("A"), "a");
  EXPECT_EQ(Text("B"), "Q");
  EXPECT_EQ(Text("C"), "c");
  // FakeTargets notes each Store call before doing anything else, so A and C, though visited, were
  // never written back, not even with equal values.
  EXPECT_EQ(targets.stored, std::vector<std::string>{"B"});  // only a changed value is stored
  EXPECT_EQ(console.LastKey(), key::kEnter);
}

TEST_F(ReadTest, PgUpPgDnAndCtrlWEndTheReadAndStoreTheCurrentInput) {
  for (int ending : {key::kPgUp, key::kPgDn, key::kCtrlW}) {
    targets.values["A"] = Value::Character("aa");
    targets.values["B"] = Value::Character("bb");
    console.Get(0, 0, "A");
    console.Get(1, 0, "B");
    terminal.Type("x");
    // No Enter follows: the ending key alone must both store A and finish the read, although B has
    // not been visited.
    terminal.Press(ending);
    console.Read();
    EXPECT_EQ(Text("A"), "xa");
    EXPECT_EQ(Text("B"), "bb");
    EXPECT_EQ(console.LastKey(), ending);
    // Nothing may stay pending, or the next turn of the loop would start with inputs left over
    // from this one.
    EXPECT_EQ(console.pending_gets(), 0);
  }
}

TEST_F(ReadTest, EscGivesTheCurrentInputBackItsValueOnEntry) {
  targets.values["A"] = Value::Character("aa");
  targets.values["B"] = Value::Character("bb");
  console.Get(0, 0, "A");
  console.Get(1, 0, "B");
  terminal.Type("x");
  terminal.Press(key::kEnter);  // A stored as "xa"
  // B reads "yb" at this point; Esc takes back only this input, while A was already stored when
  // Enter left it.
  terminal.Type("y");
  terminal.Press(key::kEsc);
  console.Read();
  EXPECT_EQ(Text("A"), "xa");
  EXPECT_EQ(Text("B"), "bb");
  EXPECT_EQ(console.RowText(1), Pad("bb"));
  EXPECT_EQ(console.LastKey(), 27);
}

TEST_F(ReadTest, NumericInputClearsOnTheFirstCharacterAndRoundsToItsPicture) {
  targets.values["NEXT_NO"] = Value::Number(42);
  console.Get(15, 36, "NEXT_NO", "9999");
  // The picture makes the field 4 wide with no decimals; the fifth character checked is the cell
  // just after it.
  EXPECT_EQ(console.RowText(15).substr(36, 5), "  42 ");
  // The 4 blanks the field and starts at its left, so the text becomes "41.6"; with no decimals in
  // the picture it rounds to 42 and is redrawn right-aligned.
  terminal.Type("41.6");
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_EQ(Number("NEXT_NO"), 42);
  EXPECT_EQ(console.RowText(15).substr(36, 5), "  42 ");
}

TEST_F(ReadTest, NumericInputTakesDigitsSignAndPointOnly) {
  targets.values["N"] = Value::Number(5);
  console.Get(0, 0, "N", "9999");
  // The sign is the first character, so it clears the 5. The refused x moves nothing, and 7 makes
  // the text "-7  ", whose blanks are ignored when it is parsed.
  terminal.Type("-");
  terminal.Type("x");  // refused
  terminal.Type("7");
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_EQ(Number("N"), -7);
  EXPECT_EQ(terminal.bells(), 1);
  EXPECT_EQ(console.RowText(0), Pad("  -7"));
}

TEST_F(ReadTest, NumericInputKeepsItsValueWhenOnlyMovedThrough) {
  targets.values["N"] = Value::Number(1234);
  console.Get(0, 0, "N", "9999");
  // Right ends the fresh state and moves to position 1, so 9 replaces the 2 of "1234"; as a first
  // key it would have cleared the field.
  terminal.Press(key::kRight);  // moving first: no clearing
  terminal.Type("9");
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_EQ(Number("N"), 1934);
}

TEST_F(ReadTest, NumericVariableWithoutPictureShowsInItsWidth) {
  targets.values["MEM_NUMBER"] = Value::Number(0);
  targets.values["PRICE"] = Value::Number(2.5, 6, 2);
  console.Get(10, 23, "MEM_NUMBER");
  console.Get(11, 23, "PRICE");
  EXPECT_EQ(console.RowText(10).substr(23, 11), "         0 ");
  EXPECT_EQ(console.RowText(11).substr(23, 7), "  2.50 ");
  terminal.Type("12");
  terminal.Press(key::kEnter);
  // Five characters fit in the width of 6, so the third decimal is accepted while typing and
  // rounded away on leaving: 3.456 becomes 3.46.
  terminal.Type("3.456");
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_EQ(Number("MEM_NUMBER"), 12);
  EXPECT_EQ(console.RowText(10).substr(23, 11), "        12 ");
  // 3.46 has no exact binary form, so the comparison allows for the last bits.
  EXPECT_DOUBLE_EQ(Number("PRICE"), 3.46);
  EXPECT_EQ(console.RowText(11).substr(23, 7), "  3.46 ");
}

TEST_F(ReadTest, LogicalAndDateInputs) {
  targets.values["OK"] = Value::Logical(false);
  targets.values["D"] = Value::Date(DayFromCivil(1988, 6, 14));
  console.Get(0, 0, "OK");
  console.Get(1, 0, "D");
  EXPECT_EQ(console.RowText(1), Pad("06/14/88"));
  terminal.Type("q");     // not a logical answer
  // The editor turns y into T, the only text that Current reads as true.
  terminal.Type("y");     // fills the logical: on to the date
  // After 12 the cursor skips position 2 and after 25 position 5, which leaves it on the year; 88
  // is not retyped and stays.
  terminal.Type("1225");  // the slashes are stepped over
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_TRUE(targets.values["OK"].logical);
  EXPECT_EQ(targets.values["D"].day, DayFromCivil(1988, 12, 25));
  EXPECT_EQ(console.RowText(1), Pad("12/25/88"));
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(ReadTest, AnImpossibleDateKeepsItsValueOnEntry) {
  targets.values["D"] = Value::Date(DayFromCivil(1988, 6, 14));
  console.Get(1, 0, "D");
  // The text becomes "02/30/88", which does not come back as the same month and day, so the editor
  // returns the entry value.
  terminal.Type("0230");
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_EQ(targets.values["D"].day, DayFromCivil(1988, 6, 14));
}

TEST_F(ReadTest, ReadWithNothingPendingReturnsAtOnce) {
  console.Read();  // no key scripted: reading one would throw
  EXPECT_EQ(console.LastKey(), 0);
}

TEST_F(ReadTest, ClearAndReadDropThePendingInputs) {
  targets.values["A"] = Value::Character("a");
  console.Get(0, 0, "A");
  console.Clear();
  // No key is scripted yet, so this read would fail if Clear had left the input pending.
  console.Read();
  console.Get(0, 0, "A");
  terminal.Press(key::kEnter);
  console.Read();
  // The Enter was used up by the read before, so this one returns only because that read dropped
  // its input.
  console.Read();
  EXPECT_TRUE(terminal.script_empty());
}

TEST_F(ReadTest, AFailedStoreIsReportedAndTheReadGoesOn) {
  targets.values["A"] = Value::Character("a");
  targets.values["B"] = Value::Character("b");
  targets.store_error = Status::Database("field width");
  console.Get(0, 0, "A");
  console.Get(1, 0, "B");
  terminal.Type("x");
  // Typing x filled A and led to the failed store; this Enter is for B, which is unchanged, so no
  // second store is tried and a single report is expected.
  terminal.Press(key::kEnter);
  console.Read();
  // The message brings its own two leading blanks, because AskQuit appends it directly after the
  // line number.
  EXPECT_EQ(reports, std::vector<std::string>{"  Database error field width"});
  EXPECT_EQ(console.RowText(0), Pad("a"));  // shows what is stored
}

TEST_F(ReadTest, GetOnAnUnknownNameIsReported) {
  // The name is not in the map, so Load gives nullopt, and the GET is reported instead of queued.
  console.Get(0, 0, "NOPE");
  EXPECT_EQ(reports, std::vector<std::string>{"  Undefined NOPE"});
  EXPECT_EQ(console.pending_gets(), 0);
}

TEST_F(ReadTest, GetIsIgnoredWhileTheDeviceIsThePrinter) {
  targets.values["A"] = Value::Character("a");
  console.SetDeviceToPrint(true);
  console.Get(0, 0, "A");
  EXPECT_EQ(console.pending_gets(), 0);
  EXPECT_EQ(printer.bytes(), "");
}

TEST_F(ReadTest, F1CallsHelpAndTheReadGoesOnWhereItWas) {
  targets.values["MEM_CAT"] = Value::Character("abc");
  std::vector<std::pair<int, std::string>> calls;
  // Runs in the middle of the outer Read. Saving and restoring the screen is up to the hook;
  // without it the form would stay cleared and row 0 would keep "help page".
  hooks.help = [&](int line, const std::string& variable) {
    calls.emplace_back(line, variable);
    console.SaveScreen();
    console.Clear();
    console.Say(0, 0, "help page");
    console.Wait("");  // F1 here is an ordinary key that ends the wait
    console.RestoreScreen();
  };
  console.set_hooks(hooks);
  console.Get(12, 23, "MEM_CAT");
  terminal.Type("x");
  terminal.Press(key::kF1);
  // This press is taken by Wait inside the hook, which is why only one call is counted below.
  terminal.Press(key::kF1);  // read by the help page's wait
  terminal.Type("y");
  terminal.Press(key::kEnter);
  // This must stay directly above the Read call, since the hook is expected to get the line of
  // that call.
  const int line = __LINE__ + 1;
  console.Read();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, line);
  EXPECT_EQ(calls[0].second, "MEM_CAT");
  // The y went to position 1, so the cursor was still where x had left it before the help page.
  EXPECT_EQ(Text("MEM_CAT"), "xyc");
  EXPECT_EQ(console.RowText(12), Pad(std::string(23, ' ') + "xyc"));
  EXPECT_EQ(console.RowText(0), Pad(""));
}

TEST_F(ReadTest, AHelpPageWithItsOwnInputsLeavesTheInterruptedReadIntact) {
  targets.values["A"] = Value::Character("aa");
  targets.values["B"] = Value::Character("bb");
  targets.values["PAGE"] = Value::Character(" ");
  hooks.help = [&](int, const std::string&) {
    console.SaveScreen();
    console.Clear();  // drops the pending inputs: not those of the read going on
    console.Get(0, 0, "PAGE");
    console.Read();
    console.RestoreScreen();
  };
  console.set_hooks(hooks);
  console.Get(0, 0, "A");
  console.Get(1, 0, "B");
  terminal.Type("x");
  terminal.Press(key::kF1);
  // PAGE is one character wide, so p fills it and ends the inner read; the Enter after it goes to
  // the outer read and leaves A.
  terminal.Type("p");  // the help page's own input
  terminal.Press(key::kEnter);
  terminal.Type("yz");
  console.Read();
  EXPECT_EQ(Text("PAGE"), "p");
  EXPECT_EQ(Text("A"), "xa");
  EXPECT_EQ(Text("B"), "yz");
  EXPECT_EQ(console.pending_gets(), 0);
}

TEST_F(ReadTest, AltCAsksTheBreakQuestionAndTheReadGoesOn) {
  targets.values["A"] = Value::Character("ab");
  int breaks = 0;
  hooks.break_key = [&](int) { ++breaks; };
  console.set_hooks(hooks);
  console.Get(0, 0, "A");
  terminal.Type("x");
  terminal.Press(key::kAltC);
  // The y fills the second and last place of A, so the read ends without Enter.
  terminal.Type("y");
  console.Read();
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(Text("A"), "xy");
}

TEST_F(ReadTest, ATerminationSignalEndsTheReadThroughTheHook) {
  targets.values["A"] = Value::Character("ab");
  int signal_seen = 0;
  hooks.terminate = [&](int signal) { signal_seen = signal; };
  console.set_hooks(hooks);
  console.Get(0, 0, "A");
  terminal.Type("x");
  // Raised once x has been read, so the signal arrives while the read is waiting for its next key.
  terminal.Then([&] { terminal.set_termination_signal(15); });
  console.Read();
  EXPECT_EQ(signal_seen, 15);
  EXPECT_EQ(console.pending_gets(), 0);
}

TEST_F(ReadTest, ConfirmKeepsTheCursorInAFullInputUntilEnter) {
  targets.values["A"] = Value::Character("a");
  targets.values["B"] = Value::Character("b");
  console.SetConfirm(true);
  console.Get(0, 0, "A");
  console.Get(1, 0, "B");
  // The editor answers kPastEnd for x but keeps its cursor on the only position, so z is written
  // over it.
  terminal.Type("xz");  // z overwrites x: the input is not left
  terminal.Press(key::kEnter);
  terminal.Press(key::kEnter);
  console.Read();
  EXPECT_EQ(Text("A"), "z");
  // Both x and z reach the end of the input, and each rings although SetBell is not called.
  EXPECT_EQ(terminal.bells(), 2);
}

}  // namespace
}  // namespace quillaby
