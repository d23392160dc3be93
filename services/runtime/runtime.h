// Runtime: what the procedures share. It carries the memory variables, the
// work areas and the search path, the exact-comparison setting, the console
// with its printer, the machine, the name of the running procedure and the
// help procedure for F1. Procedures are plain functions taking it by reference.
//
// Failures: a service Status goes to Check(), which shows the error line and
// "QUIT? (Q/A/I) " on row 0. I abandons the operation (Check returns false);
// Q and A leave through Quit(), the one exit path that closes every file and
// ends the print job, with exit code 0 or 1.
#ifndef QUILLABY_SERVICES_RUNTIME_RUNTIME_H_
#define QUILLABY_SERVICES_RUNTIME_RUNTIME_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "services/base/status.h"
#include "services/console/console.h"
#include "services/tables/area_context.h"
#include "services/tables/expression.h"
#include "services/tables/file_locator.h"
#include "services/tables/memory_variables.h"
#include "services/tables/value.h"
#include "services/tables/work_area.h"

namespace quillaby {

// Thrown by Runtime::Quit once every file is closed; caught by main() (and by
// the test harness), which restores the terminal and exits with `code`.
struct ProgramExit {
  int code;
};

class Runtime {
 public:
  using Where = SourceLine;
  using HelpProcedure = std::function<void(Runtime& rt, const std::string& procedure, int line,
                                           const std::string& variable)>;

  explicit Runtime(Platform platform);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Platform& platform() { return platform_; }
  MemoryVariables& vars() { return vars_; }
  FileLocator& files() { return files_; }
  WorkAreas& areas() { return areas_; }
  WorkArea& area() { return areas_.current(); }
  Console& console() { return *console_; }
  const EvalContext& context() const;

  bool exact() const { return context_.Exact(); }
  void set_exact(bool on) { context_.set_exact(on); }
  int64_t Today() const;  // Julian day number of the clock's date

  // Variables by name (for procedure code): the value, or a blank of the type asked.
  std::string Text(std::string_view name) const;  // "" when missing or not text
  double Number(std::string_view name) const;     // 0 when missing or not numeric
  bool Logical(std::string_view name) const;      // false when missing or not logical
  void Assign(std::string_view name, const Value& value) { vars_.Assign(name, value); }
  void Assign(std::string_view name, std::string_view text);
  void AssignNumber(std::string_view name, double number, int width = kDefaultNumberWidth,
                    int decimals = 0);

  // Reports a failed status through the error question. Returns true when
  // `status` is ok; false after I. Q and A do not return.
  bool Check(const Status& status, Where where = Where::current());
  [[noreturn]] void Quit(int exit_code);

  // Evaluates an expression text (fields first, then variables); failures are reported.
  bool Evaluate(std::string_view text, Value* result, Where where = Where::current());
  // SET FILTER TO &variable on the current area.
  bool SetFilterTo(std::string_view variable, Where where = Where::current());
  // SAVE TO f / RESTORE FROM f (default ".MEM"; written in the current directory).
  bool SaveTo(std::string_view file, Where where = Where::current());
  bool RestoreFrom(std::string_view file, Where where = Where::current());
  // RUN t (through the command processor stand-in) and ERASE f.
  void Run(std::string_view command, Where where = Where::current());
  bool Erase(std::string_view file, Where where = Where::current());
  // Ends the printer job (a "|command" printer); called when a task returns to the main menu.
  bool EndPrintJob(Where where = Where::current());

  // The running procedure, for the error line and F1.
  const std::string& procedure() const;
  void set_help_procedure(HelpProcedure help) { help_ = std::move(help); }

 private:
  friend class ProcedureScope;
  class Targets;

  // Check() for a caller that has only a line (the console's hooks).
  bool CheckAt(const Status& status, int line);
  // The error question with `detail`: Q quits with 0, A with 1, I returns.
  void AskQuitAt(int line, const std::string& detail);
  // SIGTERM/SIGHUP: closes everything and leaves with 128 + signal.
  [[noreturn]] void Terminate(int signal);
  void Shutdown();  // closes every file and ends the print job, ignoring failures

  Platform platform_;
  MemoryVariables vars_;
  FileLocator files_;
  WorkAreas areas_;
  AreaContext context_;
  std::unique_ptr<Targets> targets_;
  std::unique_ptr<Console> console_;
  std::vector<std::string> procedures_;
  HelpProcedure help_;
  bool quitting_ = false;
};

// Entering a procedure: pushes its variable frame and its name; leaving
// releases its privates. Parameters are declared with DeclarePrivate after it.
class ProcedureScope {
 public:
  ProcedureScope(Runtime& rt, std::string_view name);
  ~ProcedureScope();
  ProcedureScope(const ProcedureScope&) = delete;
  ProcedureScope& operator=(const ProcedureScope&) = delete;

 private:
  Runtime& rt_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_RUNTIME_RUNTIME_H_
