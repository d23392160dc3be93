/*
 * Sets up a throwaway working directory with fake devices around a real Runtime, and puts the old
 * directory back afterwards. The working directory belongs to the whole process, so two scenarios
 * must not overlap unless they are nested. Data files have to be copied in before a procedure
 * opens them by name.
 */
#include "tests/lib/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/dos_commands.h"

namespace quillaby {

std::string RowWith(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row(kScreenColumns, ' ');
  // Replaces as many blanks as the text has bytes, so the row stays 80 wide while the text ends by
  // column 80; a later piece overwrites an earlier one.
  for (const auto& [col, text] : pieces) row.replace(col, text.size(), text);
  return row;
}

std::string Bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out += static_cast<char>(c);
  return out;
}

Scenario::Scenario() {
  char previous[4096];
  if (getcwd(previous, sizeof previous) != nullptr) previous_dir_ = previous;
  char pattern[] = "/tmp/quillaby-scenario-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  if (chdir(dir_.c_str()) != 0) throw std::runtime_error("chdir to " + dir_ + " failed");
  command_processor = std::make_unique<DosCommands>();
  rt = std::make_unique<Runtime>(
      Platform{terminal, clock, printer, disk, *command_processor, files});
}

Scenario::~Scenario() {
  rt.reset();  // closes the tables before their directory goes
  if (!previous_dir_.empty() && chdir(previous_dir_.c_str()) != 0) {
    // Nowhere better to go; the directory is removed all the same.
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

namespace {

// The source tree: given to the test binaries, else found from this file's own path.
std::filesystem::path SourceDir() {
#ifdef QUILLABY_SOURCE_DIR
  return QUILLABY_SOURCE_DIR;
#else
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
#endif
}

}  // namespace

void Scenario::CopyDataFiles() {
  const std::filesystem::path source = SourceDir() / "data";
  for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"}) {
    std::error_code error;
    // An absent data file is skipped without a word, while a copy that fails throws.
    if (!std::filesystem::exists(source / name, error)) continue;
    std::filesystem::copy_file(source / name, std::filesystem::path(dir_) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

int Scenario::Run(const std::function<void(Runtime&)>& procedure) {
  try {
    // ProgramExit unwinds the procedure from whatever depth it quit at; other exceptions go on to
    // the test.
    procedure(*rt);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

std::string Scenario::Row(int row) const { return rt->console().RowText(row); }

}  // namespace quillaby
