// The ncursesw terminal in a real terminal: terminal_demo run in tmux.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "platform/terminal_linux.h"
#include "services/base/cp437.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/tmux_session.h"

namespace quillaby {
namespace {

// Runs `program` from a shell that reports, once it is over, its exit status
// and whether the terminal modes are those it found.
std::vector<std::string> InShell(const char* program,
                                 const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> command = {
      "/bin/sh", "-c",
      "before=$(stty -g); \"$0\" \"$@\"; s=$?; "
      "if [ \"$(stty -g)\" = \"$before\" ]; then echo \"restored $s\"; "
      "else echo \"changed $s\"; fi",
      program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

std::vector<std::string> DemoInShell() { return InShell(QUILLABY_TERMINAL_DEMO); }

// The one child of `parent` (the program under the reporting shell), or 0.
pid_t ChildOf(pid_t parent) {
  std::string path = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent);
  std::ifstream in(path + "/children");
  pid_t child = 0;
  in >> child;
  return child;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The first line of `path` once something has written it (up to 5 seconds).
std::string ReadWhenWritten(const std::string& path) {
  std::string line;
  for (int i = 0; i < 250 && line.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(path);
    std::getline(in, line);
  }
  return line;
}

// A fresh directory holding the data files supplied with the program.
class DataDirectory {
 public:
  DataDirectory() {
    for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"}) {
      std::filesystem::copy_file(std::filesystem::path(QUILLABY_SOURCE_DIR) / "data" / name,
                                 std::filesystem::path(path_) / name);
    }
  }
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  std::string path_ = scratch_.path();
};

class TerminalE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalE2eTest, FrameAndAccentedLettersShowAsTheirGlyphs) {
  // Under the C locale too: the terminal falls back to UTF-8 for the glyphs.
  for (const char* lang : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(lang);
    TmuxOptions options;
    options.environment["LANG"] = lang;
    options.environment["LC_ALL"] = lang;
    TmuxSession tmux({QUILLABY_TERMINAL_DEMO}, options);
    ASSERT_TRUE(tmux.WaitFor("Keys:"));
    std::string pane = tmux.Capture();
    EXPECT_EQ(pane.rfind("╔═══", 0), 0u) << pane;  // at the top left
    for (const char* text :
         {"═╗", "║ Terminal demo", "╚═══", "═╝", "Café crème brûlée, Señor Müller",
          "Glyphs: ☺☻♥♦⌂░▒▓█", "Video mode 3"}) {
      EXPECT_NE(pane.find(text), std::string::npos) << text << " missing from\n" << pane;
    }
    // All 256 bytes, 32 to a row from row 14, column 2, against the glyph table.
    std::vector<std::string> lines = Lines(pane);
    ASSERT_GE(lines.size(), 22u);
    for (int row = 0; row < 8; ++row) {
      std::string bytes;
      for (int b = row * 32; b < row * 32 + 32; ++b) bytes.push_back(static_cast<char>(b));
      std::string expected = "  " + cp437::ToUtf8(bytes);
      expected.erase(expected.find_last_not_of(' ') + 1);  // the capture drops trailing blanks
      EXPECT_EQ(lines[14 + row], expected) << "bytes from " << row * 32;
    }
    tmux.SendText("é");
    EXPECT_TRUE(tmux.WaitFor("Keys: 130\n"));
  }
}

TEST_F(TerminalE2eTest, KeysArriveAsThePcCodes) {
  TmuxSession tmux({QUILLABY_TERMINAL_DEMO});
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  tmux.SendKeys({"F1", "NPage", "PPage", "C-c", "C-r", "C-w", "Home", "End", "IC", "DC", "Up",
                 "Down", "Left", "Right", "BSpace", "C-h", "Enter", "Tab"});
  tmux.SendText("é");
  tmux.SendText("ã");  // not in code page 437: transliterated
  tmux.SendText("🍰");  // no form at all: dropped
  tmux.SendText("☺A");
  tmux.SendKeys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a lone Esc, not Alt-
  tmux.SendKeys({"M-c"});
  EXPECT_TRUE(
      tmux.WaitFor("Keys: 28 3 18 3 18 23 1 6 22 7 5 24 19 4 8 8 13 9 130 97 4097 65 27 302\n"));
}

// What code page 437 lacks is typed as iconv transliterates it, each letter a key.
TEST_F(TerminalE2eTest, TypedTextOutsideCodePage437IsTransliterated) {
  TmuxSession tmux({QUILLABY_TERMINAL_DEMO});
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  tmux.SendText("Œufs 3 € “–”");
  EXPECT_TRUE(tmux.WaitFor("Keys: 79 69 117 102 115 32 51 32 69 85 82 32 34 45 34\n"));
  // Accents apart from their letters, as a paste of decomposed text sends
  // them: é and ç where code page 437 has them, ã transliterated.
  tmux.SendText("e\u0301c\u0327a\u0303");
  EXPECT_TRUE(tmux.WaitFor("Keys: 79 69 117 102 115 32 51 32 69 85 82 32 34 45 34 130 135 97\n"));
}

// A pasted Greek word is typed whole in Latin letters, its σ and α with the
// rest; a lone σ, which code page 437 has, stays σ.
TEST_F(TerminalE2eTest, APastedGreekWordIsTransliteratedWhole) {
  TmuxSession tmux({QUILLABY_TERMINAL_DEMO});
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  tmux.SendText("Μουσακάς σ");
  EXPECT_TRUE(tmux.WaitFor("Keys: 77 111 117 115 97 107 97 115 32 229\n"));
}

// tmux sends its own sequences whatever TERM says, so each of these terminal
// descriptions misses some of them (Home and End under xterm, F1 under linux,
// Ctrl-Left under screen, the keypad in application mode). One key press is
// one key or none: Ctrl-Left and Shift-F1 are keys the program does not have,
// never Esc followed by "[1;5D"; keypad 7 types 7 wherever it was pressed.
TEST_F(TerminalE2eTest, KeysArriveAsThePcCodesWhateverTheTerminalDescription) {
  for (const char* terminal : {"xterm-256color", "screen", "linux", "vt220"}) {
    SCOPED_TRACE(terminal);
    TmuxOptions options;
    options.terminal = terminal;
    TmuxSession tmux({QUILLABY_TERMINAL_DEMO}, options);
    ASSERT_TRUE(tmux.WaitFor("Keys:"));
    tmux.SendKeys({"F1", "Home", "End", "IC", "DC", "PPage", "NPage", "Up", "Down", "Left", "Right",
                   "C-Left", "S-F1", "M-c", "KP7", "KP0", "KP.", "KPEnter"});
    tmux.SendText("x");
    EXPECT_TRUE(tmux.WaitFor("Keys: 28 1 6 22 7 18 3 5 24 19 4 302 55 48 46 13 120\n"));
  }
}

TEST_F(TerminalE2eTest, SmallTerminalShowsTheNoticeUntilResized) {
  TmuxSession tmux({QUILLABY_TERMINAL_DEMO});
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  tmux.Resize(79, 25);
  EXPECT_TRUE(tmux.WaitFor(kTerminalTooSmall));
  tmux.Resize(80, 24);
  EXPECT_TRUE(tmux.WaitFor("Quillaby needs a terminal"));
  tmux.SendText("x");  // not taken while the screen cannot be seen
  tmux.Resize(100, 30);
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  std::string pane = tmux.Capture();
  EXPECT_EQ(pane.find("Quillaby needs"), std::string::npos) << pane;
  EXPECT_EQ(pane.rfind("╔═══", 0), 0u) << pane;
  EXPECT_NE(pane.find("Café crème"), std::string::npos) << pane;
  tmux.SendText("y");
  EXPECT_TRUE(tmux.WaitFor("Keys: 121\n"));
}

TEST_F(TerminalE2eTest, QuitRestoresTheTerminal) {
  TmuxSession tmux(DemoInShell());
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  EXPECT_TRUE(tmux.AlternateScreen());
  tmux.SendText("q");
  EXPECT_TRUE(tmux.WaitFor("restored 0"));
  EXPECT_EQ(tmux.WaitForExit(), 0);
  EXPECT_FALSE(tmux.AlternateScreen());
  EXPECT_EQ(tmux.Capture().find("Terminal demo"), std::string::npos);
}

TEST_F(TerminalE2eTest, TerminationSignalsEndItAndRestoreTheTerminal) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    TmuxSession tmux(DemoInShell());
    ASSERT_TRUE(tmux.WaitFor("Keys:"));
    std::string pane = tmux.Capture();
    size_t at = pane.find("pid ");
    ASSERT_NE(at, std::string::npos);
    pid_t demo = std::stoi(pane.substr(at + 4));
    ASSERT_GT(demo, 0);
    kill(demo, signal_number);
    EXPECT_TRUE(tmux.WaitFor("ended by signal " + std::to_string(signal_number)));
    EXPECT_TRUE(tmux.WaitFor("restored 0"));
  }
}

