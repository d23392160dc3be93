/*
 * Typesets the chosen recipes as a PDF and sends it to a named file, a numbered new file or a
 * print command. RunPrintCommand parses the options, settles the destination, locks the directory
 * and goes through the table to fix which recipes are printed and in what order. WriteTypesetPdf
 * then draws the job, getting each recipe through the job.recipe callback, so the table, its
 * layout and the order must stay alive until drawing ends. The bytes pass through a sink that
 * remembers the write error, which lets a failed output be reported by its own cause.
 */
#include "app/cli/print_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "app/cli/find_commands.h"
#include "app/cli/print_recipe.h"
#include "app/cooking/scaling.h"
#include "app/model/box_files.h"
#include "app/model/recipe.h"
#include "platform/clock_linux.h"
#include "platform/file_writer.h"
#include "platform/printer_port_linux.h"
#include "platform/process_paths.h"
#include "services/base/cp437.h"
#include "services/base/path_text.h"
#include "services/base/text.h"
#include "services/printer/output_file.h"
#include "services/printer/paper.h"
#include "services/printer/typeset_writer.h"
#include "services/tables/dbf_table.h"
#include "services/tables/file_locator.h"

namespace quillaby {
namespace {

constexpr char kDefaultOutput[] = "cards.pdf";

// An empty `paper` or `output` means the option was not given. When `servings` is set it decides
// the factor for each recipe and `scale` is not used.
struct Options {
  RecipeSelection selection;
  TypesetLayout layout = TypesetLayout::kCard;
  std::string paper;
  bool small_cards = false;
  double scale = 1;
  std::optional<double> servings;
  std::string output;
};

// Sizes are in points, 72 to the inch, so a4 comes to 210 * 72 / 25.4 = 595.3 by 841.9.
// RunPrintCommand dereferences the result for the --paper value, so a paper name offered to the
// user must have its line here.
std::optional<Paper> PaperNamed(const std::string& name) {
  const double inch = 72;
  const double mm = inch / 25.4;
  if (name == "letter") return Paper{name, 8.5 * inch, 11 * inch};
  if (name == "a4") return Paper{name, 210 * mm, 297 * mm};
  if (name == "a5") return Paper{name, 148 * mm, 210 * mm};
  if (name == "card") return Paper{name, 6 * inch, 4 * inch};
  if (name == "card5x3") return Paper{name, 5 * inch, 3 * inch};
  return std::nullopt;
}

// The printer's paper where no --paper is given: its sheet, or its card for
// cards; fanfold is taken as Letter.
Paper DefaultTypesetPaper(TypesetLayout layout) {
  const std::string name = quillaby::DefaultPaper().name;
  // A card default suits the card layout only; for pages and cookbooks it falls through to Letter.
  if (name == "card" && layout == TypesetLayout::kCard) return *PaperNamed("card");
  if (name == "a4") return *PaperNamed("a4");
  return *PaperNamed("letter");
}

// Options from the arguments; a message when they are not usable.
std::optional<std::string> ParseOptions(const CommandArguments& arguments, Options* o) {
  if (std::optional<std::string> problem = ReadSelectionArguments(arguments, true, &o->selection)) {
    return problem;
  }
  const std::string layout = arguments.Value("layout").value_or("card");
  // A value other than page or cookbook gives the card layout, which is also what a missing
  // --layout gives.
  o->layout = layout == "page"       ? TypesetLayout::kPage
              : layout == "cookbook" ? TypesetLayout::kCookbook
                                     : TypesetLayout::kCard;
  o->paper = arguments.Value("paper").value_or("");
  o->small_cards = arguments.Value("cards") == "5x3";
  // The 6 x 4 card sheet is refused for small cards only when named by --paper; at this point a
  // default paper has not been chosen yet.
  if (o->small_cards && o->paper == "card") return "5 x 3 cards do not go on card (6 x 4)";
  if (arguments.Has("scale") && arguments.Has("servings")) {
    return "--scale and --servings go alone";
  }
  // Both options use the same reader. The test above leaves at most one of them with a value, so
  // the loop sets either scale or servings, not both.
  for (const std::string name : {"scale", "servings"}) {
    std::optional<std::string> value = arguments.Value(name);
    double factor = 0;
    if (!value) continue;
    if (!ReadScaleFactor(*value, &factor)) return "--" + name + " wants a number, as 2, 0.5 or 3/4";
    if (name == "scale") {
      o->scale = factor;
    } else {
      o->servings = factor;
    }
  }
  o->output = arguments.Value("output").value_or("");
  // An empty paper passes this test, because DefaultTypesetPaper does not choose a card for these
  // layouts.
  const bool sheet_only = o->layout != TypesetLayout::kCard;
  if (sheet_only && (o->paper == "card" || o->paper == "card5x3")) {
    return std::string(o->layout == TypesetLayout::kPage ? "pages" : "a cookbook") +
           " print on letter, a4 or a5";
  }
  return std::nullopt;
}

std::string Today() {
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  // The month counts from 1 and the array from 0: month 3 takes kMonths[2], March.
  const CivilDate today = LinuxClock().Today();
  return std::to_string(today.day) + " " + kMonths[today.month - 1] + " " +
         std::to_string(today.year);
}

// Passes the PDF's bytes to a FileWriter it does not own. error_ holds the result of the latest
// Write, 0 before the first, and is how RunPrintCommand learns the errno behind a failed drawing.
class WriterSink : public ByteSink {
 public:
  explicit WriterSink(FileWriter* writer) : writer_(writer) {}
  int Write(std::string_view bytes) override { return error_ = writer_->Append(bytes); }
  int error() const { return error_; }

