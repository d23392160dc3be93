// The help texts and the man page agree with the commands' declarations:
// the same commands, the same options in the same order, the same values.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/commands.h"
#include "gtest/gtest.h"

namespace quillaby {
namespace {

using Kind = OptionDeclaration::Kind;

// The line ends are dropped, and a final newline adds no empty last line; empty text gives no
// lines at all.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the man page's section NAME.
std::vector<std::string> ManSection(const std::string& name) {
  // A man page that cannot be opened reads as no lines, so the section comes back empty and the
  // comparisons with the declarations have nothing to match.
  std::ifstream in(std::string(QUILLABY_SOURCE_DIR) + "/quillaby.1");
  std::vector<std::string> section;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH ")) {
      // Each .SH line switches collecting on or off and is not itself kept, so a section runs up
      // to the next .SH. The heading must equal the name exactly.
      inside = line == ".SH " + name;
    } else if (inside) {
      section.push_back(line);
    }
  }
  return section;
}

// Roff text as it reads: without escapes before '-' and without quotes.
std::string Plain(std::string text) {
  // Roff writes an option as \-\-dry\-run; this turns it into --dry-run, the form the option
  // pattern and the declarations use.
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex("\""), "");
}

// The option names ("dry-run") mentioned in `lines`, each once, in order.
std::vector<std::string> OptionsMentioned(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  // The name ends at the first character outside the class, so "--format=csv" and "--format
  // FORMAT" both give "format".
  const std::regex option(R"(--([a-z][a-z0-9-]*))");
  for (const std::string& line : lines) {
    // The iterators below point into this string, so it has to be a named variable that outlives
    // the loop, not a temporary.
    const std::string plain = Plain(line);
    for (std::sregex_iterator it(plain.begin(), plain.end(), option), end; it != end; ++it) {
      // A linear search keeps the order of first mention, which the comparisons with Names()
      // depend on; a set would lose it.
      if (std::find(names.begin(), names.end(), (*it)[1]) == names.end()) {
        names.push_back((*it)[1]);
      }
    }
  }
  return names;
}

std::vector<std::string> Names(const std::vector<OptionDeclaration>& options) {
  std::vector<std::string> names;
  for (const OptionDeclaration& option : options) names.push_back(option.name);
  return names;
}

// The section is first cut into blocks, then each command's block is compared with its
// declaration, and last the list of commands and the program's own options.
TEST(CommandHelpTest, TheManPageSynopsisIsTheDeclarations) {
  // Each .SY block: its command ("" for the program), its .OP lines as
  // "--name VALUE", and its operands.
  struct Block {
    std::string command;
    std::vector<std::string> options;
    std::string operands;
    std::vector<std::string> lines;
  };
  std::vector<Block> blocks;
  for (const std::string& line : ManSection("SYNOPSIS")) {
    if (line.starts_with(".SY ")) {
      blocks.push_back({});
      const std::string name = Plain(line.substr(4));
      // With the quotes gone, "quillaby import" gives "import". Any name but the bare program's
      // must begin with "quillaby " for the cut to fall in the right place.
      blocks.back().command =
          name == "quillaby" ? "" : name.substr(std::string("quillaby ").size());
    } else if (blocks.empty() || line.starts_with(".YS")) {
      // Lines ahead of the first .SY have no block to go to. A .YS does not close its block: what
      // follows it still goes there until the next .SY.
      continue;
    } else if (line.starts_with(".OP ")) {
      blocks.back().options.push_back(Plain(line.substr(4)));
    } else if (line.starts_with(".I ") || line.starts_with(".IR ") || line.starts_with(".RI ")) {
      // Cutting after the first blank drops the macro name whatever its length. If a block has
      // several such lines, the last one stands.
      blocks.back().operands = Plain(line.substr(line.find(' ') + 1));
    }
    if (!blocks.empty()) blocks.back().lines.push_back(line);
  }
  std::vector<std::string> program_lines, commands;
  for (const Block& block : blocks) {
    if (block.command.empty()) {
      // The program's own blocks are pooled and checked after the loop, by option name and order
      // only, not by value.
      program_lines.insert(program_lines.end(), block.lines.begin(), block.lines.end());
      continue;
    }
    SCOPED_TRACE(block.command);
    commands.push_back(block.command);
    const CommandDeclaration* command = FindCommand(block.command);
    // This must stop the test, since the pointer is followed just below.
    ASSERT_NE(command, nullptr) << "the man page's command is not declared";
    std::vector<std::string> declared;
    for (const OptionDeclaration& option : command->options) {
      // A flag stands alone, as "--dry-run"; other kinds carry their value's name, as "--dir DIR".
      declared.push_back(std::string("--") + option.name +
                         (option.kind == Kind::kFlag ? "" : std::string(" ") + option.value));
    }
    EXPECT_EQ(block.options, declared);
    // Font macros such as .RI join their arguments without blanks, so spacing in the source means
    // nothing and is removed on both sides.
    EXPECT_EQ(std::regex_replace(block.operands, std::regex(" "), ""),
              std::regex_replace(command->operands, std::regex(" "), ""));
  }
  std::vector<std::string> declared_commands;
  for (const CommandDeclaration& command : Commands()) declared_commands.push_back(command.word);
  EXPECT_EQ(commands, declared_commands);
  EXPECT_EQ(OptionsMentioned(program_lines), Names(ProgramOptions()));
}

