#include "app/printing/render_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/model/box_files.h"
#include "services/printer/code_set_file.h"
#include "services/printer/code_sets.h"
#include "services/printer/output_file.h"
#include "services/printer/paper.h"
#include "services/printer/pdf_writer.h"
#include "services/printer/stream_interpreter.h"
#include "services/printer/text_writer.h"

namespace quillaby {
namespace {

constexpr char kUsage[] =
    "Usage: quillaby render [--printer EPSONFX|TOSHIBA|OKIDATA|NECP3 | --config CONFIG.MEM] "
    "[--paper letter|a4|fanfold|card] [--format pdf|text] [--unknown] IN OUT\n";

struct Options {
  std::optional<std::string> printer;
  std::optional<std::string> config;
  std::optional<Paper> paper;
  std::optional<bool> text;
  bool list_unknown = false;
  std::vector<std::string> files;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "quillaby render: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// The error line's text without its leading blanks.
std::string Detail(const Status& status) {
  const std::string message = status.Message();
  return message.substr(message.find_first_not_of(' '));
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillaby render: %s\n", message.c_str());
  return 1;
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Parses `args` into `options`; an empty text, or what is wrong with them.
std::string Parse(const std::vector<std::string>& args, Options* options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value =
        arg == "--printer" || arg == "--config" || arg == "--paper" || arg == "--format";
    if (takes_value && i + 1 == args.size()) return arg + " needs a value";
    if (arg == "--printer") {
      const std::string& name = args[++i];
      if (PrinterCodeSetNamed(name) == nullptr) return "unknown printer " + name;
      options->printer = name;
    } else if (arg == "--config") {
      options->config = args[++i];
    } else if (arg == "--paper") {
      options->paper = PaperNamed(args[++i]);
      if (!options->paper) return "unknown paper " + args[i];
    } else if (arg == "--format") {
      const std::string& format = args[++i];
      if (format != "pdf" && format != "text") return "unknown format " + format;
      options->text = format == "text";
    } else if (arg == "--unknown") {
      options->list_unknown = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg;
    } else {
      options->files.push_back(arg);
    }
  }
  if (options->printer && options->config) return "--printer and --config exclude each other";
  if (options->files.size() != 2) return "needs the files IN and OUT";
  return "";
}

// The whole file in `bytes`; false with errno set when it cannot be read
// (a directory fails here too, with EISDIR).
bool ReadWholeFile(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      close(fd);
      errno = err;
      return n == 0;
    }
    bytes->append(buffer, static_cast<size_t>(n));
  }
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  for (unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", byte);
    out += buffer;
  }
  return out;
}

void ReportSkipped(const PrintedJob& job, bool list) {
  if (job.skipped.empty()) return;
  if (list) {
    for (const SkippedBytes& skipped : job.skipped) {
      std::fprintf(stderr, "offset %zu: unknown %s\n", skipped.offset, Hex(skipped.bytes).c_str());
    }
  } else {
    std::fprintf(stderr,
                 "quillaby render: %zu unknown control codes skipped (--unknown lists them)\n",
                 job.skipped.size());
  }
}

}  // namespace

int RunRenderCommand(FileSystem& fs, const std::vector<std::string>& args) {
  Options options;
  if (std::string problem = Parse(args, &options); !problem.empty()) return Usage(problem);
  const std::string& in = options.files[0];
  const std::string& out = options.files[1];
  if (std::string own = BoxFileAt(fs, out); !own.empty()) {
    return Fail("cannot write " + out + ": it is the recipe box's " + own);
  }

  CodeSet codes;
  if (options.printer) {
    codes = CodeSet::Of(*PrinterCodeSetNamed(*options.printer));
  } else {
    const std::string store = options.config.value_or("CONFIG.MEM");
    const Status s =
        options.config ? ReadCodeSetFile(fs, store, &codes) : ReadWorkingCodeSet(fs, &codes);
    if (!s.ok()) {
      return Fail("cannot read the printer codes from " + store + ": " + Detail(s));
    }
  }
  std::string stream;
  if (!ReadWholeFile(in, &stream)) return Fail("cannot read " + in + ": " + std::strerror(errno));

  const Paper paper = options.paper.value_or(DefaultPaper());
  const PrintedJob job = InterpretStream(stream, codes, paper.form_length);
  ReportSkipped(job, options.list_unknown);
  std::string rendered;
  if (options.text.value_or(EndsWith(out, ".txt"))) {
    rendered = WriteText(job);
  } else if (Status s = WritePdf(job, paper, &rendered); !s.ok()) {
    return Fail("cannot render " + out + ": " + Detail(s));
  }
  if (Status s = WriteWholeFile(fs, out, rendered); !s.ok()) {
    return Fail("cannot write " + out + ": " + Detail(s));
  }
  return 0;
}

}  // namespace quillaby
