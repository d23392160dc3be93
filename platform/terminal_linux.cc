#include "platform/terminal_linux.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/keys.h"
#include "platform/transliteration.h"
#include "services/base/cp437.h"

namespace quillaby {
namespace {

volatile sig_atomic_t g_signal = 0;
int g_wake[2] = {-1, -1};  // written by the signal handler to end a wait
bool g_open = false;

// What a crash gives back to the terminal, ready before it is needed: the
// modes found at start and the bytes that leave the full-screen state.
struct termios g_found_modes;
bool g_have_found_modes = false;
char g_leave_screen[256];
size_t g_leave_screen_size = 0;
volatile sig_atomic_t g_screen_active = 0;

void OnTermination(int signal_number) {
  g_signal = signal_number;
  int saved = errno;
  if (g_wake[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(g_wake[1], &byte, 1);
    (void)ignored;
  }
  errno = saved;
}

// A crash (a fault, or an abort) cannot close the tables or call curses:
// it writes the prepared bytes, sets the modes found at start, and dies of
// the same signal as it would have.
void OnCrash(int signal_number) {
  if (g_screen_active) {
    g_screen_active = 0;
    ssize_t ignored = write(STDOUT_FILENO, g_leave_screen, g_leave_screen_size);
    (void)ignored;
    if (g_have_found_modes) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_found_modes);
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void InstallHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    sigaction(signal_number, &action, nullptr);
  }
  // A stack overflow leaves no stack to run a handler on: the crash handler
  // runs on a stack of its own, so that it still gives the terminal back.
  static char crash_stack[64 * 1024];
  stack_t alternate = {};
  alternate.ss_sp = crash_stack;
  alternate.ss_size = sizeof crash_stack;
  sigaltstack(&alternate, nullptr);
  struct sigaction crash = {};
  crash.sa_handler = OnCrash;
  crash.sa_flags = SA_ONSTACK;
  sigemptyset(&crash.sa_mask);
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    sigaction(signal_number, &crash, nullptr);
  }
}

// Keeps the terminal's exit sequences (attributes off, cursor shown, keypad
// and alternate screen left) for OnCrash.
void PrepareCrashExit() {
  g_leave_screen_size = 0;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* bytes = tigetstr(name);
    if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) continue;
    size_t size = std::strlen(bytes);
    if (g_leave_screen_size + size > sizeof g_leave_screen) break;
    std::memcpy(g_leave_screen + g_leave_screen_size, bytes, size);
    g_leave_screen_size += size;
  }
}

// Whether this terminal can show the screen at all: it must be known and
// able to put the cursor anywhere (not TERM=dumb, not a printing terminal).
bool CanAddressTheCursor(std::string* error) {
  const char* name = std::getenv("TERM");
  std::string term = name == nullptr || *name == '\0' ? "" : name;
  if (term.empty()) {
    *error = "TERM is not set; Quillaby needs a full-screen terminal such as xterm or linux";
    return false;
  }
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    *error = "unknown terminal type TERM=" + term;
    return false;
  }
  const char* cup = tigetstr("cup");
  bool usable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) &&
                tigetflag("hc") != 1;  // not a printing terminal
  del_curterm(cur_term);
  if (!usable) {
    *error = "this terminal (TERM=" + term +
             ") cannot move the cursor; Quillaby needs a full-screen terminal such as xterm or "
             "linux";
  }
  return usable;
}