TEST(CommandHelpTest, TheManPageDescribesEveryCommandAndOption) {
  // COMMANDS: ".TP" then ".B WORD" starts an entry; ".PP" ends the list.
  std::vector<std::string> words;
  std::vector<std::vector<std::string>> entries;
  const std::vector<std::string> section = ManSection("COMMANDS");
  for (size_t i = 0; i < section.size() && section[i] != ".PP"; ++i) {
    if (section[i] == ".TP" && i + 1 < section.size() && section[i + 1].starts_with(".B ")) {
      // The increment consumes the .B line, so the word does not also become part of its entry's
      // text.
      words.push_back(section[++i].substr(3));
      entries.push_back({});
    } else if (!entries.empty()) {
      entries.back().push_back(section[i]);
    }
  }
  std::vector<std::string> declared_words;
  for (const CommandDeclaration& command : Commands()) declared_words.push_back(command.word);
  EXPECT_EQ(words, declared_words);
  for (size_t i = 0; i < words.size(); ++i) {
    const CommandDeclaration* command = FindCommand(words[i]);
    // The comparison of the word lists has already reported an unknown word.
    if (command == nullptr) continue;
    const std::vector<std::string> mentioned = OptionsMentioned(entries[i]);
    const std::vector<std::string> declared = Names(command->options);
    // Prose may name options in any order, so sets are compared: an option left out fails, and so
    // does one belonging elsewhere.
    EXPECT_EQ(std::set<std::string>(mentioned.begin(), mentioned.end()),
              std::set<std::string>(declared.begin(), declared.end()))
        << words[i];
  }
  EXPECT_EQ(OptionsMentioned(ManSection("OPTIONS")), Names(ProgramOptions()));
}

// Every option named anywhere in the man page is one the program has.
TEST(CommandHelpTest, EveryOptionTheManPageNamesExists) {
  std::set<std::string> known;
  for (const OptionDeclaration& option : ProgramOptions()) known.insert(option.name);
  for (const CommandDeclaration& command : Commands()) {
    for (const OptionDeclaration& option : command.options) known.insert(option.name);
  }
  // --help is accepted whether or not a declaration lists it.
  known.insert("help");
  std::ifstream in(std::string(QUILLABY_SOURCE_DIR) + "/quillaby.1");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Without this, an unreadable man page would pass, as the loop below would have nothing to
  // check.
  ASSERT_FALSE(lines.empty());
  for (const std::string& option : OptionsMentioned(lines)) {
    EXPECT_TRUE(known.count(option)) << "--" << option;
  }
}

// The README's example command lines (its indented blocks) use declared
// commands and only their options and the program's.
TEST(CommandHelpTest, TheReadmesCommandLinesExist) {
  std::ifstream in(std::string(QUILLABY_SOURCE_DIR) + "/README.md");
  std::vector<std::string> invocations;  // from "quillaby" on, continuations joined
  bool continues = false;
  for (std::string line; std::getline(in, line);) {
    const bool code = line.starts_with("    ");
    const size_t at = line.find("quillaby ");
    const bool starts =
        code && at != std::string::npos && (at == 4 || line.compare(at - 6, 6, "build/") == 0);
    if (starts) {
      // Nine is the length of "quillaby ", so "quillaby import x" is kept as "import x".
      invocations.push_back(line.substr(at + 9));
    } else if (code && (continues || line.starts_with("        ")) && !invocations.empty() &&
               line.find_first_not_of(' ') != std::string::npos &&
               line[line.find_first_not_of(' ')] == '[') {
      // Only lines whose first nonblank character is '[' are joined.
      invocations.back() += " " + line;
    }
    // Set after its use above, so there it describes the preceding line.
    continues = starts && line.ends_with("\\");
    // It also keeps a later bracketed line from being joined to an earlier block's command.
    if (!code) invocations.push_back("");  // a break between blocks
  }
  int checked = 0;
  for (const std::string& invocation : invocations) {
    if (invocation.empty()) continue;
    // Without a comment, and the synopsis brackets and bars as blanks.
    const std::string plain = invocation.substr(0, invocation.find(" #"));
    std::istringstream words(std::regex_replace(plain, std::regex(R"([\[\]|\\])"), " "));
    std::vector<std::string> options;
    std::string word, command;
    while (words >> word) {
      if (word.starts_with("--")) {
        // For "--format=csv" the '=' is at 8, so six characters are taken: "format". Without '='
        // the count is huge and the rest of the word is taken.
        options.push_back(word.substr(2, word.find('=') - 2));
      } else if (command.empty() && options.empty() &&
                 word.find_first_of("abcdefghijklmnopqrstuvwxyz") == 0) {
        // Only a word ahead of all options counts, because a later one may be an option's value.
        command = word;
      }
    }
    SCOPED_TRACE(invocation);
    const CommandDeclaration* declared = command.empty() ? nullptr : FindCommand(command);
    if (!command.empty()) {
      ASSERT_NE(declared, nullptr) << command;
    }
    std::vector<std::string> allowed = Names(ProgramOptions());
    if (declared != nullptr) {
      for (const std::string& name : Names(declared->options)) allowed.push_back(name);
    }
    for (const std::string& option : options) {
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), option), allowed.end()) << "--" << option;
    }
    ++checked;
  }
  // Guards against a README that is missing or no longer parsed, where no command line would be
  // checked.
  EXPECT_GE(checked, 5);
}

TEST(CommandHelpTest, HelpShowsEveryCommandWithinEightyColumns) {
  const std::string help = ProgramHelp();
  std::vector<std::string> texts = {help};
  for (const CommandDeclaration& command : Commands()) {
    // The newlines and the indent make the synopsis match from the start of a line to the end of
    // one, not inside other text.
    EXPECT_NE(help.find("\n  " + CommandSynopsis(command, 2) + "\n"), std::string::npos)
        << command.word;
    texts.push_back(CommandHelp(command));
  }
  for (const std::string& text : texts) {
    // The size is in bytes, so a multibyte character counts more than once. The limit of 79 leaves
    // the last of eighty columns free.
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 79u) << line;
  }
}

}  // namespace
}  // namespace quillaby
