/*
 * Stores the cells row by row in one array and the cursor as a single index into it, so row r,
 * column c is r * 80 + c. The index runs from 0 to kScreenCells, where the top value means past
 * the end. Write tests for that value before storing, and row() and col() clamp it to the last
 * cell, so the line movements built on them need no case for it.
 */
#include "services/console/screen.h"

#include <algorithm>

namespace quillaby {

Screen::Screen() { Clear(0x07); }

void Screen::Clear(uint8_t attr) {
  cells_.fill(Cell{' ', attr});
  pos_ = 0;
}

void Screen::ClearFrom(int row, int col, uint8_t attr) {
  row = std::max(row, 0);
  col = std::max(col, 0);
  // A column past 79 blanks nothing, yet MoveTo below still carries the cursor on to a following
  // row.
  for (int r = row; r < kScreenRows; ++r) {
    for (int c = col; c < kScreenColumns; ++c) cells_[r * kScreenColumns + c] = Cell{' ', attr};
  }
  MoveTo(row, col);
}

void Screen::MoveTo(int row, int col) {
  // The product is taken in long long because a huge row times 80 would overflow int; once capped
  // at kScreenCells it fits the cast.
  long long linear = static_cast<long long>(std::max(row, 0)) * kScreenColumns + std::max(col, 0);
  pos_ = static_cast<int>(std::min<long long>(linear, kScreenCells));
}

void Screen::set_position(int pos) { pos_ = std::clamp(pos, 0, kScreenCells); }

void Screen::Write(std::string_view bytes, uint8_t attr) {
  for (unsigned char ch : bytes) {
    if (pos_ >= kScreenCells) return;
    cells_[pos_++] = Cell{ch, attr};
  }
}

void Screen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenColumns) return;
  cells_[row * kScreenColumns + col] = Cell{ch, attr};
}

// From past the end row() is 24, so the cursor lands on 1920 and writes take effect again.
void Screen::NewLine() { pos_ = std::min(row() + 1, kScreenRows - 1) * kScreenColumns; }

void Screen::CarriageReturn() { pos_ = row() * kScreenColumns; }

void Screen::LineFeed() { pos_ = std::min(row() + 1, kScreenRows - 1) * kScreenColumns + col(); }

void Screen::Box(int top, int left, int bottom, int right, std::string_view frame, uint8_t attr) {
  if (!frame.empty()) {
    auto part = [&](size_t i) -> uint8_t {
      // With a two-byte frame, part(5) reads index min(5, 1) = 1. An empty frame would wrap the
      // subtraction, hence the test above.
      return static_cast<uint8_t>(frame[std::min(i, std::min<size_t>(frame.size(), 8) - 1)]);
    };
    Put(top, left, part(0), attr);
    for (int c = left + 1; c < right; ++c) Put(top, c, part(1), attr);
    Put(top, right, part(2), attr);
    for (int r = top + 1; r < bottom; ++r) Put(r, right, part(3), attr);
    Put(bottom, right, part(4), attr);
    for (int c = right - 1; c > left; --c) Put(bottom, c, part(5), attr);
    Put(bottom, left, part(6), attr);
    for (int r = bottom - 1; r > top; --r) Put(r, left, part(7), attr);
    if (frame.size() > 8) {
      for (int r = top + 1; r < bottom; ++r) {
        for (int c = left + 1; c < right; ++c) Put(r, c, static_cast<uint8_t>(frame[8]), attr);
      }
    }
  }
  MoveTo(top + 1, left + 1);
}

void Screen::Save() {
  saved_cells_ = cells_;
  saved_pos_ = pos_;
  has_saved_ = true;
}

void Screen::Restore() {
  if (!has_saved_) return;
  cells_ = saved_cells_;
  pos_ = saved_pos_;
}

int Screen::row() const { return std::min(pos_, kScreenCells - 1) / kScreenColumns; }

int Screen::col() const { return std::min(pos_, kScreenCells - 1) % kScreenColumns; }

std::string Screen::RowText(int row) const {
  std::string text;
  if (row < 0 || row >= kScreenRows) return text;
  text.reserve(kScreenColumns);
  for (int c = 0; c < kScreenColumns; ++c) {
    text.push_back(static_cast<char>(cells_[row * kScreenColumns + c].ch));
  }
  return text;
}

}  // namespace quillaby