int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// PC colour bits (1 blue, 2 green, 4 red) to curses colour numbers.
short CursesColor(int pc) {
  static constexpr short kMap[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kMap[pc & 7];
}

// Pair 0 is white on black; the others are set up once, so 64 pairs are enough.
short PairFor(int fg, int bg) { return static_cast<short>(bg * 8 + (7 - fg)); }

constexpr int kEscapeDelayMs = 25;

// The key code of a typed code page 437 byte.
int TypedByte(uint8_t byte) {
  return byte < 32 || byte == 127 ? key::kControlGlyphBase + byte : byte;
}

struct KeyPair {
  int curses_key;
  int code;
};
constexpr KeyPair kExtendedKeys[] = {
    {KEY_F(1), key::kF1},     {KEY_PPAGE, key::kPgUp},  {KEY_NPAGE, key::kPgDn},
    {KEY_HOME, key::kHome},   {KEY_END, key::kEnd},     {KEY_IC, key::kIns},
    {KEY_DC, key::kDel},      {KEY_UP, key::kUp},       {KEY_DOWN, key::kDown},
    {KEY_LEFT, key::kLeft},   {KEY_RIGHT, key::kRight}, {KEY_BACKSPACE, key::kBackspace},
    {KEY_ENTER, key::kEnter},
};

// What the usual terminals send for the program's keys (after ESC), among
// them the numeric keypad in application mode, which curses turns on. A
// terminal description may name them as other keys (ESC [ 1 ~ is Find for
// vt220, ESC O w the keypad's upper left for xterm) or not at all (Home as
// ESC [ 1 ~ where TERM says xterm, F1 as ESC O P where it says linux).
struct SequencePair {
  std::string_view sequence;
  int code;
};
constexpr SequencePair kUsualSequences[] = {
    {"[A", key::kUp},    {"OA", key::kUp},    {"[B", key::kDown},  {"OB", key::kDown},
    {"[C", key::kRight}, {"OC", key::kRight}, {"[D", key::kLeft},  {"OD", key::kLeft},
    {"[H", key::kHome},  {"OH", key::kHome},  {"[1~", key::kHome}, {"[7~", key::kHome},
    {"[F", key::kEnd},   {"OF", key::kEnd},   {"[4~", key::kEnd},  {"[8~", key::kEnd},
    {"[2~", key::kIns},  {"[3~", key::kDel},  {"[5~", key::kPgUp}, {"[6~", key::kPgDn},
    {"OP", key::kF1},    {"[11~", key::kF1},  {"[[A", key::kF1},   {"Op", '0'},
    {"Oq", '1'},         {"Or", '2'},         {"Os", '3'},         {"Ot", '4'},
    {"Ou", '5'},         {"Ov", '6'},         {"Ow", '7'},         {"Ox", '8'},
    {"Oy", '9'},         {"On", '.'},         {"Ol", ','},         {"Om", '-'},
    {"Ok", '+'},         {"Oj", '*'},         {"Oo", '/'},         {"OX", '='},
    {"OM", key::kEnter},
};
constexpr size_t kLongestSequence = 16;

}  // namespace

std::unique_ptr<LinuxTerminal> LinuxTerminal::Open(std::string* error) {
  if (g_open) {
    if (error) *error = "the terminal is already open";
    return nullptr;
  }
  std::unique_ptr<LinuxTerminal> terminal(new LinuxTerminal());
  if (!terminal->Start(error)) return nullptr;
  return terminal;
}

bool LinuxTerminal::Start(std::string* error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (error) *error = "Quillaby must run in a terminal";
    return false;
  }
  // Only the character set is taken from the user's locale: numbers are
  // written into tables and printouts with a decimal point whatever the
  // locale, and the other categories would cost start-up time to load.
  std::setlocale(LC_CTYPE, "");
  // The glyphs need UTF-8; a C or POSIX locale (common where LANG is unset)
  // would show them as question marks.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  std::string unusable;
  if (!CanAddressTheCursor(&unusable)) {
    if (error) *error = unusable;
    return false;
  }
  g_have_found_modes = tcgetattr(STDIN_FILENO, &g_found_modes) == 0;
  set_escdelay(kEscapeDelayMs);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    if (error) *error = "cannot use this terminal (is TERM set?)";
    return false;
  }
  started_ = true;
  g_open = true;
  PrepareCrashExit();
  g_screen_active = 1;
  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
  // After newterm, which installs handlers of its own that leave without
  // closing anything.
  InstallHandlers();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  for (const auto& [sequence, code] : kUsualSequences) {
    std::string text = "\x1B" + std::string(sequence);
    int curses_key = key_defined(text.c_str());
    if (curses_key > 0) named_sequences_.push_back({curses_key, code});
  }
  monochrome_ = !has_colors() || NoColorRequested();
  if (!monochrome_) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0 is W/N, as on the PC
    if (COLOR_PAIRS < 64 || COLORS < 8) {
      monochrome_ = true;
    } else {
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 8; ++fg) {
          short pair = PairFor(fg, bg);
          if (pair != 0) init_pair(pair, CursesColor(fg), CursesColor(bg));
        }
      }
    }
  }
  return true;
}

