// Console: the screen, keyboard and printer services the procedures use.
//
// Output goes to an 80x25 screen model (code page 437 byte and colour per
// cell, and a cursor); the terminal shows the model. Rows 0-24, columns
// 0-79; output that reaches column 79 continues at column 0 of the next row,
// and nothing is ever written outside the model (the last cell clips).
//
// At start: console and intensity on; print, bell, confirm off; delimiters
// off, both ":"; margin 0; colours W/N standard, I/N enhanced.
//
// ? at row 24 does not scroll: the cursor goes to column 0 of row 24 and the
// line is written over what stands there.
//
// Operations that can fail on the printer take the caller's source line and
// report failures through ConsoleHooks::report; they never throw.
#ifndef QUILLABY_SERVICES_CONSOLE_CONSOLE_H_
#define QUILLABY_SERVICES_CONSOLE_CONSOLE_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/printer_port.h"
#include "platform/terminal.h"
#include "services/base/status.h"
#include "services/console/colour.h"
#include "services/console/screen.h"
#include "services/console/source_line.h"
#include "services/tables/value.h"

namespace quillaby {

// What an input field is placed on: the current record's field of that name,
// else the memory variable. Supplied by the runtime.
class GetTargets {
 public:
  virtual ~GetTargets() = default;
  virtual std::optional<Value> Load(std::string_view name) = 0;
  // Stores a changed value (a table field through REPLACE).
  virtual Status Store(std::string_view name, const Value& value) = 0;
};

struct ConsoleHooks {
  // F1 during READ or WAIT (never while `help` itself runs): line and the variable being read.
  std::function<void(int line, const std::string& variable)> help;
  // Alt-C: the error question without an error.
  std::function<void(int line)> break_key;
  // A failure the console met (printer write, storing an input).
  std::function<void(const Status& status, int line)> report;
  // SIGTERM/SIGHUP arrived while waiting for a key: close everything and leave.
  std::function<void(int signal)> terminate;
};

class Console {
 public:
  using Where = SourceLine;

  Console(Terminal& terminal, Clock& clock, PrinterPort& printer, GetTargets& targets);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void set_hooks(ConsoleHooks hooks);

  // Screen.
  void Clear();                      // CLEAR: blanks the screen, cursor 0,0, drops pending inputs
  void ClearFrom(int row, int col);  // @ y,x CLEAR: rows y-24, columns x-79
  // @ y,x SAY: at row, col + margin, on the screen as on the printer.
  void Say(int row, int col, const Value& value, Where where = Where::current());
  void Say(int row, int col, std::string_view text, Where where = Where::current());
  void QOut(std::string_view text = "", Where where = Where::current());  // ? v
  void QOut(const Value& value, Where where = Where::current());
  void QQOut(std::string_view text, Where where = Where::current());  // ?? v
  void QQOut(const Value& value, Where where = Where::current());
  void Box(int top, int left, int bottom, int right, std::string_view frame);  // @ t,l,b,r BOX
  void SaveScreen();
  void RestoreScreen();
  int row() const;  // ROW(), COL(): the cursor
  int col() const;
  // The screen model's cells as they stand (for tests and the terminal).
  const CellGrid& cells() const;
  std::string RowText(int row) const;  // the 80 code page 437 bytes of a row

  // Settings.
  void SetColor(std::string_view setting);  // SET COLOR TO; "" resets to the defaults
  void SetIntensity(bool on);
  void SetBell(bool on);
  void SetConfirm(bool on);
  void SetDelimiters(bool on);
  void SetDelimiterChars(std::string_view chars);  // "::"
  void SetConsole(bool on);
  void SetPrint(bool on);
  void SetDeviceToPrint(bool on);  // SET DEVICE TO PRINT / SCREEN
  void SetMargin(int margin);
  void Eject(Where where = Where::current());  // form feed, printer row 0
  bool console_on() const;
  bool print_on() const;

  // Input.
  // @ y,x GET: shows the value at once; ignored while the device is the
  // printer; a name with neither field nor variable is reported as undefined.
  void Get(int row, int col, std::string_view name, std::string_view picture = "",
           Where where = Where::current());
  void Read(Where where = Where::current());  // READ, then drops the pending inputs
  int pending_gets() const;
  void ClearGets();
  int Wait(std::string_view prompt = "Press any key to continue...",
           Where where = Where::current());
  // INKEY(): the code of a waiting key, else 0 (waits a few milliseconds, never spins).
  // F1 is an ordinary key here; Alt-C asks the break question (with the caller's line).
  int Inkey(Where where = Where::current());
  // INKEY(n): waits up to n seconds for a key (0: no limit).
  int Inkey(double seconds, Where where = Where::current());
  int LastKey() const;
  void Bell();  // rings when the bell is wanted (console output of byte 7 always rings)

  // One key for a question that must not be interrupted (the error question):
  // no F1 and no Alt-C handling; LASTKEY() is left alone. A termination
  // signal goes to hooks.terminate; 0 when that returns.
  int ReadQuestionKey();
  // Shows the model on the terminal now (it is otherwise shown before each key wait).
  void Present();

  // The model itself and the colours, for services that draw (the error question).
  Screen& screen();
  const Colours& colours() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The frame strings of BOX1 and LINE1.
inline constexpr char kDoubleFrame[] = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
inline constexpr char kSingleRule[] = "\xC4";

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_CONSOLE_H_