 private:
  FileWriter* writer_;
  int error_ = 0;
};

// The same for a print command's port, which must outlive the sink.
class PortSink : public ByteSink {
 public:
  explicit PortSink(PrinterPort* port) : port_(port) {}
  int Write(std::string_view bytes) override { return error_ = port_->Write(bytes); }
  int error() const { return error_; }

 private:
  PrinterPort* port_;
  int error_ = 0;
};

// The name needs at least one character before the suffix: ".pdf" alone is refused, "a.PDF" is
// accepted.
bool EndsWithPdf(const std::string& name) {
  return name.size() > 4 && UpperText(name.substr(name.size() - 4)) == ".PDF";
}

}  // namespace

int RunPrintCommand(FileSystem& fs, const CommandArguments& arguments) {
  Options options;
  if (std::optional<std::string> problem = ParseOptions(arguments, &options)) {
    return UsageError("print", *problem);
  }
  // Failures after parsing end here with status 1, while unusable arguments go through UsageError
  // instead.
  const auto fail = [](const std::string& message) {
    std::fprintf(stderr, "quillaby print: %s\n", message.c_str());
    return 1;
  };
  // Where the PDF goes: a file replaced, a file under a free numbered
  // name, or a print command.
  std::string output = options.output;
  bool numbered = false;
  std::string command;
  if (output.empty()) {
    const char* printer = std::getenv("QUILLABY_PRINTER");
    const std::string destination = printer != nullptr ? printer : "";
    if (destination.starts_with("pdf|")) {
      // Cutting three characters keeps the bar: "pdf|lp" becomes "|lp", the form handed to
      // LinuxPrinterPort. The messages below put "pdf" back in front of it.
      command = destination.substr(3);
    } else {
      // The default name is the user's, where the command was started.
      output = EndsWithPdf(destination) ? destination
                                        : JoinPath(arguments.starting_directory(), kDefaultOutput);
      // Set for names that did not come from --output. Those are published under a free name,
      // whereas a file the user named is replaced.
      numbered = true;
    }
  }
  if (!output.empty()) {
    // Done before anything is opened, so that printing cannot overwrite a file of the box. With a
    // print command `output` is empty and there is nothing to test.
    if (std::string own = BoxFileAt(fs, output); !own.empty()) {
      return fail("cannot write " + output + ": it is the recipe box's " + own);
    }
  }

  // Read only, as the other reading commands read the box: under its
  // shared lock, which keeps an import out and lets a running copy be.
  std::unique_ptr<DirectoryLock> box;
  // The first try does not wait, so the notice appears only when the lock is really held
  // elsewhere; the second try then waits. `box` keeps the lock until this function returns, which
  // covers the reads made later by job.recipe.
  if (fs.LockDirectory(".", FileSystem::LockMode::kShared, false, &box) == EWOULDBLOCK) {
    std::fputs("quillaby: waiting for an import into this recipe box to end\n", stderr);
    static_cast<void>(fs.LockDirectory(".", FileSystem::LockMode::kShared, true, &box));
  }
  FileLocator locator(fs);
  std::optional<std::string> path = locator.Find("RECIPE.DBF");
  if (!path) return fail("RECIPE.DBF: no such table in this directory");
  std::unique_ptr<DbfTable> table;
  if (Status s = DbfTable::OpenForReading(fs, *path, "RECIPE.DBF", &table); !s.ok()) {
    return fail("RECIPE.DBF: " + s.ToString());
  }
  RecipeLayout layout;
  if (!RecipeLayout::Of(*table, &layout).ok()) {
    return fail("RECIPE.DBF: not a recipe table (a recipe field is missing)");
  }

  // The records to print, in order, with what the contents and index need.
  const RecipeSelection& selection = options.selection;
  std::vector<std::pair<int, uint32_t>> order;  // number, record
  std::vector<TypesetEntry> entries;
  {
    std::vector<std::pair<int, uint32_t>> found;
    // Records are numbered from 1 up to and including record_count().
    for (uint32_t r = 1; r <= table->record_count(); ++r) {
      const char* record = nullptr;
      if (!table->Read(r, &record).ok()) return fail("RECIPE.DBF: read error");
      if (record[0] == '*') continue;  // deleted
      const Recipe recipe = layout.FromRecord(record);
      if (IsSelected(recipe, selection)) {
        found.push_back({recipe.number, r});
      }
    }
    // Stable, so recipes sharing a number stay in table order, and the search below takes the
    // first of them.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (selection.numbers.empty()) {
      order = found;
    } else {
      // Named recipes print in the order named: numbers 7 and 3 give 7 first, although `found` has
      // 3 first. One missing number stops the whole run before any output is made.
      for (int number : selection.numbers) {
        const auto at = std::find_if(found.begin(), found.end(),
                                     [&](const auto& f) { return f.first == number; });
        if (at == found.end()) return fail("no recipe number " + std::to_string(number));
        order.push_back(*at);
      }
    }
    // Entries are built in the sequence of `order`, so entries[i] and order[i] describe the same
    // recipe. The callback below relies on this when it is given an index.
    for (const auto& [number, r] : order) {
      const char* record = nullptr;
      if (!table->Read(r, &record).ok()) return fail("RECIPE.DBF: read error");
      entries.push_back(PrintedEntry(layout.FromRecord(record)));
    }
  }
  if (order.empty()) return fail("no recipe selected");

