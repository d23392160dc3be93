/*
 * Renders a captured printer stream to PDF or text. Input pieces go to the stream interpreter,
 * which hands each finished sheet to a sheet writer; the writer's bytes pass through one sink to a
 * replacement file or to standard output. Reading, drawing and writing keep separate errors, so
 * the message can name the side that failed. The output is put in place as the last step, after
 * every error has been checked.
 */
#include "app/printing/render_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "app/model/box_files.h"
#include "platform/file_writer.h"
#include "services/printer/code_set_file.h"
#include "services/printer/code_sets.h"
#include "services/printer/paper.h"
#include "services/printer/pdf_writer.h"
#include "services/printer/sheet_fit.h"
#include "services/printer/stream_interpreter.h"
#include "services/printer/text_writer.h"

namespace quillaby {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillaby render: %s\n", message.c_str());
  return 1;
}

// The size test comes first: without it the subtraction would wrap for a text shorter than `tail`.
// Case counts, so "OUT.TXT" does not end in ".txt".
bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Past this many bytes the input is taken for one that never ends
// (/dev/zero, a device): the stream of a 3,000-page printout is some 22 MB.
constexpr uint64_t kMostStreamBytes = uint64_t{256} << 20;

// Reads the file at `path` in pieces, each handed to `piece` in turn; false
// with errno set when it cannot be read (a directory fails here too, with
// EISDIR), EFBIG past kMostStreamBytes.
bool ReadInPieces(FileSystem& fs, const std::string& path,
                  const std::function<Status(std::string_view)>& piece, Status* stopped) {
  std::unique_ptr<ReadStream> stream;
  if (int err = fs.OpenStream(path, &stream)) {
    errno = err;
    return false;
  }
  std::vector<char> buffer(1 << 16);
  uint64_t total = 0;
  for (;;) {
    size_t n = 0;
    int err = stream->Read(buffer.data(), buffer.size(), &n);
    // Tested before the piece is handed on, so the piece that crosses the limit is never drawn; a
    // stream of exactly the limit still passes.
    if (err == 0 && total + n > kMostStreamBytes) err = EFBIG;
    if (err != 0 || n == 0) {
      errno = err;
      return err == 0;
    }
    total += n;
    *stopped = piece(std::string_view(buffer.data(), n));
    // A failed piece is not a read error: the result stays true and the caller finds the failure
    // in `*stopped`.
    if (!stopped->ok()) return true;
  }
}

// The rendered file as it is drawn, through a FileWriter: OUT is replaced
// only when it is whole. Without one it goes to standard output.
class OutputSink : public ByteSink {
 public:
  explicit OutputSink(FileWriter* file) : file_(file) {}
  int Write(std::string_view bytes) override {
    // The first error sticks: later writes are refused, so no bytes can follow a gap.
    if (error_ != 0) return error_;
    if (file_ != nullptr) {
      error_ = file_->Append(bytes);
    } else if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
      // A short fwrite need not set errno; EIO keeps the failure from looking like success.
      error_ = errno != 0 ? errno : EIO;
    }
    return error_;
  }
  int error() const { return error_; }

 private:
  FileWriter* file_;
  int error_ = 0;
};

// Bytes 1B 40 give "1B 40". The unsigned loop variable keeps bytes from 80 up from being
// sign-extended to eight digits; the buffer holds a blank, two digits and the terminator.
std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", byte);
    out += buffer;
  }
  return out;
}

void ListSkipped(const SkippedBytes& skipped) {
  std::fprintf(stderr, "offset %zu: unknown %s\n", skipped.offset, Hex(skipped.bytes).c_str());
}

}  // namespace

int RunRenderCommand(FileSystem& fs, const RenderOptions& options) {
  // "-" is standard input or output.
  const std::string in = options.in == "-" ? "standard input" : options.in;
  const std::string out = options.out == "-" ? "standard output" : options.out;
  const bool to_stdout = options.out == "-";
  if (std::string own = to_stdout ? "" : BoxFileAt(fs, out); !own.empty()) {
    return Fail("cannot write " + out + ": it is the recipe box's " + own);
  }

  CodeSet codes;
  if (options.printer) {
    codes = CodeSet::Of(*options.printer);
  } else {
    // Without --config this name serves only the error message.
    const std::string store = options.config.value_or("CONFIG.MEM");
    const Status s =
        options.config ? ReadCodeSetFile(fs, store, &codes) : ReadWorkingCodeSet(fs, &codes);
    if (!s.ok()) {
      return Fail("cannot read the printer codes from " + store + ": " + s.InWords());
    }
  }
  const Paper paper = options.paper.value_or(DefaultPaper());
  std::unique_ptr<FileWriter> file;
  // Opened before any input is read, so an output that cannot be written fails early. For standard
  // output `file` stays null, which the sink takes as its sign to use stdout.
  if (int err = to_stdout ? 0 : FileWriter::ForReplacing(fs, out, &file); err != 0) {
    return Fail("cannot write " + out + ": " + std::strerror(err));
  }
  OutputSink sink(file.get());
  std::unique_ptr<SheetWriter> writer;
  // With "-" `out` reads "standard output", so the format is PDF unless the options say otherwise.
  const bool text = options.text.value_or(EndsWith(out, ".txt"));
  if (text) {
    writer = std::make_unique<TextWriter>(sink);
  } else if (Status s = OpenPdfWriter(paper, sink, &writer); !s.ok()) {
    return Fail("cannot render " + out + ": " + s.InWords());
  }
  FitSummary fitted;
  StreamInterpreter interpreter(
      codes, paper.form_length,
      [&](const Sheet& sheet) {
        if (!text) fitted.Add(FitScale(sheet, paper));
        return writer->WriteSheet(sheet);
      },
      options.list_unknown ? ListSkipped : StreamInterpreter::SkipHandler());
  Status drawn;
  if (!ReadInPieces(
          fs, options.in == "-" ? "/dev/stdin" : in,
          [&](std::string_view piece) { return interpreter.Feed(piece); }, &drawn)) {
    if (errno == EFBIG) {
      return Fail("cannot read " + in + ": more than " + std::to_string(kMostStreamBytes >> 20) +
                  " MB, too long for a printer stream");
    }
    return Fail("cannot read " + in + ": " + std::strerror(errno));
  }
  // The interpreter finishes first, as it may still hand over a sheet and needs a writer that is
  // still open.
  if (drawn.ok()) drawn = interpreter.Finish();
  if (drawn.ok()) drawn = writer->Finish();
  if (interpreter.skipped() > 0 && !options.list_unknown) {
    std::fprintf(stderr,
                 "quillaby render: %zu unknown control codes skipped (--unknown lists them)\n",
                 interpreter.skipped());
  }
  if (std::string note = fitted.Note(paper); !note.empty()) {
    std::fprintf(stderr, "quillaby render: %s\n", note.c_str());
  }
  // Asked before `drawn`, so a failed write is reported with its system error even when it also
  // stopped the drawing.
  if (sink.error() != 0) {
    return Fail("cannot write " + out + ": " + std::strerror(sink.error()));
  }
  if (!drawn.ok()) return Fail("cannot render " + out + ": " + drawn.InWords());
  writer.reset();
  if (to_stdout) {
    // fwrite may only have filled the buffer; a full disk can first show here.
    if (std::fflush(stdout) != 0)
      return Fail("cannot write standard output: " + std::string(std::strerror(errno)));
    return 0;
  }
  if (int err = file->Replace(); err != 0) {
    return Fail("cannot write " + out + ": " + std::strerror(err));
  }
  return 0;
}

}  // namespace quillaby
