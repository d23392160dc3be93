// PrinterOutput: the byte stream to LPT1 with the printer's row and column.
//
// Line output: every line starts with CR LF and the margin in blanks; text
// sent between lines (??) gets no margin. Positioned output (SAY with the
// device set to the printer): CR LF down to the row, a row above the
// current one ejects the page first, CR when left of the current column,
// then blanks up to the column. EJECT sends a form feed; the row and column
// are 0 afterwards.
//
// Every write is checked: each operation that fails returns one Status
// (DOS error 28 "PRN" when the printer reports paper out, else 29 "PRN").
#ifndef QUILLABY_SERVICES_CONSOLE_PRINTER_OUTPUT_H_
#define QUILLABY_SERVICES_CONSOLE_PRINTER_OUTPUT_H_

#include <string_view>

#include "platform/printer_port.h"
#include "services/base/status.h"

namespace quillaby {

class PrinterOutput {
 public:
  explicit PrinterOutput(PrinterPort& port) : port_(port) {}

  void set_margin(int margin) { margin_ = margin < 0 ? 0 : margin; }
  int margin() const { return margin_; }
  int row() const { return row_; }
  int col() const { return col_; }

  Status NewLine();                     // CR LF and the margin
  Status Text(std::string_view bytes);  // at the current position
  // Text at row, col (the margin is added to the column by the caller).
  Status TextAt(int row, int col, std::string_view bytes);
  Status Eject();

 private:
  Status Send(std::string_view bytes);

  PrinterPort& port_;
  int margin_ = 0;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_PRINTER_OUTPUT_H_