  TypesetJob job;
  job.layout = options.layout;
  job.paper =
      options.paper.empty() ? DefaultTypesetPaper(options.layout) : *PaperNamed(options.paper);
  job.small_cards = options.small_cards;
  // The command runs in the recipe box, so the last part of the current directory's path names it.
  job.box_name = BaseName(CurrentDirectory());
  job.date = Today();
  job.entries = std::move(entries);
  std::vector<int> unscaled;  // recipes without the servings they make
  // Reads the record again when a recipe is asked for, so only record numbers and index entries
  // are held for the whole selection. It captures locals by reference and must not be called after
  // this function returns.
  job.recipe = [&](size_t index, TypesetRecipe* printed) {
    const char* record = nullptr;
    if (Status s = table->Read(order[index].second, &record); !s.ok()) return s;
    const Recipe recipe = layout.FromRecord(record);
    double factor = options.scale;
    if (options.servings) {
      const std::optional<double> stated = StatedServings(RecipeInstructions(recipe));
      // Wanting 6 servings of a recipe that states 4 gives a factor of 1.5. Without a stated yield
      // the recipe prints as written and its number is kept for the notice.
      factor = stated ? *options.servings / *stated : 1;
      if (!stated) unscaled.push_back(recipe.number);
    }
    *printed = PrintedRecipe(recipe, factor);
    return Status();
  };

  const size_t count = order.size();
  const std::string recipes = std::to_string(count) + (count == 1 ? " recipe" : " recipes");
  // Called only once the output has succeeded, so a failed run prints its error without these
  // notices.
  const auto note_unscaled = [&] {
    for (int number : unscaled) {
      std::fprintf(stderr, "quillaby print: recipe %d states no servings; printed as written\n",
                   number);
    }
  };
  if (!command.empty()) {
    LinuxPrinterPort port(command);
    PortSink sink(&port);
    const Status drawn = WriteTypesetPdf(job, sink);
    // The job is ended even when drawing failed, because its result carries the command's own
    // failure.
    const int ended = port.EndJob();
    // Output errors are looked at before the drawing status, since a failed write can be what made
    // the drawing fail. The sink's error is preferred to that of EndJob because it came first.
    if (sink.error() != 0 || ended != 0) {
      return fail("pdf" + command + ": " + std::strerror(sink.error() ? sink.error() : ended));
    }
    if (!drawn.ok()) return fail(drawn.Message().substr(drawn.Message().find_first_not_of(' ')));
    note_unscaled();
    std::printf("printed %s to pdf%s\n", recipes.c_str(), command.c_str());
    return 0;
  }

  std::unique_ptr<FileWriter> writer;
  // Either way the final name is taken only by Publish or Replace below, after the drawing is
  // complete. Returning early on an error therefore leaves an earlier file as it was.
  if (int err = numbered ? FileWriter::ForNewName(fs, output, &writer)
                         : FileWriter::ForReplacing(fs, output, &writer)) {
    return fail(output + ": " + std::strerror(err));
  }
  WriterSink sink(writer.get());
  if (Status drawn = WriteTypesetPdf(job, sink); !drawn.ok()) {
    if (sink.error() != 0) return fail(output + ": " + std::strerror(sink.error()));
    return fail(drawn.Message().substr(drawn.Message().find_first_not_of(' ')));
  }
  std::string written = output;
  int err = 0;
  if (numbered) {
    // A name taken meanwhile, even by another program, is never replaced.
    err = EEXIST;
    // Tries cards.pdf, then cards-2.pdf and so on, until a name is free. An error other than
    // EEXIST ends the loop too and is reported below.
    for (int number = 1; err == EEXIST; ++number) {
      written = NumberedFileName(output, number);
      err = writer->Publish(written);
    }
  } else {
    err = writer->Replace();
  }
  if (err != 0) return fail(output + ": " + std::strerror(err));
  note_unscaled();
  std::printf("printed %s to %s\n", recipes.c_str(), written.c_str());
  return 0;
}

}  // namespace quillaby
