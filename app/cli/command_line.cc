/*
 * Turns argument lists into parsed results in two stages, and builds synopses and help from the
 * same option tables. ParseCommandLine reads the program's options up to the command word and
 * hands on the rest uninterpreted; ParseCommandArguments then reads that rest against one
 * CommandDeclaration. Both go through ReadOption, so they share the rules for values and the
 * wording of errors. Parsing prints nothing: a problem comes back as text in the result, for
 * UsageError to print. ResolveFileNames is a separate step after parsing, because the parser
 * stores file names as typed.
 */
#include "app/cli/command_line.h"

#include <algorithm>
#include <cstdio>

#include "services/base/path_text.h"

namespace quillaby {
namespace {

using Kind = OptionDeclaration::Kind;

// The last column a wrapped synopsis may fill: an item ending exactly in column 79 still fits.
constexpr size_t kWidth = 79;
constexpr size_t kHelpColumn = 26;

// Shared by ProgramOptions and CommandHelp. Command declarations leave it out, since
// ParseCommandArguments matches "--help" before it looks at their tables.
const OptionDeclaration kHelpOption = {"help", Kind::kFlag, "", "show this text and exit"};

// Never returns an empty vector: text without the separator, even "", comes back as one part.
// ParseCommandArguments relies on this when it indexes the last name.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// "a, b or c".
std::string Alternatives(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    // Testing for the first word before the last keeps a single word free of " or ".
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  }
  return text;
}

// Reads the option at arguments[*i], which starts with "-" and is not "-"
// or "--", and its value; moves *i past what it took. False with `error`.
bool ReadOption(const std::vector<OptionDeclaration>& options,
                const std::vector<std::string>& arguments, size_t* i,
                const OptionDeclaration** option, std::string* value, std::string* error) {
  const std::string& argument = arguments[*i];
  const size_t equals = argument.find('=');
  // Only the first '=' splits, so "--output=a=b" has the value "a=b". Without one, `equals` is
  // npos and substr takes the whole argument.
  const std::string name = argument.substr(0, equals);
  *option = nullptr;
  // A single dash never matches a declared name, so "-q" falls through to the unknown-option
  // error.
  if (name.starts_with("--")) {
    for (const OptionDeclaration& declared : options) {
      // The result points into `options`, so that table must outlive its use. The loop runs on
      // after a match: of two declarations with one name, the later wins.
      if (name.substr(2) == declared.name) *option = &declared;
    }
  }
  if (*option == nullptr) {
    *error = "unknown option '" + name + "'";
    return false;
  }
  if ((*option)->kind == Kind::kFlag) {
    if (equals != std::string::npos) {
      *error = "option '" + name + "' takes no value";
      return false;
    }
    value->clear();
    return true;
  }
  // The next argument is taken whatever it looks like: "--output --quiet" makes "--quiet" the file
  // name. *i is left on the value, and the caller's loop steps past it.
  if (equals != std::string::npos) {
    *value = argument.substr(equals + 1);
  } else if (*i + 1 < arguments.size()) {
    *value = arguments[++*i];
  } else {
    value->clear();
  }
  // Catches "--dir=", an empty argument after the option and no argument at all alike. A parsed
  // option whose stored value is "" is therefore a flag.
  if (value->empty()) {
    *error = "option '" + name + "' needs a value (" + (*option)->value + ")";
    return false;
  }
  if ((*option)->kind == Kind::kChoice) {
    const std::vector<std::string> choices = Split((*option)->value, '|');
    if (std::find(choices.begin(), choices.end(), *value) == choices.end()) {
      *error = "option '" + name + "' wants " + Alternatives(choices) + ", not '" + *value + "'";
      return false;
    }
  }
  return true;
}

bool IsOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' && argument != "--";
}

std::string OptionSynopsis(const OptionDeclaration& option) {
  std::string text = std::string("--") + option.name;
  if (option.kind != Kind::kFlag) text += std::string(" ") + option.value;
  return text;
}

}  // namespace

// A flag that was given yields "", not nullopt, so test the optional itself and not whether its
// text is empty.
std::optional<std::string> CommandArguments::Value(const std::string& option) const {
  auto found = values_.find(option);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

int UsageError(const std::string& word, const std::string& problem) {
  const std::string who = word.empty() ? "quillaby" : "quillaby " + word;
  std::fprintf(stderr, "%s: %s (see %s --help)\n", who.c_str(), problem.c_str(), who.c_str());
  return 2;
}

// Options and operands may be mixed freely until "--". When parsing stops early, the result keeps
// what was read up to that point.
ParsedCommand ParseCommandArguments(const CommandDeclaration& command,
                                    const std::vector<std::string>& arguments) {
  ParsedCommand parsed;
  parsed.arguments = CommandArguments(command.word);
  auto usage_error = [&](const std::string& problem) {
    parsed.action = ParsedCommand::Action::kUsageError;
    parsed.error = problem;
    return parsed;
  };
  bool options = true;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only the first "--" is swallowed; a second one arrives with `options` false and becomes an
    // operand.
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--help") {
      // Returns at once, so later arguments and the operand count go unchecked, but a bad option
      // before "--help" is still reported instead.
      parsed.action = ParsedCommand::Action::kHelp;
      return parsed;
    } else if (options && IsOption(argument) &&
               !(command.dash_operands && !argument.starts_with("--"))) {
      // With dash_operands set, "-garlic" skips this branch and becomes an operand, while
      // "--garlic" is still read as an option.
      const OptionDeclaration* option;
      std::string value, error;
      if (!ReadOption(command.options, arguments, &i, &option, &value, &error)) {
        return usage_error(error);
      }
      parsed.arguments.Set(option->name, value);
    } else {
      parsed.arguments.AddOperand(argument);
    }
  }
  const size_t count = parsed.arguments.operands().size();
  if (count < command.min_operands) {
    std::vector<std::string> names = Split(command.operands, ' ');
    // The operands already given index the first missing name: for "IN... OUT", none given names
    // "IN..." and one given names "OUT". The clamp keeps the index valid when more operands are
    // required than there are names.
    std::string missing = names[std::min(count, names.size() - 1)];
    if (missing.ends_with("...")) missing.resize(missing.size() - 3);
    return usage_error("missing " + missing);
  }
  // kMany is the largest size_t, so no count exceeds it.
  if (count > command.max_operands) {
    return usage_error("unexpected argument '" + parsed.arguments.operands()[count - 1] + "'");
  }
  return parsed;
}

