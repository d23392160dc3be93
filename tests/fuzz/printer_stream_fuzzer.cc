// Fuzzes the software printer's stream interpreter: any byte stream, with
// any of the four code sets or strings of its own, must give sheets whose
// characters are printable and sit on the sheet, and must turn into text;
// read in pieces it must give the same text. The first byte chooses the
// code set (bits 0-1), the paper (bits 2-3), whether nine strings of the
// input's own follow (bit 4), each after a length byte (0 to 4), and the
// size of the pieces (bits 5-7: 1 to 8 bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/printer/code_sets.h"
#include "services/printer/paper.h"
#include "services/printer/stream_interpreter.h"
#include "services/printer/text_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillaby;
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const uint8_t choice = static_cast<uint8_t>(input[0]);
  input.remove_prefix(1);
  CodeSet codes = CodeSet::Of(PrinterCodeSetFor(1 + (choice & 3)));
  static const char* const kPapers[] = {"letter", "a4", "fanfold", "card"};
  const Paper paper = *PaperNamed(kPapers[(choice >> 2) & 3]);
  if (choice & 0x10) {
    for (std::string& code : codes.codes) {
      if (input.empty()) break;
      const size_t length = std::min<size_t>(static_cast<uint8_t>(input[0]) % 5, input.size() - 1);
      code = std::string(input.substr(1, length));
      input.remove_prefix(1 + length);
    }
  }
  const PrintedJob job = InterpretStream(input, codes, paper.form_length);
  if (!job.sheets.empty() && job.sheets.back().empty()) std::abort();
  for (const Sheet& sheet : job.sheets) {
    for (const PrintedRun& run : sheet.runs) {
      const std::string_view bytes = sheet.BytesOf(run);
      if (bytes.size() != run.length || bytes.empty() || bytes.front() == ' ' ||
          bytes.back() == ' ') {
        std::abort();
      }
      for (char c : bytes) {
        if (static_cast<uint8_t>(c) < ' ' || c == 127) std::abort();
      }
      if (run.x < 0 || run.column < 0 || run.line < 0 || run.y < 0 || run.y >= paper.form_length)
        std::abort();
    }
  }
  for (const SkippedBytes& skipped : job.skipped) {
    if (skipped.bytes.empty() || skipped.offset + skipped.bytes.size() > input.size()) std::abort();
  }
  const std::string text = WriteText(job);

  PrintedJob pieces;
  StreamInterpreter interpreter(codes, paper.form_length, [&pieces](const Sheet& sheet) {
    pieces.sheets.push_back(sheet);
    return Status();
  });
  const size_t piece = 1 + (choice >> 5);
  for (size_t at = 0; at < input.size(); at += piece) {
    if (!interpreter.Feed(input.substr(at, piece)).ok()) std::abort();
  }
  if (!interpreter.Finish().ok() || interpreter.skipped() != job.skipped.size() ||
      WriteText(pieces) != text) {
    std::abort();
  }
  return 0;
}
