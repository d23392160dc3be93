// Screen: the 80x25 model of cells and a cursor that the console draws into.
//
// Writing goes from the cursor to the right and continues at column 0 of the
// next row after column 79. The last cell (row 24, column 79) clips: what
// would go past it is dropped, the screen never scrolls and nothing is ever
// written outside the model. Bytes are stored as they are (code page 437);
// interpreting BEL, CR and LF is the console's business.
#ifndef QUILLABY_SERVICES_CONSOLE_SCREEN_H_
#define QUILLABY_SERVICES_CONSOLE_SCREEN_H_

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace quillaby {

inline constexpr int kScreenCells = kScreenRows * kScreenColumns;

class Screen {
 public:
  Screen();

  // Every cell blank in `attr`; cursor 0,0.
  void Clear(uint8_t attr);
  // Blanks rows row-24, columns col-79 in `attr`; the cursor goes to row, col.
  void ClearFrom(int row, int col, uint8_t attr);

  // Positions outside the model: negative rows and columns count as 0; a
  // column past 79 continues on the following rows; beyond the last cell
  // the cursor stands "past the end" and writes are dropped.
  void MoveTo(int row, int col);
  // Writes the bytes at the cursor in `attr`, moving it on.
  void Write(std::string_view bytes, uint8_t attr);
  // One cell, cursor unchanged; ignored outside the model.
  void Put(int row, int col, uint8_t ch, uint8_t attr);

  // Cursor to column 0 of the next row; on row 24 it stays on row 24.
  void NewLine();
  void CarriageReturn();  // column 0 of the cursor's row
  void LineFeed();        // the next row, same column; row 24 stays

  // Frame string order: top-left, top, top-right, right, bottom-right,
  // bottom, bottom-left, left; a shorter string repeats its last byte, a
  // ninth byte fills the inside. An empty string draws nothing. The cursor
  // ends at top + 1, left + 1.
  void Box(int top, int left, int bottom, int right, std::string_view frame, uint8_t attr);

  // One saved copy of the cells and the cursor.
  void Save();
  void Restore();  // nothing when nothing was saved

  int row() const;  // the cursor; past the end it reads 24, 79
  int col() const;
  // Linear cursor position 0..kScreenCells (kScreenCells: past the end).
  int position() const { return pos_; }
  void set_position(int pos);

  const CellGrid& cells() const { return cells_; }
  CellGrid& mutable_cells() { return cells_; }
  std::string RowText(int row) const;  // 80 bytes; "" outside 0-24

 private:
  CellGrid cells_{};
  int pos_ = 0;
  CellGrid saved_cells_{};
  int saved_pos_ = 0;
  bool has_saved_ = false;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_SCREEN_H_
