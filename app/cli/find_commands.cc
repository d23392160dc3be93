/*
 * Turns the parsed arguments of the search, list, show and shopping-list commands into each
 * command's option struct, then runs the command and returns its exit status.
 * ReadSelectionArguments does the part they share, converting typed UTF-8 to code page 437 before
 * it reaches the selection. The readers answer with an optional message: nullopt means success,
 * and a message goes to UsageError before the command itself runs.
 */
#include "app/cli/find_commands.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/cooking/scaling.h"
#include "app/exchange/text_encoding.h"
#include "app/find/list_command.h"
#include "app/find/search_command.h"
#include "app/find/shopping_list_command.h"
#include "app/find/show_command.h"
#include "platform/printer_port_linux.h"
#include "platform/standard_output.h"
#include "services/printer/printer_choice.h"

namespace quillaby {

namespace {

using Kind = OptionDeclaration::Kind;

// Validity is tested first so that the conversion gets only well-formed UTF-8; on a problem *cp437
// is left untouched.
std::optional<std::string> ToCp437(const std::string& utf8, std::string* cp437) {
  if (!IsValidUtf8(utf8)) return "'" + utf8 + "' is not UTF-8 text";
  int transliterated = 0;
  std::u32string no_form;
  *cp437 = Utf8ToCp437(utf8, &transliterated, &no_form);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSelectionArguments(const CommandArguments& a, bool numbers,
                                                  RecipeSelection* s) {
  struct Text {
    const char* option;
    std::optional<std::string>* field;
  };
  // Each option name is paired with the field it fills, so the four prefixes share one conversion.
  // An option that was not given leaves its field as it was.
  for (const Text& t : {Text{"code", &s->code}, Text{"category", &s->category},
                        Text{"sub-category", &s->sub_category}, Text{"name", &s->name}}) {
    if (std::optional<std::string> value = a.Value(t.option)) {
      std::string text;
      if (auto problem = ToCp437(*value, &text)) return problem;
      *t.field = text;
    }
  }
  if (std::optional<std::string> range = a.Value("numbers")) {
    if (auto problem = SetNumberRange(*range, s)) return problem;
  }
  std::vector<std::string> terms;
  for (const std::string& operand : a.operands()) {
    // An operand that AddRecipeNumber accepts is used up here; the others become search terms in
    // the order typed. With `numbers` false the call is skipped, so even an operand made of digits
    // is a term.
    if (numbers && AddRecipeNumber(operand, s)) continue;
    std::string term;
    if (auto problem = ToCp437(operand, &term)) return problem;
    terms.push_back(term);
  }
  return SearchQuery::Parse(terms, &s->query);
}

namespace {

std::optional<std::string> ReadScaling(const CommandArguments& a, Scaling* scaling) {
  std::optional<std::string> scale = a.Value("scale");
  std::optional<std::string> servings = a.Value("servings");
  // Refused before either value is read, so at most one of the two reaches *scaling.
  if (scale && servings) return "--scale and --servings exclude each other";
  if (scale && !ReadScaleFactor(*scale, &scaling->factor)) {
    return "--scale wants a factor such as 2, 0.5 or 3/4";
  }
  if (servings) {
    double n = 0;
    // Servings go through the same reader as a factor, into a local first: scaling->servings is
    // set only once the text has been accepted.
    if (!ReadScaleFactor(*servings, &n)) return "--servings wants a number of servings";
    scaling->servings = n;
  }
  std::optional<std::string> units = a.Value("units");
  // An empty optional equals neither word, so without --units the default of Scaling stands.
  if (units == "metric") scaling->units = UnitSystem::kMetric;
  if (units == "us") scaling->units = UnitSystem::kUs;
  return std::nullopt;
}

// Bold only on a terminal, and not when NO_COLOR is set.
CommandOutput OutputHere() {
  StandardOutput standard = DescribeStandardOutput();
  const char* no_color = std::getenv("NO_COLOR");
  CommandOutput out;
  out.width = standard.columns;
  // An empty NO_COLOR counts as not set: only a value with at least one character turns bold off.
  out.bold = standard.terminal && !(no_color && *no_color);
  return out;
}

}  // namespace

// The names here must match those ReadSelectionArguments looks up; an option renamed in one place
// only would no longer reach the selection.
std::vector<OptionDeclaration> SelectionOptions() {
  return {
      {"numbers", Kind::kValue, "FROM-TO", "only the recipes numbered FROM to TO (or N alone)"},
      {"code", Kind::kValue, "CODE", "only those whose code starts with CODE"},
      {"category", Kind::kValue, "TEXT", "only those whose main category starts with TEXT"},
      {"sub-category", Kind::kValue, "TEXT", "only those whose sub-category starts with TEXT"},
      {"name", Kind::kValue, "TEXT", "only those whose name starts with TEXT"},
  };
}

int RunSearch(FileSystem& fs, const CommandArguments& arguments) {
  SearchOptions o;
  if (auto problem = ReadSelectionArguments(arguments, false, &o.selection)) {
    return UsageError("search", *problem);
  }
  o.output = OutputHere();
  return RunSearchCommand(fs, o);
}

int RunList(FileSystem& fs, const CommandArguments& arguments) {
  ListOptions o;
  if (auto problem = ReadSelectionArguments(arguments, false, &o.selection)) {
    return UsageError("list", *problem);
  }
  std::optional<std::string> sort = arguments.Value("sort");
  // Without --sort both comparisons fail and the order ListOptions starts with is kept.
  if (sort == "name") o.order = ListOrder::kName;
  if (sort == "category") o.order = ListOrder::kCategory;
  o.output = OutputHere();
  return RunListCommand(fs, o);
}

int RunShow(FileSystem& fs, const CommandArguments& arguments) {
  ShowOptions o;
  // True lets operands name recipes by number, which search and list do not allow.
  if (auto problem = ReadSelectionArguments(arguments, true, &o.selection)) {
    return UsageError("show", *problem);
  }
  if (auto problem = ReadScaling(arguments, &o.scaling)) return UsageError("show", *problem);
  o.output = OutputHere();
  return RunShowCommand(fs, o);
}

int RunShoppingList(FileSystem& fs, const CommandArguments& arguments) {
  ShoppingListOptions o;
  if (auto problem = ReadSelectionArguments(arguments, true, &o.selection)) {
    return UsageError("shopping-list", *problem);
  }
  if (auto problem = ReadScaling(arguments, &o.scaling)) {
    return UsageError("shopping-list", *problem);
  }
  std::optional<std::string> format = arguments.Value("format");
  if (format == "markdown") o.format = ShoppingListFormat::kMarkdown;
  if (format == "json") o.format = ShoppingListFormat::kJson;
  std::unique_ptr<PrinterPort> printer;
  if (arguments.Has("print")) {
    // Tested before the port is opened, so a refused combination opens no printer.
    if (o.format == ShoppingListFormat::kJson) {
      return UsageError("shopping-list", "--print prints text or markdown, not json");
    }
    printer = OpenPrinterPort(fs, LinuxPrinterPort::DestinationFromEnvironment());
    // The options only borrow the port. `printer` owns it and must live until
    // RunShoppingListCommand has returned.
    o.printer = printer.get();
  }
  return RunShoppingListCommand(fs, o);
}

}  // namespace quillaby
