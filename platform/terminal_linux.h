// LinuxTerminal: the PC display and keyboard on an ncursesw terminal.
//
// Output: the 80x25 cells are drawn at the top left as their code page 437
// glyphs in UTF-8, attributes as colour pairs (bright as bold, blink as
// blink); only cells that changed since the last frame are touched. Without
// colours, or with NO_COLOR present and non-empty, the display is monochrome
// (video mode 7): a cell with a non-black background shows in reverse video,
// so input fields stay visible. A terminal smaller than 80x25 shows a notice
// until it is resized. Under a locale that is not UTF-8 the character type
// falls back to C.UTF-8, since the glyphs need it.
//
// Input: raw mode, so Ctrl-C is key 3 (PgDn) and not a signal. Extended keys
// map to the codes of platform/keys.h, Alt-C only as ESC followed by c. The
// usual terminals' sequences for the program's keys (keypad included) count
// as those keys whatever this terminal's description names them; any other
// escape sequence is dropped whole (Ctrl-Left), never taken as Esc followed
// by its letters. A typed character is its code page 437 byte (control
// glyphs as key::kControlGlyphBase + byte); one that code page 437 lacks is
// typed as its transliteration (Œ as O E, € as E U R, “ as "), and one with
// no form at all rings the bell and is dropped.
//
// SIGTERM, SIGHUP, SIGINT and SIGQUIT only set a flag (TerminationSignal)
// and wake ReadKey, which then returns key::kNone at once; SIGPIPE is
// ignored. A terminal that goes away without a signal (stdin hangs up)
// counts as SIGHUP. A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) gives
// the terminal back with what a signal handler may safely do (the exit
// sequences prepared at start, the tty modes found then) and dies of its
// signal.
// Keys typed while the terminal is too small are dropped. After Restore,
// Present does nothing and ReadKey returns key::kNone at once.
#ifndef QUILLABY_PLATFORM_TERMINAL_LINUX_H_
#define QUILLABY_PLATFORM_TERMINAL_LINUX_H_

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal.h"

namespace quillaby {

inline constexpr char kTerminalTooSmall[] =
    "Quillaby needs a terminal of at least 80 columns by 25 rows";

class LinuxTerminal : public Terminal {
 public:
  // Takes over the terminal on stdin/stdout; nothing (and `error` set, one
  // line, before anything is sent to it) when there is no usable terminal:
  // not a tty, TERM unset or unknown, or one that cannot move the cursor
  // (TERM=dumb, a printing terminal). Only one may exist at a time.
  static std::unique_ptr<LinuxTerminal> Open(std::string* error);
  ~LinuxTerminal() override;
  LinuxTerminal(const LinuxTerminal&) = delete;
  LinuxTerminal& operator=(const LinuxTerminal&) = delete;

  void Present(const CellGrid& cells, int cursor_row, int cursor_col) override;
  int ReadKey(int timeout_ms) override;
  void Bell() override;
  int VideoMode() const override { return monochrome_ ? 7 : 3; }
  int TerminationSignal() const override;
  void Restore() override;

 private:
  LinuxTerminal() = default;
  bool Start(std::string* error);
  // One key already decoded, or key::kNone when none is waiting; -1 for a
  // key that was consumed without producing a code (resize, dropped input).
  int TakeKey();
  int Decode(int status, unsigned int wide);
  // The rest of an escape sequence that curses did not know, read whole: the
  // program's key it stands for, else -1 (dropped, so that no part of it is
  // taken for Esc and typed letters).
  int ReadEscapeSequence(char introducer);
  void Draw(bool everything);
  bool TooSmall() const;

  bool started_ = false;
  bool restored_ = false;
  bool monochrome_ = false;
  bool have_frame_ = false;
  bool showing_notice_ = false;
  CellGrid cells_{};
  CellGrid drawn_{};
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  std::deque<int> pending_;  // keys read ahead (after an ESC)
  // Curses key codes of the usual sequences under this terminal's
  // description, with the program's key each stands for.
  std::vector<std::pair<int, int>> named_sequences_;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_TERMINAL_LINUX_H_
