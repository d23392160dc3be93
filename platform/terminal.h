// Terminal: the PC's text display and keyboard. The screen model above hands
// it 80x25 cells of a code page 437 byte and a colour attribute; the terminal
// shows them (sending only what changed) and never receives escape sequences
// from the program.
//
// Attribute byte as on the PC: bits 0-2 foreground (1 blue, 2 green, 4 red),
// bit 3 bright, bits 4-6 background, bit 7 blink.
#ifndef QUILLABY_PLATFORM_TERMINAL_H_
#define QUILLABY_PLATFORM_TERMINAL_H_

#include <array>
#include <cstdint>

namespace quillaby {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

using CellGrid = std::array<Cell, kScreenRows * kScreenColumns>;

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the cells and the cursor.
  virtual void Present(const CellGrid& cells, int cursor_row, int cursor_col) = 0;
  // The next key (codes of platform/keys.h), waiting at most `timeout_ms`
  // (-1: no limit); key::kNone when none came in time. Returns key::kNone at
  // once when a termination signal has arrived (see TerminationSignal).
  virtual int ReadKey(int timeout_ms) = 0;
  virtual void Bell() = 0;
  // BIOS video mode: 7 for a monochrome display, 3 for colour text.
  virtual int VideoMode() const = 0;
  // SIGTERM or SIGHUP once it has arrived (0 before): the program must close
  // its files and leave.
  virtual int TerminationSignal() const = 0;
  // Gives the terminal back as it was found (idempotent).
  virtual void Restore() = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_TERMINAL_H_
