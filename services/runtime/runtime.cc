/*
 * Ties variables, work areas and console together and gives failures a single way out. Operations
 * that can fail pass their Status to CheckAt, which returns false if the user ignores the error,
 * or else ends in Shutdown and a thrown ProgramExit. The console's hooks lead into the same
 * functions, so the break key and signals leave by that path too. ProcedureScope keeps the
 * variable frames and the procedure names in step.
 */
#include "services/runtime/runtime.h"

#include <cerrno>
#include <cstdio>

#include "services/base/text.h"
#include "services/console/error_question.h"
#include "services/tables/mem_file.h"
#include "services/tables/record_filter.h"

namespace quillaby {

// Where input fields go: a field of the current record through REPLACE, else the variable.
class Runtime::Targets : public GetTargets {
 public:
  explicit Targets(Runtime& rt) : rt_(rt) {}
  std::optional<Value> Load(std::string_view name) override {
    if (std::optional<Value> field = rt_.context_.Field(name)) return field;
    if (const Value* variable = rt_.vars_.Find(name)) return *variable;
    return std::nullopt;
  }
  // Makes the same choice as Load, so an edited value goes back where it came from. A field hides
  // a variable of the same name, and a name that is neither is assigned as a variable.
  Status Store(std::string_view name, const Value& value) override {
    if (rt_.context_.Field(name)) return rt_.areas_.current().Replace(name, value);
    rt_.vars_.Assign(name, value);
    return Status();
  }