void ResolveFileNames(const CommandDeclaration& command, const std::string& directory,
                      CommandArguments* arguments) {
  auto resolved = [&directory](const std::string& name) {
    if (name == "-") return name;
    return NormalPath(JoinPath(directory, name));
  };
  arguments->SetStartingDirectory(directory);
  for (const OptionDeclaration& option : command.options) {
    // Values of other kinds stay as typed, even if they look like paths.
    if (option.kind != Kind::kFile) continue;
    if (std::optional<std::string> value = arguments->Value(option.name)) {
      arguments->Set(option.name, resolved(*value));
    }
  }
  if (!command.file_operands) return;
  // Each operand is replaced in its own place, so order and count stay the same.
  for (size_t i = 0; i < arguments->operands().size(); ++i) {
    arguments->SetOperand(i, resolved(arguments->operands()[i]));
  }
}

// `indent` is the number of columns the caller has already filled before this text; it is counted,
// not written, on the first line.
std::string CommandSynopsis(const CommandDeclaration& command, size_t indent) {
  std::vector<std::string> items;
  for (const OptionDeclaration& option : command.options) {
    items.push_back("[" + OptionSynopsis(option) + "]");
  }
  // The operands form one item, so a line break never falls between them.
  if (*command.operands != '\0') items.push_back(command.operands);
  std::string text = std::string("quillaby ") + command.word;
  const size_t under = indent + text.size() + 1;
  size_t column = indent + text.size();
  for (const std::string& item : items) {
    // For the command "copy" with indent 30, the text starts at column 43 and the first two
    // options take it to 75. "[--output FILE]" would reach 91, so it moves to a new line after 44
    // spaces.
    if (column + 1 + item.size() > kWidth) {
      text += "\n" + std::string(under, ' ') + item;
      column = under + item.size();
    } else {
      text += " " + item;
      column += 1 + item.size();
    }
  }
  return text;
}

std::string OptionsHelp(const std::vector<OptionDeclaration>& options) {
  std::string text;
  for (const OptionDeclaration& option : options) {
    std::string line = "  " + OptionSynopsis(option);
    // At least two spaces must separate option and help: 24 characters still fit before column 26,
    // while 25 push the help onto its own line. The test also keeps the subtraction from wrapping
    // below zero.
    line += line.size() + 2 > kHelpColumn ? "\n" + std::string(kHelpColumn, ' ')
                                          : std::string(kHelpColumn - line.size(), ' ');
    text += line + option.help + "\n";
  }
  return text;
}

std::string CommandHelp(const CommandDeclaration& command) {
  std::vector<OptionDeclaration> options = command.options;
  options.push_back(kHelpOption);
  // 7 is the length of "Usage: ", which stands before the synopsis on its first line.
  return "Usage: " + CommandSynopsis(command, 7) + "\n" + command.summary + "\n\nOptions:\n" +
         OptionsHelp(options);
}

const std::vector<OptionDeclaration>& ProgramOptions() {
  // Built once and kept, so the pointers ReadOption hands out into it stay valid.
  static const std::vector<OptionDeclaration> options = {
      {"dir", Kind::kValue, "DIR", "work in DIR, given the supplied files if it has none"},
      kHelpOption,
      {"version", Kind::kFlag, "", "show the version and the licence and exit"},
  };
  return options;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& commands) {
  CommandLine line;
  auto usage_error = [&](const std::string& problem) {
    line.action = CommandLine::Action::kUsageError;
    line.error = problem;
    return line;
  };
  bool options = true;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && argument == "--") {
      // Ends the program's options only; a command word is still expected next, and the command's
      // own options are unaffected.
      options = false;
    } else if (options && argument == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (options && IsOption(argument)) {
      const OptionDeclaration* option;
      std::string value, error;
      if (!ReadOption(ProgramOptions(), arguments, &i, &option, &value, &error)) {
        return usage_error(error);
      }
      // The names are C strings; making one side a std::string compares their text rather than
      // their addresses.
      if (option->name == std::string("help")) {
        line.action = CommandLine::Action::kHelp;
        return line;
      }
      if (option->name == std::string("version")) {
        line.action = CommandLine::Action::kVersion;
        return line;
      }
      // Only "dir" is left by now. A further program option needs its own branch above, or its
      // value would land here.
      line.dir = value;
    } else if (std::find(commands.begin(), commands.end(), argument) != commands.end()) {
      line.command = argument;
      line.arguments.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      return line;
    } else {
      return usage_error("unknown command '" + argument + "'");
    }
  }
  // Reached when no command word was found: the action is still kRun, with `command` empty and any
  // --dir kept.
  return line;
}

}  // namespace quillaby
