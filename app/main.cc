// quillaby: the recipe-card manager. It takes no arguments: --help and
// --version answer on standard output without touching the terminal, any
// other argument is ignored. The program works on the recipe files of the
// current directory and leaves only through the main menu's exit task or the
// error question, with their exit codes.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/exchange/export_command.h"
#include "app/exchange/import_command.h"
#include "app/shell/main_menu.h"
#include "platform/linux_platform.h"
#include "services/runtime/runtime.h"

namespace {

constexpr char kUsage[] =
    "Usage: quillaby\n"
    "A text-mode recipe-card manager. Start it in the directory that holds\n"
    "RECIPE.DBF and TEMPDIR.DBF; it keeps its configuration in CONFIG.MEM there.\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "export") == 0)) {
    std::vector<std::string> args(argv + 2, argv + argc);
    return argv[1][0] == 'i' ? quillaby::RunImportCommand(args) : quillaby::RunExportCommand(args);
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quillaby %s\n", QUILLABY_VERSION);
      return 0;
    }
  }
  std::string error;
  std::unique_ptr<quillaby::LinuxPlatform> machine = quillaby::LinuxPlatform::Open(&error);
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
