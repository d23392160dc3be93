/*
 * Turns a destination string into a printer port. The "pdf|" prefix is tested before the suffixes,
 * so "pdf|cat > out.pdf" is a command and not a numbered file; what matches nothing goes to the
 * raw port. The rendering ports differ only in format and in the output they are given.
 */
#include "platform/printer_port_linux.h"
#include "services/base/text.h"
#include "services/printer/appended_file_output.h"
#include "services/printer/code_set_file.h"
#include "services/printer/numbered_file_output.h"
#include "services/printer/printer_choice.h"
#include "services/printer/printer_port_output.h"
#include "services/printer/rendering_printer_port.h"

namespace quillaby {
namespace {

// `tail` must be in upper case, since only the text is converted. The text must be longer than the
// tail, which keeps the subtraction from wrapping and leaves a bare ".pdf", with no name before
// it, to the raw port.
bool EndsWithNoCase(const std::string& text, std::string_view tail) {
  return text.size() > tail.size() && UpperText(text.substr(text.size() - tail.size())) == tail;
}

std::unique_ptr<PrinterPort> Rendering(FileSystem& fs, RenderFormat format,
                                       std::unique_ptr<RenderedOutput> output,
                                       PrintoutRecord* record) {
  // Holds `fs` by reference and reads the code set when the port calls it, not while the port is
  // being opened.
  auto code_set = [&fs](CodeSet* codes) { return ReadWorkingCodeSet(fs, codes); };
  return std::make_unique<RenderingPrinterPort>(
      fs, format, DefaultPaper(), code_set, std::move(output), kPrinterLog, kUnprintedJob, record);
}

std::unique_ptr<LinuxPrinterPort> RawPort(const std::string& destination) {
  auto port = std::make_unique<LinuxPrinterPort>(destination);
  port->set_log_path(kPrinterLog);
  return port;
}

}  // namespace

std::unique_ptr<PrinterPort> OpenPrinterPort(FileSystem& fs, const std::string& destination,
                                             PrintoutRecord* record) {
  constexpr std::string_view kPdfCommand = "pdf|";
  if (destination.rfind(kPdfCommand, 0) == 0) {
    // One less than the prefix length keeps the bar: "pdf|lpr" becomes "|lpr", the form in which
    // the raw port is given a command.
    auto command = RawPort(destination.substr(kPdfCommand.size() - 1));
    return Rendering(fs, RenderFormat::kPdf,
                     std::make_unique<PrinterPortOutput>(fs, std::move(command), kUnprintedJob),
                     record);
  }
  if (EndsWithNoCase(destination, ".PDF")) {
    return Rendering(fs, RenderFormat::kPdf,
                     std::make_unique<NumberedFileOutput>(fs, destination, record), record);
  }
  if (EndsWithNoCase(destination, ".TXT")) {
    return Rendering(fs, RenderFormat::kText, std::make_unique<AppendedFileOutput>(fs, destination),
                     record);
  }
  return RawPort(destination);
}

}  // namespace quillaby