LinuxTerminal::~LinuxTerminal() {
  Restore();
  if (started_) {
    for (int& fd : g_wake) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
    g_open = false;
  }
}

void LinuxTerminal::Restore() {
  if (!started_ || restored_) return;
  restored_ = true;
  g_screen_active = 0;
  // After a hang-up the writes fail; endwin still resets the tty modes.
  endwin();
}

int LinuxTerminal::TerminationSignal() const { return g_signal; }

void LinuxTerminal::Bell() {
  if (!restored_) beep();
}

bool LinuxTerminal::TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

void LinuxTerminal::Present(const CellGrid& cells, int cursor_row, int cursor_col) {
  cells_ = cells;
  cursor_row_ = cursor_row;
  cursor_col_ = cursor_col;
  have_frame_ = true;
  Draw(false);
}

void LinuxTerminal::Draw(bool everything) {
  if (restored_) return;
  if (TooSmall()) {
    erase();
    mvaddstr(0, 0, kTerminalTooSmall);  // wraps on a narrow terminal
    curs_set(0);
    refresh();
    showing_notice_ = true;
    return;
  }
  if (showing_notice_) {
    showing_notice_ = false;
    everything = true;
    erase();
  }
  if (!have_frame_) return;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      const Cell& cell = cells_[r * kScreenColumns + c];
      Cell& drawn = drawn_[r * kScreenColumns + c];
      if (!everything && cell == drawn) continue;
      drawn = cell;
      int fg = cell.attr & 7;
      int bg = (cell.attr >> 4) & 7;
      attr_t attrs = A_NORMAL;
      short pair = 0;
      if (cell.attr & 0x08) attrs |= A_BOLD;
      if (cell.attr & 0x80) attrs |= A_BLINK;
      if (monochrome_) {
        // The monochrome adapter's attributes: any background is inverse,
        // blue underlines, black on black hides.
        if (bg != 0) {
          attrs |= A_REVERSE;
        } else if (fg == 1) {
          attrs |= A_UNDERLINE;
        } else if (fg == 0) {
          attrs |= A_INVIS;
        }
      } else {
        pair = PairFor(fg, bg);
      }
      wchar_t glyph[2] = {static_cast<wchar_t>(cp437::ToUnicode(cell.ch)), L'\0'};
      cchar_t out;
      setcchar(&out, glyph, attrs, pair, nullptr);
      mvadd_wch(r, c, &out);
    }
  }
  int row = cursor_row_ < 0 ? 0 : (cursor_row_ >= kScreenRows ? kScreenRows - 1 : cursor_row_);
  int col =
      cursor_col_ < 0 ? 0 : (cursor_col_ >= kScreenColumns ? kScreenColumns - 1 : cursor_col_);
  move(row, col);
  curs_set(1);
  refresh();
}

int LinuxTerminal::Decode(int status, unsigned int wide) {
  if (status == KEY_CODE_YES) {
    if (wide == KEY_RESIZE) {
      clearok(curscr, TRUE);
      Draw(true);
      return -1;
    }
    for (const auto& [curses_key, code] : kExtendedKeys) {
      if (static_cast<unsigned int>(curses_key) == wide) return code;
    }
    for (const auto& [curses_key, code] : named_sequences_) {
      if (static_cast<unsigned int>(curses_key) == wide) return code;
    }
    return -1;  // a key the program's keyboard never had
  }
  if (wide == 0) return -1;
  if (wide == 8 || wide == 127) return key::kBackspace;
  if (wide == 10 || wide == 13) return key::kEnter;
  if (wide < 32) return static_cast<int>(wide);  // Ctrl keys: 3 PgDn, 18 PgUp, 23 ...
  std::u32string typed(1, static_cast<char32_t>(wide));
  // Accents that come apart from their letter (a paste of decomposed text,
  // "e" then U+0301) arrive with it: they are taken with it and composed, é.
  // So is the rest of a pasted word of letters past Latin-1, for a Greek or
  // Cyrillic word to be transliterated whole, as imported text is.
  if (!cp437::IsCombiningMark(typed[0])) {
    timeout(0);
    auto letter = [](wint_t c) {
      return cp437::WordEnd(std::u32string(1, static_cast<char32_t>(c)), 0) == 1;
    };
    bool word = typed[0] >= 0x100 && letter(typed[0]);
    wint_t next = 0;
    int next_status;
    while ((next_status = get_wch(&next)) == OK &&
           (cp437::IsCombiningMark(next) || (word && letter(next)))) {
      typed.push_back(static_cast<char32_t>(next));
    }
    if (next_status == OK) unget_wch(next);
    if (next_status == KEY_CODE_YES) ungetch(static_cast<int>(next));
    if (typed.size() > 1) typed = cp437::Composed(typed);
  }
  if (typed.size() == 1) {
    if (std::optional<uint8_t> byte = cp437::FromUnicode(typed[0])) return TypedByte(*byte);
  }
  // Μουσακάς types as M o u s a k a s, Œ as O then E, € as E U R: the keys
  // wait in pending_ for ReadKey.
  if (std::optional<std::string> latin = cp437::TransliteratedWord(typed)) {
    for (char b : *latin) pending_.push_back(TypedByte(static_cast<uint8_t>(b)));
    return -1;
  }
  for (char32_t c : typed) {
    std::optional<std::string> spelled = cp437::Transliterate(c);
    if (!spelled) {
      Bell();
      continue;
    }
    for (char b : *spelled) pending_.push_back(TypedByte(static_cast<uint8_t>(b)));
  }
  return -1;
}

