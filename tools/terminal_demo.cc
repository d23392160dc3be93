// terminal_demo: shows what the terminal backend does. It draws a double
// frame, a line of accented code page 437 letters and all 256 bytes (rows 14
// to 21, from column 2), then lists the code of
// every key read (F1 28, PgDn 3, é 130, ...) until 'q', and restores the
// terminal. SIGTERM or SIGHUP end it the same way. '!' makes it overflow its
// stack, for the test that a crash with no stack left still gives the
// terminal back.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/terminal_linux.h"

namespace quillaby {
namespace {

class Screen {
 public:
  void Put(int row, int col, std::string_view bytes, uint8_t attr = 0x07) {
    for (unsigned char b : bytes) {
      if (col >= kScreenColumns) break;
      cells_[row * kScreenColumns + col++] = Cell{b, attr};
    }
  }
  void Put(int row, int col, uint8_t byte, uint8_t attr = 0x07) {
    cells_[row * kScreenColumns + col] = Cell{byte, attr};
  }
  void ClearRow(int row) {
    for (int c = 0; c < kScreenColumns; ++c) Put(row, c, ' ');
  }
  const CellGrid& cells() const { return cells_; }

 private:
  CellGrid cells_{};
};

// The frame bytes in their order: corners and sides clockwise from top left.
void DrawFrame(Screen& screen, int top, int left, int bottom, int right) {
  screen.Put(top, left, 201);
  screen.Put(top, right, 187);
  screen.Put(bottom, right, 188);
  screen.Put(bottom, left, 200);
  for (int c = left + 1; c < right; ++c) {
    screen.Put(top, c, 205);
    screen.Put(bottom, c, 205);
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen.Put(r, left, 186);
    screen.Put(r, right, 186);
  }
}

volatile bool g_never = false;

// Calls itself until the stack runs out.
int Overflow(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (g_never) return frame[0];
  return Overflow(depth + 1) + frame[0];
}

int Run() {
  std::string error;
  std::unique_ptr<LinuxTerminal> terminal = LinuxTerminal::Open(&error);
  if (!terminal) {
    std::fprintf(stderr, "terminal_demo: %s\n", error.c_str());
    return 1;
  }
  Screen screen;
  DrawFrame(screen, 0, 0, 6, 40);
  screen.Put(1, 2, "Terminal demo");
  // "Café crème brûlée, Señor Müller" in code page 437.
  screen.Put(2, 2,
             "Caf\x82 cr\x8Ame br\x96l\x82"
             "e, Se\xA4or M\x81ller");
  screen.Put(3, 2, "Glyphs: \x01\x02\x03\x04\x7F\xB0\xB1\xB2\xDB");
  screen.Put(4, 2, "Enhanced", 0x70);
  screen.Put(
      5, 2,
      "Video mode " + std::to_string(terminal->VideoMode()) + ", pid " + std::to_string(getpid()));
  screen.Put(8, 0, "Press keys; q quits.");
  // Every code page 437 byte, 32 to a row.
  for (int b = 0; b < 256; ++b) screen.Put(14 + b / 32, 2 + b % 32, static_cast<uint8_t>(b));
  std::string codes = "Keys:";
  screen.Put(10, 0, codes);
  int cursor_col = static_cast<int>(codes.size());
  terminal->Present(screen.cells(), 10, cursor_col);
  while (true) {
    int code = terminal->ReadKey(-1);
    if (terminal->TerminationSignal() != 0) break;
    if (code == 'q') break;
    if (code == '!') return Overflow(0);
    if (code == key::kNone) continue;
    std::string item(1, ' ');
    item += std::to_string(code);
    if (codes.size() + item.size() > kScreenColumns) codes = "Keys:";
    codes += item;
    screen.ClearRow(10);
    screen.Put(10, 0, codes);
    screen.ClearRow(12);
    screen.Put(12, 0, "Last key: " + std::to_string(code));
    terminal->Present(screen.cells(), 10, static_cast<int>(codes.size()));
  }
  int signal_number = terminal->TerminationSignal();
  terminal->Restore();
  if (signal_number != 0) std::printf("terminal_demo: ended by signal %d\n", signal_number);
  return 0;
}

}  // namespace
}  // namespace quillaby

int main() { return quillaby::Run(); }
