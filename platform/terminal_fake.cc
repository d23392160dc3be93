/*
 * Plays a test's scripted keyboard and keeps its screen: the script methods append to one queue,
 * ReadKey consumes it from the front, and Row, Text and Attr read the frame Present last copied.
 */
#include "platform/terminal_fake.h"

namespace quillaby {

void FakeTerminal::Type(std::string_view text) {
  // Unsigned, so a byte above 127 gives a positive key code: 0x82 is 130, not -126.
  for (unsigned char c : text) script_.push_back({Item::kKey, c, nullptr});
}

void FakeTerminal::Press(int key) { script_.push_back({Item::kKey, key, nullptr}); }

void FakeTerminal::Pause() { script_.push_back({Item::kPause, 0, nullptr}); }

void FakeTerminal::Then(std::function<void()> action) {
  script_.push_back({Item::kAction, 0, std::move(action)});
}

void FakeTerminal::Present(const CellGrid& cells, int cursor_row, int cursor_col) {
  cells_ = cells;
  cursor_row_ = cursor_row;
  cursor_col_ = cursor_col;
  ++presents_;
}

int FakeTerminal::ReadKey(int timeout_ms) {
  if (signal_ != 0) return 0;
  while (true) {
    if (script_.empty()) throw ScriptExhausted();
    // Taken off the queue before it runs, so an action may itself add to the script.
    Item item = std::move(script_.front());
    script_.pop_front();
    switch (item.kind) {
      case Item::kKey:
        return item.key;
      case Item::kPause:
        if (timeout_ms >= 0) {
          clock_.Advance(timeout_ms);
          return 0;
        }
        break;
      case Item::kAction:
        item.action();
        // The action may have set the signal; the items after it then stay queued.
        if (signal_ != 0) return 0;
        break;
    }
  }
}

std::string FakeTerminal::Row(int row) const {
  std::string text;
  for (int c = 0; c < kScreenColumns; ++c)
    text.push_back(static_cast<char>(cells_[row * kScreenColumns + c].ch));
  return text;
}

std::string FakeTerminal::Text() const {
  std::string text;
  // 25 rows of 80 bytes and 24 separators make 2024 bytes.
  for (int r = 0; r < kScreenRows; ++r) {
    if (r > 0) text.push_back('\n');
    text += Row(r);
  }
  return text;
}

uint8_t FakeTerminal::Attr(int row, int col) const {
  return cells_[row * kScreenColumns + col].attr;
}

}  // namespace quillaby