// A stack overflow's fault finds no stack left: the crash handler runs on
// a stack of its own, gives the terminal back and dies of the fault.
TEST_F(TerminalE2eTest, StackOverflowGivesTheTerminalBack) {
  TmuxSession tmux(DemoInShell());
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  EXPECT_TRUE(tmux.AlternateScreen());
  tmux.SendText("!");
  EXPECT_TRUE(tmux.WaitFor("restored " + std::to_string(128 + SIGSEGV)));
  EXPECT_FALSE(tmux.AlternateScreen());
}

TEST_F(TerminalE2eTest, HangUpWithTheTerminalGoneStillEndsIt) {
  std::string done =
      std::filesystem::temp_directory_path() / ("terminal_e2e_hup_" + std::to_string(getpid()));
  std::filesystem::remove(done);
  TmuxSession tmux({"/bin/sh", "-c", "trap '' HUP; \"$0\" 2>/dev/null; echo $? > \"$1\"",
                    QUILLABY_TERMINAL_DEMO, done});
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  tmux.Close();
  EXPECT_EQ(ReadWhenWritten(done), "0") << "the demo did not end after its terminal went away";
  std::filesystem::remove(done);
}

// The program itself, from its first configuration menu: each way out gives
// the terminal back as it was found and leaves with its own exit code.
TEST_F(TerminalE2eTest, ProgramRestoresTheTerminalOnEveryWayOut) {
  struct Case {
    const char* answer;  // to the error question that Alt-C asks; nullptr: the signal
    int signal_number;
    int exit_code;
  } cases[] = {
      {"Q", 0, 0},
      {"a", 0, 1},
      {nullptr, SIGTERM, 128 + SIGTERM},
      {nullptr, SIGHUP, 128 + SIGHUP},
      {nullptr, SIGINT, 128 + SIGINT},
      {nullptr, SIGQUIT, 128 + SIGQUIT},
      // A crash cannot close the tables, but gives the terminal back and
      // dies of its signal (the shell's status 128 + signal).
      {nullptr, SIGSEGV, 128 + SIGSEGV},
      {nullptr, SIGABRT, 128 + SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : std::to_string(c.signal_number));
    DataDirectory dir;
    TmuxOptions options;
    options.working_directory = dir.path();
    TmuxSession tmux(InShell(QUILLABY_BINARY), options);
    ASSERT_TRUE(tmux.WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
    tmux.SendText("x");
    ASSERT_TRUE(tmux.WaitFor("-- Confiquration Menu --"));
    EXPECT_TRUE(tmux.AlternateScreen());
    if (c.answer != nullptr) {
      tmux.SendKeys({"M-c"});
      ASSERT_TRUE(tmux.WaitFor("QUIT? (Q/A/I)"));
      tmux.SendText(c.answer);
    } else {
      pid_t program = ChildOf(tmux.pid());
      ASSERT_GT(program, 0);
      kill(program, c.signal_number);
    }
    EXPECT_TRUE(tmux.WaitFor("restored " + std::to_string(c.exit_code) + "\n"));
    EXPECT_FALSE(tmux.AlternateScreen());
  }
}

// The exit task clears the screen before it leaves, whether or not the
// terminal has an alternate screen to go back from (linux and vt100 do not).
TEST_F(TerminalE2eTest, ExitTaskLeavesACleanScreenOnEveryDescription) {
  for (const char* terminal : {"tmux-256color", "xterm-256color", "linux", "vt100"}) {
    SCOPED_TRACE(terminal);
    DataDirectory dir;
    TmuxOptions options;
    options.working_directory = dir.path();
    options.terminal = terminal;
    TmuxSession tmux(InShell(QUILLABY_BINARY), options);
    ASSERT_TRUE(tmux.WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
    tmux.SendText("x");
    ASSERT_TRUE(tmux.WaitFor("-- Confiquration Menu --"));
    tmux.SendText("a");
    ASSERT_TRUE(tmux.WaitFor("Are You Sure The Configuration is Set Correct"));
    tmux.SendText("y");
    ASSERT_TRUE(tmux.WaitFor("Enter Your Choice"));
    tmux.SendText("a");
    ASSERT_TRUE(tmux.WaitFor("restored 0\n"));
    std::string pane = tmux.Capture();
    EXPECT_EQ(pane.find("RECIPE MANAGEMENT PROGRAM"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("Enter Your Choice"), std::string::npos) << pane;
    EXPECT_FALSE(tmux.AlternateScreen());
  }
}

// What cannot start the screen says so in one line and leaves the terminal
// as it was: a terminal that cannot move the cursor, an unknown one, and a
// command line the program does not understand.
TEST_F(TerminalE2eTest, RefusedBeforeTheScreenStarts) {
  struct Case {
    const char* terminal;
    std::vector<std::string> arguments;
    const char* message;
    int exit_code;
  } cases[] = {
      {"dumb",
       {},
       "quillaby: this terminal (TERM=dumb) cannot move the cursor; Quillaby needs a full-screen "
       "terminal such as xterm or linux",
       1},
      {"no-such-terminal", {}, "quillaby: unknown terminal type TERM=no-such-terminal", 1},
      {"tmux-256color",
       {"--frobnicate"},
       "quillaby: unknown option '--frobnicate' (see quillaby --help)",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    DataDirectory dir;
    TmuxOptions options;
    options.working_directory = dir.path();
    options.terminal = c.terminal;
    options.columns = 200;  // the message on one line of the pane
    TmuxSession tmux(InShell(QUILLABY_BINARY, c.arguments), options);
    // The message and the shell's report on the lines after it (the pane's
    // history included: a pane that ends at once may scroll its first line).
    EXPECT_TRUE(
        tmux.WaitFor(std::string(c.message) + "\nrestored " + std::to_string(c.exit_code) + "\n"));
    EXPECT_FALSE(tmux.AlternateScreen());
  }
}

// Its terminal gone, with no SIGHUP to tell it, the program leaves as on SIGHUP.
TEST_F(TerminalE2eTest, ProgramEndsWhenItsTerminalIsGone) {
  DataDirectory dir;
  std::string done = dir.path() + "/status";
  TmuxOptions options;
  options.working_directory = dir.path();
  TmuxSession tmux(
      {"/bin/sh", "-c", "trap '' HUP; \"$0\" 2>/dev/null; echo $? > \"$1\"", QUILLABY_BINARY, done},
      options);
  ASSERT_TRUE(tmux.WaitFor("QUILLABY -- RECIPE FILE MANAGEMENT"));
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor("-- Confiquration Menu --"));
  tmux.Close();
  EXPECT_EQ(ReadWhenWritten(done), std::to_string(128 + SIGHUP));
}

TEST_F(TerminalE2eTest, NoColorIsMonochromeWithReverseVideoForEnhanced) {
  TmuxOptions no_color;
  no_color.environment["NO_COLOR"] = "1";
  TmuxOptions without_colours;  // a terminal that has none
  without_colours.terminal = "vt100";
  for (const TmuxOptions& options : {no_color, without_colours}) {
    SCOPED_TRACE(options.terminal);
    TmuxSession tmux({QUILLABY_TERMINAL_DEMO}, options);
    ASSERT_TRUE(tmux.WaitFor("Video mode 7"));
    std::string pane = tmux.CaptureWithAttributes();
    size_t at = pane.find("Enhanced");
    ASSERT_NE(at, std::string::npos);
    std::string before = pane.substr(at > 12 ? at - 12 : 0, at > 12 ? 12 : at);
    EXPECT_NE(before.find("7m"), std::string::npos) << "no reverse video before: " << before;
    EXPECT_FALSE(std::regex_search(pane, std::regex("\x1b\\[([0-9]*;)*[34][0-7][;m]")))
        << "colours sent to a monochrome display";
  }

  TmuxOptions empty;
  empty.environment["NO_COLOR"] = "";
  TmuxSession coloured({QUILLABY_TERMINAL_DEMO}, empty);
  EXPECT_TRUE(coloured.WaitFor("Video mode 3"));
}

TEST_F(TerminalE2eTest, AKeystrokeSendsOnlyWhatChanged) {
  std::string log = std::filesystem::temp_directory_path() /
                    ("terminal_e2e_" + std::to_string(getpid()) + ".out");
  std::filesystem::remove(log);
  TmuxSession tmux({QUILLABY_TERMINAL_DEMO});
  ASSERT_TRUE(tmux.WaitFor("Keys:"));
  tmux.PipeOutputTo(log);
  auto settled_size = [&] {
    uintmax_t last = 0;
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::error_code ec;
      uintmax_t size = std::filesystem::file_size(log, ec);
      if (!ec && size == last && i > 2) break;
      last = ec ? 0 : size;
    }
    return last;
  };
  uintmax_t before = settled_size();
  tmux.SendText("a");
  ASSERT_TRUE(tmux.WaitFor("Last key: 97"));
  uintmax_t sent = settled_size() - before;
  std::printf("bytes sent for one keystroke: %ju\n", sent);
  // The whole screen is over 2000 bytes; the keystroke changes two short texts.
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, 100u);
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace quillaby
