// quillaby: the recipe-card manager. Without a command it is the program of
// 1986, unchanged; a command word after the options runs one of the commands
// declared in app/cli/commands.cc instead. Either works in the recipe box
// that app/cli/recipe_box.h chooses, which becomes the working directory
// first. --help and --version
// answer on standard output, and a usage error is one line on standard error
// with exit status 2, all without touching the terminal. The program leaves
// only through the main menu's exit task or the error question, with their
// exit codes.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/commands.h"
#include "app/cli/recipe_box.h"
#include "app/shell/main_menu.h"
#include "platform/file_system_linux.h"
#include "platform/linux_platform.h"
#include "platform/process_paths.h"
#include "services/base/path_text.h"
#include "services/printer/printer_choice.h"
#include "services/runtime/runtime.h"

namespace {

void PrintVersion() {
  std::printf(
      "quillaby %s\n"
      "Copyright (c) Quillaby authors\n"
      "MIT License: free to use, copy, change and share, without warranty;\n"
      "the whole text is in LICENSE (share/doc/quillaby/LICENSE when installed).\n",
      QUILLABY_VERSION);
}

// The running program's file; where /proc cannot tell, the name it was
// started by, taken from the current directory.
std::string ProgramPath(const char* argv0) {
  std::string path = quillaby::ExecutablePath();
  if (path.empty()) path = quillaby::JoinPath(quillaby::CurrentDirectory(), argv0);
  return path;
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

// QUILLABY_PRINTER when set. Otherwise a program started in a directory
// holding its files prints to LPT1.PRN there, as it always has; one working
// in a named or the default box prints PDF files the user can find there.
std::string PrinterDestination(const quillaby::RecipeBox& box) {
  const char* chosen = std::getenv("QUILLABY_PRINTER");
  if ((chosen == nullptr || *chosen == '\0') && !box.is_current_directory) return "printout.pdf";
  return quillaby::LinuxPrinterPort::DestinationFromEnvironment();
}

// Names, once the terminal is back, the files this run's printing made.
void ReportPrintouts(const quillaby::PrintoutRecord& record) {
  const std::string here = quillaby::CurrentDirectory();
  for (const std::string& path : record.printed) {
    std::fprintf(stderr, "quillaby: printed %s\n", quillaby::JoinPath(here, path).c_str());
  }
  for (const std::string& path : record.kept) {
    std::fprintf(stderr, "quillaby: kept a print job as %s (PRINTER.LOG there says why)\n",
                 quillaby::JoinPath(here, path).c_str());
  }
}

int RunProgram(const quillaby::RecipeBox& box) {
  quillaby::LinuxFileSystem files;
  std::unique_ptr<quillaby::DirectoryLock> in_use = HoldRecipeBox(files);
  std::string error;
  quillaby::PrintoutRecord printouts;
  std::unique_ptr<quillaby::LinuxPlatform> machine = quillaby::LinuxPlatform::Open(
      &error, quillaby::OpenPrinterPort(files, PrinterDestination(box), &printouts));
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
  ReportPrintouts(printouts);
  if (!failure.empty()) std::fprintf(stderr, "quillaby: %s\n", failure.c_str());
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  for (const quillaby::CommandDeclaration& command : quillaby::Commands()) {
    names.push_back(command.word);
  }
  quillaby::CommandLine line =
      quillaby::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), names);
  switch (line.action) {
    case quillaby::CommandLine::Action::kHelp:
      std::fputs(quillaby::ProgramHelp().c_str(), stdout);
      return 0;
    case quillaby::CommandLine::Action::kVersion:
      PrintVersion();
      return 0;
    case quillaby::CommandLine::Action::kUsageError:
      return quillaby::UsageError("", line.error);
    case quillaby::CommandLine::Action::kRun:
      break;
  }
  // A command's arguments are read, and its --help answered, before the
  // recipe box is chosen or made.
  const quillaby::CommandDeclaration* command = quillaby::FindCommand(line.command);
  quillaby::ParsedCommand parsed;
  if (command != nullptr) {
    parsed = quillaby::ParseCommandArguments(*command, line.arguments);
    if (parsed.action == quillaby::ParsedCommand::Action::kHelp) {
      std::fputs(quillaby::CommandHelp(*command).c_str(), stdout);
      return 0;
    }
    if (parsed.action == quillaby::ParsedCommand::Action::kUsageError) {
      return quillaby::UsageError(command->word, parsed.error);
    }
    const std::string here = quillaby::CurrentDirectory();
    if (here.empty()) {
      std::fprintf(stderr, "quillaby: cannot tell the current directory: %s\n",
                   std::strerror(errno));
      return 1;
    }
    quillaby::ResolveFileNames(*command, here, &parsed.arguments);
  }

  quillaby::RecipeBox box;
  std::string error;
  quillaby::LinuxFileSystem box_files;
  const quillaby::RecipeBoxSettings settings =
      quillaby::RecipeBoxSettingsFromEnvironment(box_files, line.dir, ProgramPath(argv[0]));
  const bool only_reads =
      command != nullptr && command->only_reads != nullptr && command->only_reads(parsed.arguments);
  if (!(only_reads ? quillaby::FindRecipeBox(box_files, settings, &box, &error)
                   : quillaby::OpenRecipeBox(box_files, settings, &box, &error))) {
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
  if (command != nullptr) {
    quillaby::LinuxFileSystem files;
    return command->run(files, parsed.arguments);
  }
  return RunProgram(box);
}
