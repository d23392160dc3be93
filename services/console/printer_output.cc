/*
 * Turns line, positioned and eject requests into printer bytes while tracking the row and column
 * they lead to. The public methods update the position first and then pass their bytes to Send, so
 * the position moves on even when the write fails.
 */
#include "services/console/printer_output.h"

#include <string>

namespace quillaby {
namespace {

constexpr uint8_t kPaperOut = 0x20;

}  // namespace

Status PrinterOutput::Send(std::string_view bytes) {
  if (bytes.empty()) return Status();
  if (port_.Write(bytes) == 0) return Status();
  int code = (port_.Status() & kPaperOut) ? kDosPrinterOutOfPaper : kDosWriteFault;
  return Status::Dos(code, "PRN");
}

Status PrinterOutput::NewLine() {
  std::string bytes = "\r\n";
  bytes.append(static_cast<size_t>(margin_), ' ');
  ++row_;
  col_ = margin_;
  return Send(bytes);
}

Status PrinterOutput::Text(std::string_view bytes) {
  col_ += static_cast<int>(bytes.size());
  return Send(bytes);
}

Status PrinterOutput::TextAt(int row, int col, std::string_view bytes) {
  std::string out;
  // Paper cannot go back: from row 5, a request for row 3 sends a form feed and then three CR LF.
  if (row < row_) {
    out.push_back('\f');
    row_ = 0;
    col_ = 0;
  }
  while (row_ < row) {
    out += "\r\n";
    ++row_;
    col_ = 0;
  }
  if (col < col_) {
    out.push_back('\r');
    col_ = 0;
  }
  if (col > col_) {
    out.append(static_cast<size_t>(col - col_), ' ');
    col_ = col;
  }
  out.append(bytes);
  col_ += static_cast<int>(bytes.size());
  return Send(out);
}

Status PrinterOutput::Eject() {
  row_ = 0;
  col_ = 0;
  return Send("\f");
}

}  // namespace quillaby