int LinuxTerminal::ReadEscapeSequence(char introducer) {
  // Parameter and intermediate bytes, then a final byte from @ to ~; the
  // Linux console's function keys have a second [ before theirs.
  std::string sequence(1, introducer);
  while (sequence.size() < kLongestSequence) {
    wint_t next = 0;
    int status = get_wch(&next);
    if (status == ERR) break;  // cut short
    if (status != OK || next < 0x20 || next > 0x7E) {
      int code = Decode(status, next);  // not part of it: a key of its own
      if (code != -1) pending_.push_back(code);
      break;
    }
    sequence.push_back(static_cast<char>(next));
    if (next >= 0x40 && sequence != "[[") {
      for (const auto& [usual, code] : kUsualSequences) {
        if (usual == sequence) return code;
      }
      break;
    }
  }
  return -1;  // one press of a key the program's keyboard never had
}

int LinuxTerminal::TakeKey() {
  if (!pending_.empty()) {
    int code = pending_.front();
    pending_.pop_front();
    return code;
  }
  wint_t wide = 0;
  timeout(0);
  int status = get_wch(&wide);
  if (status == ERR) return key::kNone;
  if (status == OK && wide == 27) {
    // Alt-C is ESC then c; ESC [ and ESC O begin a sequence curses did not
    // know; anything else after ESC is a key of its own.
    timeout(kEscapeDelayMs);
    wint_t next = 0;
    int next_status = get_wch(&next);
    if (next_status == OK && (next == 'c' || next == 'C')) return key::kAltC;
    if (next_status == OK && (next == '[' || next == 'O')) {
      return ReadEscapeSequence(static_cast<char>(next));
    }
    if (next_status != ERR) {
      int code = Decode(next_status, next);
      if (code != -1) pending_.push_back(code);
    }
    return key::kEsc;
  }
  return Decode(status, wide);
}

int LinuxTerminal::ReadKey(int timeout_ms) {
  if (restored_) return key::kNone;
  int64_t deadline = timeout_ms < 0 ? -1 : MonotonicMs() + timeout_ms;
  while (g_signal == 0) {
    int code = TakeKey();
    if (code == -1) continue;  // consumed; look again before waiting
    if (code != key::kNone) {
      if (!TooSmall()) return code;
      continue;  // keys typed while the screen cannot be shown are not taken blind
    }
    int wait_ms = -1;
    if (deadline >= 0) {
      int64_t left = deadline - MonotonicMs();
      if (left <= 0) return key::kNone;
      wait_ms = static_cast<int>(left);
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    int n = poll(fds, g_wake[0] >= 0 ? 2 : 1, wait_ms);
    if (n < 0 && errno != EINTR) return key::kNone;
    if (n > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      // The terminal is gone (a hang-up that sent no signal, e.g. because
      // SIGHUP was ignored by whoever started us): leave as on SIGHUP.
      g_signal = SIGHUP;
    }
  }
  return key::kNone;
}

}  // namespace quillaby
