/*
 * Scripts keys into a fake terminal, calls AskQuit and compares the answer and both views of the
 * screen. The terminal's row is what was last shown, while the console's RowText reads the cells,
 * which AskQuit puts back without displaying them. Keys have to be scripted before the call, since
 * the question loops until it reads one it takes.
 */
#include "services/console/error_question.h"

#include <gtest/gtest.h>

#include "platform/clock_fake.h"
#include "platform/keys.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"

namespace quillaby {
namespace {

class NoTargets : public GetTargets {
 public:
  std::optional<Value> Load(std::string_view) override { return std::nullopt; }
  Status Store(std::string_view, const Value&) override { return Status(); }
};

class ErrorQuestionTest : public ::testing::Test {
 protected:
  // Members are built in this order, so the clock must precede the terminal, and these four must
  // precede the console that is given them.
  FakeClock clock;
  FakeTerminal terminal{clock};
  FakePrinterPort printer;
  NoTargets targets;
  Console console{terminal, clock, printer, targets};
};

TEST_F(ErrorQuestionTest, AsksOnRow0AndRestoresItAfterTheAnswer) {
  console.Say(0, 1, "Record No. ");
  console.Say(5, 5, "form");
  const std::string row0 = console.RowText(0);
  struct Case {
    const char* keys;
    QuitAnswer answer;
  };
  for (const Case& c : {Case{"xq", QuitAnswer::kQuit}, Case{"Q", QuitAnswer::kQuit},
                        Case{"a", QuitAnswer::kAbort}, Case{"zA", QuitAnswer::kAbort},
                        Case{"i", QuitAnswer::kIgnore}, Case{"I", QuitAnswer::kIgnore}}) {
    terminal.Type(c.keys);
    EXPECT_EQ(AskQuit(console, "RECFIND", 42, "  DOS error 2 RECIPE.DBF"), c.answer) << c.keys;
    // The text is 44 characters and 16 blanks bring it to column 60; the 14 of the question and 6
    // blanks complete the 80.
    EXPECT_EQ(terminal.Row(0), "proc:RECFIND line:42  DOS error 2 RECIPE.DBF" +
                                   std::string(16, ' ') + "QUIT? (Q/A/I) " + std::string(6, ' '));
    EXPECT_EQ(console.RowText(0), row0);
    EXPECT_EQ(console.RowText(5).substr(5, 4), "form");
    EXPECT_EQ(console.row(), 5);
    EXPECT_EQ(console.col(), 9);
  }
}

TEST_F(ErrorQuestionTest, F1AndAltCAreNotAnswers) {
  int helps = 0;
  ConsoleHooks hooks;
  hooks.help = [&](int, const std::string&) { ++helps; };
  hooks.break_key = [&](int) { ++helps; };
  console.set_hooks(hooks);
  terminal.Press(key::kF1);
  terminal.Press(key::kAltC);
  terminal.Press(key::kEsc);
  terminal.Type("i");
  EXPECT_EQ(AskQuit(console, "", 1, ""), QuitAnswer::kIgnore);
  EXPECT_EQ(helps, 0);
  // An empty script proves that F1, Alt-C and Esc were read and passed over before the i.
  EXPECT_TRUE(terminal.script_empty());
}

TEST_F(ErrorQuestionTest, ALongMessageStopsBeforeTheQuestion) {
  terminal.Type("i");
  // The procedure, line and "  Macro error " take 33 characters, so 27 of the 70 M's fit before
  // column 60.
  AskQuit(console, "RECSORT", 7, "  Macro error " + std::string(70, 'M'));
  const std::string row = terminal.Row(0);
  EXPECT_EQ(row.substr(60), "QUIT? (Q/A/I)       ");
  EXPECT_EQ(row.substr(0, 34), "proc:RECSORT line:7  Macro error M");
  EXPECT_EQ(console.RowText(1), std::string(80, ' '));
}

}  // namespace
}  // namespace quillaby
