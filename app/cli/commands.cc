/*
 * Holds the table of commands and the functions that start them. RunCommand finds a declaration by
 * its word, parses the arguments against it, and then prints help, reports the usage error or
 * calls the declaration's `run`. The Run functions defined here turn the parsed text into an
 * options struct and refuse what the parser cannot judge, such as unknown names or options that
 * exclude each other, before the work begins. ProgramHelp walks the same table, so a command added
 * there can be both run and listed.
 */
#include "app/cli/commands.h"

#include <cstdio>

#include "app/cli/find_commands.h"
#include "app/cli/print_command.h"
#include "app/exchange/export_command.h"
#include "app/exchange/import_command.h"
#include "app/exchange/text_decoder.h"
#include "app/printing/render_command.h"
#include "services/printer/code_sets.h"
#include "services/printer/paper.h"

namespace quillaby {
namespace {

using Kind = OptionDeclaration::Kind;

// Takes the arguments only to fit the only_reads pointer of CommandDeclaration; the answer does
// not depend on them.
bool OnlyReads(const CommandArguments&) { return true; }
// An import counts as reading only when --dry-run is given, so the answer has to come from the
// arguments.
bool DryRun(const CommandArguments& arguments) { return arguments.Has("dry-run"); }

int RunImport(FileSystem& files, const CommandArguments& arguments) {
  ImportOptions options;
  options.files = arguments.operands();
  options.dry_run = arguments.Has("dry-run");
  options.encoding = arguments.Value("encoding").value_or("");
  // The parser lets only "skip" or "keep" through, so comparing with "keep" is enough and an
  // absent option means skip.
  options.keep_duplicates = arguments.Value("duplicates").value_or("skip") == "keep";
  // An empty encoding can only mean that the option was absent, as the parser refuses empty
  // values. A name has to be checked here because the option is declared as free text.
  if (!options.encoding.empty() && !TextDecoder::For(options.encoding)) {
    return UsageError("import", "unknown encoding '" + options.encoding + "'");
  }
  return RunImportCommand(files, options);
}

int RunExport(FileSystem& files, const CommandArguments& arguments) {
  ExportOptions options;
  options.format = arguments.Value("format").value_or("mealmaster");
  if (std::optional<std::string> encoding = arguments.Value("encoding")) {
    // Only the MealMaster format can be written in cp437. Asking for utf-8 is accepted with each
    // format, and without --encoding options.utf8 keeps its initial value.
    if (*encoding == "cp437" && options.format != "mealmaster") {
      return UsageError("export", options.format + " is always UTF-8");
    }
    options.utf8 = *encoding == "utf-8";
  }
  options.output = arguments.Value("output").value_or("");
  // "-" and a missing --output end up as the same empty name, so the export has one case to
  // handle.
  if (options.output == "-") options.output.clear();  // standard output
  RecipeSelection selection;
  // A returned text is the problem to report; nullopt means that `selection` has been filled in.
  if (std::optional<std::string> problem = ReadSelectionArguments(arguments, false, &selection)) {
    return UsageError("export", *problem);
  }
  // The selection is captured by copy, so the predicate does not depend on this function's local
  // variable.
  options.selected = [selection](const Recipe& recipe) { return IsSelected(recipe, selection); };
  return RunExportCommand(files, options);
}

int RunRender(FileSystem& files, const CommandArguments& arguments) {
  RenderOptions options;
  if (std::optional<std::string> printer = arguments.Value("printer")) {
    // A null pointer is also what "no printer given" looks like, so an unknown name must be
    // refused right here, before the two can be confused.
    options.printer = PrinterCodeSetNamed(*printer);
    if (options.printer == nullptr)
      return UsageError("render", "unknown printer '" + *printer + "'");
  }
  // Stays an optional, so that the check below can tell whether --config was given at all.
  options.config = arguments.Value("config");
  if (options.printer && options.config) {
    return UsageError("render", "--printer and --config exclude each other");
  }
  // Render declares its paper as free text, so the name is checked here; print declares a choice
  // and leaves that to the parser.
  if (std::optional<std::string> paper = arguments.Value("paper")) {
    options.paper = PaperNamed(*paper);
    if (!options.paper) return UsageError("render", "unknown paper '" + *paper + "'");
  }
  // Set only when --format is given; otherwise options.text keeps its initial value.
  if (std::optional<std::string> format = arguments.Value("format")) {
    options.text = *format == "text";
  }
  options.list_unknown = arguments.Has("unknown");
  // Indexing without a check relies on the declaration below, which demands exactly two operands.
  // Lowering its minimum would make these reads run past the end.
  options.in = arguments.operands()[0];
  options.out = arguments.operands()[1];
  return RunRenderCommand(files, options);
}

constexpr char kHead[] =
    "A text-mode recipe-card manager for an 80x25 terminal. Started in a directory\n"
    "that holds RECIPE.DBF, TEMPDIR.DBF or CONFIG.MEM it works there; anywhere else\n"
    "it works in the recipe box, ${XDG_DATA_HOME:-~/.local/share}/quillaby, made\n"
    "from the supplied files on first use.\n";

// Written by hand, unlike the options and commands in the help, so a change to a variable's
// meaning has to be repeated here.
constexpr char kEnvironment[] =
    "Environment:\n"
    "  QUILLABY_DATA_DIR  the recipe box, instead of ~/.local/share/quillaby\n"
    "  QUILLABY_PRINTER   where printing goes: NAME.pdf (a PDF per print job),\n"
    "                     NAME.txt (plain text, appended), pdf|command (the PDF\n"
    "                     piped to a command), a file (the printer's bytes,\n"
    "                     appended), a device such as /dev/usb/lp0, or |command;\n"
    "                     LPT1.PRN in the recipe directory when unset\n"
    "  QUILLABY_PAPER     the paper of rendered printouts: letter, a4, fanfold, card\n"
    "  NO_COLOR           when set and not empty, the screens show without colour\n"
    "\n"
    "The manual: man quillaby\n";

// The reading commands' own options, then the selection's.
std::vector<OptionDeclaration> WithSelection(std::vector<OptionDeclaration> options) {
  // The order here is the order in the synopsis and the help. Should both lists declare the same
  // name, the selection's entry would win, since ReadOption keeps the last match.
  for (OptionDeclaration& option : SelectionOptions()) options.push_back(option);
  return options;
}

// Shared by show and shopping-list. Print lists --scale and --servings itself, because it has no
// --units; a change to their wording has to be made in both places.
std::vector<OptionDeclaration> ScalingOptions() {
  return {
      {"scale", Kind::kValue, "FACTOR", "the amounts times FACTOR (2, 0.5, 3/4)"},
      {"servings", Kind::kValue, "N", "the amounts for N servings"},
      {"units", Kind::kChoice, "metric|us", "volumes and weights in these measures"},
  };
}

std::vector<OptionDeclaration> ShoppingListOptions() {
  std::vector<OptionDeclaration> options = ScalingOptions();
  options.push_back({"format", Kind::kChoice, "text|markdown|json", "the list's form (text)"});
  options.push_back({"print", Kind::kFlag, "", "print the list as one job (QUILLABY_PRINTER)"});
  return options;
}

}  // namespace

// The entries are positional, in the order of CommandDeclaration's fields: the two numbers are the
// least and most operands, the bool after them is file_operands, and a trailing `true` is
// dash_operands, which lets "-garlic" through as an operand. The order of the entries is the order
// in ProgramHelp. The table is built on the first call and kept, so pointers into it stay valid.
const std::vector<CommandDeclaration>& Commands() {
  static const std::vector<CommandDeclaration> commands = {
      {"import",
       "Appends the recipes of MealMaster, JSON-LD and CSV files to RECIPE.DBF.",
       "FILE...",
       1,
       CommandDeclaration::kMany,
       true,
       {
           {"dry-run", Kind::kFlag, "", "report what would be imported and write nothing"},
           {"encoding", Kind::kValue, "NAME", "the files' encoding (else found for each file)"},
           {"duplicates", Kind::kChoice, "skip|keep",
            "recipes the box holds already: skip (default) or keep"},
       },
       RunImport,
       DryRun},
      {"export", "Writes the recipes, all or those selected, in recipe-number order.", "", 0, 0,
       false,
       WithSelection({
           {"format", Kind::kChoice, "mealmaster|jsonld|csv", "the format (mealmaster)"},
           {"encoding", Kind::kChoice, "cp437|utf-8",
            "MealMaster's characters (cp437); the others are UTF-8"},
           {"output", Kind::kFile, "FILE", "write to FILE instead of standard output"},
       }),
       RunExport, OnlyReads},
      {"render",
       "Renders a captured printer stream IN (an LPT1.PRN) to OUT, a PDF or text.",
       "IN OUT",
       2,
       2,
       true,
       {
           {"printer", Kind::kValue, "EPSONFX|TOSHIBA|OKIDATA|NECP3",
            "the control codes of this printer"},
           {"config", Kind::kFile, "FILE", "the codes of the printer set in FILE, a CONFIG.MEM"},
           {"paper", Kind::kValue, "letter|a4|fanfold|card", "the paper (as QUILLABY_PAPER)"},
           {"format", Kind::kChoice, "pdf|text", "the output (text when OUT ends in .txt)"},
           {"unknown", Kind::kFlag, "", "list each unknown control code with its offset"},
       },
       RunRender,
       OnlyReads},
      {"print", "Typesets recipes as a PDF: index cards, a page each, or a cookbook.",
       "[N...] [TERM...]", 0, CommandDeclaration::kMany, false,
       WithSelection({
           {"layout", Kind::kChoice, "card|page|cookbook", "cards, a page each, or a book"},
           {"paper", Kind::kChoice, "letter|a4|a5|card|card5x3", "the paper (as QUILLABY_PAPER)"},
           {"cards", Kind::kChoice, "6x4|5x3", "cards of 6 x 4 in, or 5 x 3 (four to a sheet)"},
           {"scale", Kind::kValue, "FACTOR", "the amounts times FACTOR (2, 0.5, 3/4)"},
           {"servings", Kind::kValue, "N", "the amounts for N servings"},
           {"output", Kind::kFile, "FILE", "write the PDF to FILE"},
       }),
       RunPrintCommand, OnlyReads, true},
      {"search", "Finds the recipes in which every term matches, in any field.", "TERM...", 1,
       CommandDeclaration::kMany, false, SelectionOptions(), RunSearch, OnlyReads, true},
      {"list", "Lists the recipes, all or those selected: number, code, categories, name.",
       "[TERM...]", 0, CommandDeclaration::kMany, false,
       WithSelection({
           {"sort", Kind::kChoice, "number|name|category", "the order (number)"},
       }),
       RunList, OnlyReads, true},
      {"show", "Shows recipes as pages to read, their amounts scaled or converted.",
       "[N...] [TERM...]", 0, CommandDeclaration::kMany, false, WithSelection(ScalingOptions()),
       RunShow, OnlyReads, true},
      {"shopping-list", "Merges the ingredients of the recipes into one shopping list.",
       "[N...] [TERM...]", 0, CommandDeclaration::kMany, false,
       WithSelection(ShoppingListOptions()), RunShoppingList, OnlyReads, true},
  };
  return commands;
}

// The pointer refers to the table in Commands() and is not the caller's to free; it is null for an
// unknown word.
const CommandDeclaration* FindCommand(const std::string& word) {
  for (const CommandDeclaration& command : Commands()) {
    if (word == command.word) return &command;
  }
  return nullptr;
}

std::string ProgramHelp() {
  std::string text =
      "Usage: quillaby [--dir DIR]\n"
      "       quillaby [--dir DIR] COMMAND [ARGUMENT...]\n"
      "       quillaby --help | --version\n";
  text += kHead;
  text += "\nOptions:\n" + OptionsHelp(ProgramOptions());
  text += "\nCommands (quillaby COMMAND --help tells more):\n";
  for (const CommandDeclaration& command : Commands()) {
    // The 2 passed as indent matches the two spaces written in front, so that wrapped lines end up
    // under the first option.
    text += "  " + CommandSynopsis(command, 2) + "\n";
  }
  return text + "\n" + kEnvironment;
}

int RunCommand(FileSystem& files, const std::string& word,
               const std::vector<std::string>& arguments) {
  const CommandDeclaration* command = FindCommand(word);
  // The empty word makes the message come from the program itself and point to "quillaby --help",
  // as there is no such command to ask.
  if (command == nullptr) return UsageError("", "unknown command '" + word + "'");
  const ParsedCommand parsed = ParseCommandArguments(*command, arguments);
  switch (parsed.action) {
    case ParsedCommand::Action::kHelp:
      // Help that was asked for goes to standard output with status 0, whereas a usage error goes
      // to standard error with status 2.
      std::fputs(CommandHelp(*command).c_str(), stdout);
      return 0;
    case ParsedCommand::Action::kUsageError:
      return UsageError(word, parsed.error);
    case ParsedCommand::Action::kRun:
      break;
  }
  // Only a kRun result gets this far, so a `run` function can count on the declared number of
  // operands and on choice values being among the listed words.
  return command->run(files, parsed.arguments);
}

}  // namespace quillaby
