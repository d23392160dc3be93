// Scenario: a whole program on the fake platform in a fresh working
// directory. Tests script keys on `terminal`, run procedures through Run()
// and look at the screen, the files and the printer bytes.
#ifndef QUILLABY_TESTS_LIB_SCENARIO_H_
#define QUILLABY_TESTS_LIB_SCENARIO_H_

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock_fake.h"
#include "platform/disk_fake.h"
#include "platform/file_system_linux.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"
#include "services/runtime/runtime.h"

namespace quillaby {

// An 80-column screen row of blanks with each text placed at its column.
std::string RowWith(const std::vector<std::pair<int, std::string>>& pieces);

// The bytes with those codes, for printer streams and stored control strings.
std::string Bytes(std::initializer_list<int> codes);

class Scenario {
 public:
  Scenario();   // a new empty temporary directory becomes the working directory
  ~Scenario();  // back to the previous working directory; the directory is removed

  // Copies the supplied data files (RECIPE.DBF, TEMPDIR.DBF, RECIPE.FRM) from data/.
  void CopyDataFiles();
  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs `procedure` until it returns or the program quits; the exit code of
  // Runtime::Quit, or -1 when the procedure returned.
  int Run(const std::function<void(Runtime&)>& procedure);

  // The screen model as it stands now (FakeTerminal shows the last presented frame).
  std::string Row(int row) const;

  FakeClock clock;
  FakeTerminal terminal{clock};
  FakePrinterPort printer;
  FakeDisk disk;
  LinuxFileSystem files;  // the scenario directory's real files
  std::unique_ptr<CommandProcessor> command_processor;
  std::unique_ptr<Runtime> rt;

 private:
  std::string dir_;
  std::string previous_dir_;
};

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_SCENARIO_H_
