// quillaby: the recipe-card manager. Without a command it is the program of
// 1986, unchanged; a command word after the options runs one of the table's
// commands instead. Either works in the recipe box that app/cli/recipe_box.h
// chooses, which becomes the working directory first. --help and --version
// answer on standard output, and a usage error is one line on standard error
// with exit status 2, all without touching the terminal. The program leaves
// only through the main menu's exit task or the error question, with their
// exit codes.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/print_command.h"
#include "app/cli/recipe_box.h"
#include "app/exchange/export_command.h"
#include "app/exchange/import_command.h"
#include "app/printing/render_command.h"
#include "app/shell/main_menu.h"
#include "platform/file_system_linux.h"
#include "platform/linux_platform.h"
#include "services/printer/printer_choice.h"
#include "services/runtime/runtime.h"

namespace {

// A command: its word, its synopsis for --help, and what runs it, with the
// working directory already the recipe box and the arguments after the word.
struct Command {
  const char* name;
  const char* synopsis;
  int (*run)(quillaby::FileSystem& files, const std::vector<std::string>& arguments);
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      // A long synopsis goes on over lines indented to stand under its first word.
      {"import", "import [--dry-run] FILE...", quillaby::RunImportCommand},
      {"export",
       "export [--format mealmaster|jsonld|csv] [--encoding cp437|utf-8]\n"
       "                  [--output FILE] [--numbers FROM-TO] [--code CODE]\n"
       "                  [--category TEXT]",
       quillaby::RunExportCommand},
      {"render",
       "render [--printer EPSONFX|TOSHIBA|OKIDATA|NECP3 |\n"
       "                  --config CONFIG.MEM] [--paper letter|a4|fanfold|card]\n"
       "                  [--format pdf|text] IN OUT",
       quillaby::RunRenderCommand},
      {"print",
       "print [SELECTION | N...] [--layout card|page|cookbook]\n"
       "                  [--paper letter|a4|a5|card|card5x3]\n"
       "                  [--scale FACTOR | --servings N] [--output FILE]",
       quillaby::RunPrintCommand},
  };
  return commands;
}

constexpr char kUsageHead[] =
    "Usage: quillaby [--dir DIR]\n"
    "       quillaby [--dir DIR] COMMAND [ARGUMENT...]\n"
    "       quillaby --help | --version\n"
    "A text-mode recipe-card manager for an 80x25 terminal. Started in a directory\n"
    "that holds RECIPE.DBF, TEMPDIR.DBF or CONFIG.MEM it works there; anywhere else\n"
    "it works in the recipe box, ${XDG_DATA_HOME:-~/.local/share}/quillaby, made\n"
    "from the supplied files on first use.\n"
    "\n"
    "Options:\n"
    "  --dir DIR   work in DIR (given the supplied files when it holds none of them)\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and the licence and exit\n";

constexpr char kUsageTail[] =
    "\n"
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

void PrintUsage() {
  std::fputs(kUsageHead, stdout);
  if (!Commands().empty()) {
    std::fputs("\nCommands:\n", stdout);
    for (const Command& command : Commands()) std::printf("  quillaby %s\n", command.synopsis);
  }
  std::fputs(kUsageTail, stdout);
}

void PrintVersion() {
  std::printf(
      "quillaby %s\n"
      "Copyright (c) Quillaby authors\n"
      "MIT License: free to use, copy, change and share, without warranty;\n"
      "the whole text is in LICENSE (share/doc/quillaby/LICENSE when installed).\n",
      QUILLABY_VERSION);
}

std::string ExecutablePath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) path = std::filesystem::absolute(argv0, ec);
  return ec ? std::string() : path.string();
}

// Every copy of the program holds its recipe box under a shared lock for
// its whole run, so that an import, which replaces RECIPE.DBF whole, refuses
// while one runs; copies of the program go together. One that finds an
// import under way waits for it before taking over the terminal. Where the
// box cannot be locked at all the program runs without (its tables are
// still locked while open).
std::unique_ptr<quillaby::DirectoryLock> HoldRecipeBox(quillaby::FileSystem& files) {
  using LockMode = quillaby::FileSystem::LockMode;
  std::unique_ptr<quillaby::DirectoryLock> held;
  if (files.LockDirectory(".", LockMode::kShared, false, &held) == EWOULDBLOCK) {
    std::fprintf(stderr, "quillaby: waiting for an import into this recipe box to end\n");
    static_cast<void>(files.LockDirectory(".", LockMode::kShared, true, &held));
  }
  return held;
}

int RunProgram() {
  quillaby::LinuxFileSystem files;
  std::unique_ptr<quillaby::DirectoryLock> in_use = HoldRecipeBox(files);
  std::string error;
  std::unique_ptr<quillaby::LinuxPlatform> machine = quillaby::LinuxPlatform::Open(
      &error,
      quillaby::OpenPrinterPort(files, quillaby::LinuxPrinterPort::DestinationFromEnvironment()));
  if (!machine) {
    std::fprintf(stderr, "quillaby: %s\n", error.c_str());
    return 1;
  }
  int exit_code = 0;
  std::string failure;
  {
    quillaby::Runtime rt(machine->platform());
    try {
      quillaby::Recipe1(rt);
    } catch (const quillaby::ProgramExit& exit) {
      exit_code = exit.code;
    } catch (const std::exception& e) {
      // Out of memory, in practice: the tables are still closed on the way
      // out and the terminal is given back before the message.
      failure = e.what();
      exit_code = 1;
    }
  }
  machine->terminal().Restore();
  if (!failure.empty()) std::fprintf(stderr, "quillaby: %s\n", failure.c_str());
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  for (const Command& command : Commands()) names.push_back(command.name);
  quillaby::CommandLine line =
      quillaby::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), names);
  switch (line.action) {
    case quillaby::CommandLine::Action::kHelp:
      PrintUsage();
      return 0;
    case quillaby::CommandLine::Action::kVersion:
      PrintVersion();
      return 0;
    case quillaby::CommandLine::Action::kUsageError:
      std::fprintf(stderr, "quillaby: %s (see quillaby --help)\n", line.error.c_str());
      return 2;
    case quillaby::CommandLine::Action::kRun:
      break;
  }

  quillaby::RecipeBox box;
  std::string error;
  quillaby::LinuxFileSystem box_files;
  if (!quillaby::OpenRecipeBox(
          box_files,
          quillaby::RecipeBoxSettingsFromEnvironment(box_files, line.dir, ExecutablePath(argv[0])),
          &box, &error)) {
    std::fprintf(stderr, "quillaby: %s\n", error.c_str());
    return 1;
  }
  if (!box.filled_from.empty()) {
    std::fprintf(stderr, "quillaby: new recipe box %s, made from %s\n", box.directory.c_str(),
                 box.filled_from.c_str());
  }
  if (chdir(box.directory.c_str()) != 0) {
    std::fprintf(stderr, "quillaby: cannot work in %s: %s\n", box.directory.c_str(),
                 std::strerror(errno));
    return 1;
  }

  for (const Command& command : Commands()) {
    if (line.command == command.name) {
      quillaby::LinuxFileSystem files;
      return command.run(files, line.arguments);
    }
  }
  return RunProgram();
}