 private:
  Runtime& rt_;
};

// Members are built in the order the class declares them, and that order matters: the areas use
// the file locator, the context uses the areas and variables, and the console keeps to the
// targets, which must exist first.
Runtime::Runtime(Platform platform)
    : platform_(platform),
      files_(platform.files),
      areas_(files_, &platform.clock, TableOptions{.workers = platform.processors}),
      context_(areas_, vars_, &platform.clock),
      targets_(std::make_unique<Targets>(*this)),
      console_(std::make_unique<Console>(platform_.terminal, platform_.clock, platform_.printer,
                                         *targets_)) {
  // The hooks hold `this`, which stays valid because a Runtime can be neither copied nor moved.
  ConsoleHooks hooks;
  hooks.help = [this](int line, const std::string& variable) {
    // A copy: the help procedure pushes its own frame, which may move the names.
    if (help_) help_(*this, std::string(procedure()), line, variable);
  };
  hooks.break_key = [this](int line) { AskQuitAt(line, ""); };
  hooks.report = [this](const Status& status, int line) { CheckAt(status, line); };
  hooks.terminate = [this](int signal) { Terminate(signal); };
  console_->set_hooks(std::move(hooks));
}

// Defined here because destroying the unique_ptr needs the full definition of Targets, which the
// header only declares.
Runtime::~Runtime() = default;

const EvalContext& Runtime::context() const { return context_; }

int64_t Runtime::Today() const { return context_.Today(); }

std::string Runtime::Text(std::string_view name) const {
  const Value* value = vars_.Find(name);
  return value && value->is_character() ? value->text : std::string();
}

double Runtime::Number(std::string_view name) const {
  const Value* value = vars_.Find(name);
  return value && value->is_numeric() ? value->number : 0;
}

bool Runtime::Logical(std::string_view name) const {
  const Value* value = vars_.Find(name);
  return value && value->is_logical() && value->logical;
}

void Runtime::Assign(std::string_view name, std::string_view text) {
  vars_.Assign(name, Value::Character(text));
}

void Runtime::AssignNumber(std::string_view name, double number, int width, int decimals) {
  vars_.Assign(name, Value::Number(number, width, decimals));
}

bool Runtime::Check(const Status& status, Where where) {
  return CheckAt(status, static_cast<int>(where.line()));
}

bool Runtime::CheckAt(const Status& status, int line) {
  if (status.ok()) return true;
  if (quitting_) return false;  // already on the way out: nothing more to ask
  AskQuitAt(line, status.Message());
  return false;
}

void Runtime::AskQuitAt(int line, const std::string& detail) {
  switch (AskQuit(*console_, procedure(), line, detail)) {
    case QuitAnswer::kQuit:
      Quit(0);
    case QuitAnswer::kAbort:
      Quit(1);
    case QuitAnswer::kIgnore:
      break;
  }
}

void Runtime::Shutdown() {
  // Set before anything is closed, so a failure a hook reports meanwhile gets false from CheckAt
  // instead of a new question.
  quitting_ = true;
  // Failures while leaving are not asked about: the question could only lead here again.
  (void)areas_.CloseAll();
  (void)platform_.printer.EndJob();
  platform_.terminal.Restore();
}

void Runtime::Quit(int exit_code) {
  Shutdown();
  // An exception, not exit(), so the ProcedureScopes on the stack are unwound on the way to
  // main().
  throw ProgramExit{exit_code};
}

void Runtime::Terminate(int signal) {
  Shutdown();
  // The shell's convention for death by signal: SIGTERM, 15, gives 143 and SIGHUP, 1, gives 129.
  throw ProgramExit{128 + signal};
}

bool Runtime::Evaluate(std::string_view text, Value* result, Where where) {
  Expression expression;
  Status status = Expression::Compile(text, &expression);
  // Skipped when the text does not compile, so one Check below reports whichever step failed.
  if (status.ok()) status = expression.Evaluate(context_, result);
  return Check(status, where);
}

bool Runtime::SetFilterTo(std::string_view variable, Where where) {
  const Value* value = vars_.Find(variable);
  if (value == nullptr) return Check(Status::Undefined(CanonicalName(variable)), where);
  if (!value->is_character()) return Check(Status::TypeConflict("filter type"), where);
  // An empty or all-blank text removes the filter instead of being compiled.
  if (TrimRight(value->text).find_first_not_of(' ') == std::string::npos) {
    area().ClearFilter();
    return true;
  }
  // Compiled only to report a bad expression before the current filter is replaced. The result is
  // dropped, as the new filter is given the variable's name.
  Expression compiled;
  if (!Check(Expression::Compile(value->text, &compiled), where)) return false;
  area().SetFilter(std::make_unique<VariableFilter>(CanonicalName(variable)), context_);
  return true;
}

bool Runtime::SaveTo(std::string_view file, Where where) {
  std::string name = WithDefaultExtension(file, ".MEM");
  return Check(WriteMemFile(platform_.files, files_.ForWriting(name), vars_.Visible()), where);
}

bool Runtime::RestoreFrom(std::string_view file, Where where) {
  std::string name = WithDefaultExtension(file, ".MEM");
  std::optional<std::string> path = files_.Find(name);
  if (!path) return Check(Status::Dos(kDosFileNotFound, name), where);
  // Read in full before the variables are touched, so a file that cannot be read leaves them as
  // they were.
  StoredVariables stored;
  if (!Check(ReadMemFile(platform_.files, *path, &stored), where)) return false;
  vars_.Restore(stored);
  return true;
}

void Runtime::Run(std::string_view command, Where where) {
  std::string shown = platform_.command_processor.Run(command);
  console_->QQOut(shown, where);
}

bool Runtime::Erase(std::string_view file, Where where) {
  std::string path = files_.ForWriting(file);
  int err = platform_.files.Remove(path);
  // A file that is not there counts as erased, and other errors are reported by their DOS code.
  if (err == 0 || err == ENOENT) return true;
  return Check(Status::Dos(DosCodeFromErrno(err), file), where);
}

bool Runtime::EndPrintJob(Where where) {
  if (platform_.printer.EndJob() == 0) return true;
  return Check(Status::Dos(kDosWriteFault, "PRN"), where);
}

const std::string& Runtime::procedure() const {
  // Static, so the reference returned outside any procedure stays valid.
  static const std::string kNone;
  return procedures_.empty() ? kNone : procedures_.back();
}

ProcedureScope::ProcedureScope(Runtime& rt, std::string_view name) : rt_(rt) {
  rt_.vars_.PushFrame();
  rt_.procedures_.emplace_back(UpperText(name));
}

// Undoes the constructor in reverse. Scopes must end in the opposite order to their start, as
// local variables do, since each pop takes the newest entry.
ProcedureScope::~ProcedureScope() {
  rt_.procedures_.pop_back();
  rt_.vars_.PopFrame();
}

}  // namespace quillaby
