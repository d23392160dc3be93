/*
 * Turns screen, printer and key requests into changes to one shared State, whose screen model
 * reaches the terminal through Present, called before each key wait. Output goes to the model, the
 * printer or both, as the switches stand. Get draws an input and queues it; Read takes the queue
 * over, runs a ReadEditor on one input at a time, loads its value on entry and stores it on
 * leaving if it changed. The key waits share NextKey, which deals with termination signals, while
 * F1 and Alt-C are left to its callers.
 */
#include "services/console/console.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/keys.h"
#include "services/console/printer_output.h"
#include "services/console/read_editor.h"

namespace quillaby {
namespace {

// How long INKEY() waits for a key before it answers 0: long enough that a
// loop polling over and over sleeps instead of spinning.
constexpr int kPollMs = 10;

// INKEY(n) with n beyond any real wait (about 30 000 years) waits this long.
constexpr double kLongestWaitMs = 1e15;

bool SameValue(const Value& a, const Value& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case ValueType::kCharacter:
      return a.text == b.text;
    case ValueType::kNumeric:
      return a.number == b.number;
    case ValueType::kLogical:
      return a.logical == b.logical;
    case ValueType::kDate:
      return a.day == b.day;
  }
  return false;
}

}  // namespace

struct Console::State {
  State(Terminal& t, Clock& c, PrinterPort& p, GetTargets& g)
      : terminal(t), clock(c), targets(g), printer(p) {}

  struct PendingGet {
    std::string name;
    std::string picture;
    int position;  // where the GET was placed (the opening delimiter when shown)
    bool delimited;
    Value value;
  };

  uint8_t FieldAttr() const { return intensity ? colours.enhanced : colours.standard; }

  // Console text: BEL rings, CR and LF move the cursor, every other byte is
  // written as its glyph.
  void Emit(std::string_view bytes) {
    // `start` marks the first byte not yet written. Each control byte first flushes the run before
    // it, so text lands before the cursor moves: "ab\r\ncd" writes "ab", returns, writes an empty
    // run, feeds a line, and the tail write below puts out "cd".
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c != '\a' && c != '\r' && c != '\n') continue;
      screen.Write(bytes.substr(start, i - start), colours.standard);
      if (c == '\a') terminal.Bell();
      if (c == '\r') screen.CarriageReturn();
      if (c == '\n') screen.LineFeed();
      start = i + 1;
    }
    screen.Write(bytes.substr(start), colours.standard);
  }

  void Report(const Status& status, int line) {
    if (!status.ok() && hooks.report) hooks.report(status, line);
  }

  void Present() {
    int pos = screen.position();
    // The cursor is compared as well as the cells, because a move within an input changes no cell
    // but must still be shown. `presented_once` forces the first update even when the model is
    // still blank.
    if (presented_once && screen.cells() == presented && pos == presented_pos) return;
    presented = screen.cells();
    presented_pos = pos;
    presented_once = true;
    terminal.Present(screen.cells(), screen.row(), screen.col());
  }

  // Shows the model and waits for a key. A termination signal goes to the
  // hook; `*signalled` is set when it came back.
  int NextKey(int timeout_ms, bool* signalled) {
    *signalled = false;
    Present();
    int code = terminal.ReadKey(timeout_ms);
    // The signal is tested after the wait and wins over a key that came with it; that key is
    // dropped. Callers must test `signalled` before the code, since a plain timeout gives kNone
    // too.
    if (int signal = terminal.TerminationSignal(); signal != 0) {
      if (hooks.terminate) hooks.terminate(signal);
      *signalled = true;
      return key::kNone;
    }
    return code;
  }

  // The value starts one cell after the opening delimiter: a delimited input placed at cell 100
  // has its first character at 101.
  int ValueStart(const PendingGet& get) const { return get.position + (get.delimited ? 1 : 0); }

  // Draws an input with its delimiters; the cursor is left after it.
  void DrawGet(const PendingGet& get, std::string_view text) {
    screen.set_position(get.position);
    if (get.delimited) screen.Write(std::string(1, delimiter_open), colours.standard);
    screen.Write(text, FieldAttr());
    if (get.delimited) screen.Write(std::string(1, delimiter_close), colours.standard);
  }

  void PlaceCursor(const PendingGet& get, const ReadEditor& editor) {
    int pos = ValueStart(get) + editor.cursor();
    // An input near the bottom right can run past the model, so the cursor is held on the last
    // cell.
    screen.set_position(pos < kScreenCells ? pos : kScreenCells - 1);
  }

  // Leaves an input: a changed value is stored and the stored form shown.
  void Leave(PendingGet& get, const ReadEditor& editor, int line) {
    Value shown = editor.entry();
    if (editor.edited()) {
      Value current = editor.Current();
      // Being edited is not enough: typing the old value again must not cause a store.
      if (!SameValue(current, editor.entry())) {
        Report(targets.Store(get.name, current), line);
        // Loading again shows what the target really holds, also when the store failed and was
        // reported. The typed value is the fallback when the name no longer loads.
        shown = targets.Load(get.name).value_or(current);
      } else {
        shown = current;
      }
    }
    get.value = shown;
    DrawGet(get, editor.Format(shown));
  }

  // The help procedure; while it runs, F1 is an ordinary key.
  void CallHelp(int line, const std::string& variable) {
    // The destructor lowers the flag even if the hook leaves by an exception; otherwise F1 would
    // stay an ordinary key from then on. Callers check that `in_help` is down and that a help hook
    // is set, so this runs neither nested nor with an empty hook.
    struct Running {
      bool& flag;
      explicit Running(bool& f) : flag(f) { flag = true; }
      ~Running() { flag = false; }
    } running(in_help);
    hooks.help(line, variable);
  }

  void Read(int line);

  // The terminal, the clock and the targets are held by reference, so they must outlive the
  // console.
  Terminal& terminal;
  Clock& clock;
  GetTargets& targets;
  PrinterOutput printer;
  ConsoleHooks hooks;
  Screen screen;
  Colours colours;
  bool intensity = true;
  bool bell = false;
  bool confirm = false;
  bool delimiters = false;
  char delimiter_open = ':';
  char delimiter_close = ':';
  bool console = true;
  bool print = false;
  bool device_print = false;
  std::vector<PendingGet> gets;
  int last_key = 0;
  bool in_help = false;

  // The model as the terminal last received it. Present alone writes these three, and compares
  // against them to skip needless updates.
  CellGrid presented{};
  int presented_pos = 0;
  bool presented_once = false;
};

void Console::State::Read(int line) {
  // The read works on its own list: a help page called from it may clear the
  // screen (which drops pending inputs) or place and read inputs of its own.
  std::vector<PendingGet> inputs;
  // Nothing resizes this local list during the loop, so the reference `get` stays valid while a
  // hook adds to or clears `gets`.
  inputs.swap(gets);
  size_t index = 0;
  // Insert mode starts off in each read and then carries over from one input to the next.
  bool insert = false;
  bool done = false;
  while (!done && index < inputs.size()) {
    PendingGet& get = inputs[index];
    // The value as it stands when the input is entered (an earlier input may have changed it).
    if (std::optional<Value> now = targets.Load(get.name)) get.value = *now;
    // A fresh editor is made on every entry, so coming back to an input takes the value stored
    // meanwhile as the one Esc returns to.
    ReadEditor editor(get.value, get.picture);
    DrawGet(get, editor.text());
    // If no key below picks another input, the same one is entered again with a new editor.
    size_t next = index;
    bool left = false;
    while (!left) {
      PlaceCursor(get, editor);
      bool signalled = false;
      int code = NextKey(-1, &signalled);
      if (signalled) {
        // The input is abandoned as it stands: nothing typed in it is stored.
        done = true;
        break;
      }
      // Recorded before F1 and Alt-C are looked at, so LastKey() can return them after a read.
      // Inkey, in contrast, does not record Alt-C.
      last_key = code;
      if (code == key::kF1 && !in_help && hooks.help) {
        CallHelp(line, get.name);
        // The hook may have drawn over the input, so it is painted again from the editor, which
        // still holds the unfinished text.
        DrawGet(get, editor.text());
        continue;
      }
      if (code == key::kAltC) {
        if (hooks.break_key) hooks.break_key(line);
        DrawGet(get, editor.text());
        continue;
      }
      // The editor sees each key first. `continue` inside this switch goes back to the key loop;
      // just kIgnored breaks out to the second switch, which handles the keys that leave an input.
      switch (editor.Key(code, insert)) {
        case ReadEditor::Result::kDone:
          DrawGet(get, editor.text());
          continue;
        case ReadEditor::Result::kRefused:
          terminal.Bell();
          continue;
        case ReadEditor::Result::kPastEnd:
          DrawGet(get, editor.text());
          // With confirm on, a full input rings and waits for a leaving key. With it off, the
          // character that fills the input also leaves it, and on the last input ends the read as
          // Enter would.
          if (confirm) {
            terminal.Bell();
            continue;
          }
          if (bell) terminal.Bell();
          Leave(get, editor, line);
          if (index + 1 < inputs.size()) {
            next = index + 1;
          } else {
            done = true;
          }
          left = true;
          continue;
        case ReadEditor::Result::kIgnored:
          break;
      }
      switch (code) {
        case key::kEnter:
        case key::kDown:
          Leave(get, editor, line);
          // On the last input Enter ends the read, while Down stores the value and enters the same
          // input again. Up on the first input does likewise.
          if (index + 1 < inputs.size()) {
            next = index + 1;
          } else if (code == key::kEnter) {
            done = true;
          }
          left = true;
          break;
        case key::kUp:
          Leave(get, editor, line);
          if (index > 0) next = index - 1;
          left = true;
          break;
        case key::kPgUp:
        case key::kPgDn:
        case key::kCtrlW:
          Leave(get, editor, line);
          done = true;
          left = true;
          break;
        case key::kEsc:
          // Esc drops the edit of this input alone; inputs left earlier in the read have already
          // been stored.
          get.value = editor.entry();
          DrawGet(get, editor.Format(editor.entry()));
          done = true;
          left = true;
          break;
        case key::kIns:
          insert = !insert;
          break;
        default:
          // F1 gets here while help is running or when no help hook is set, and is passed over
          // without a sound.
          if (code != key::kF1) terminal.Bell();
          break;
      }
    }
    index = next;
  }
  // Drops inputs that a hook placed during the read but did not read itself.
  gets.clear();
}

Console::Console(Terminal& terminal, Clock& clock, PrinterPort& printer, GetTargets& targets)
    : state_(std::make_unique<State>(terminal, clock, printer, targets)) {}

// Defined here because the unique_ptr needs the complete State to destroy it, and the header just
// declares that type.
Console::~Console() = default;

// The whole set is replaced: a hook left empty in the new one is switched off, not kept.
void Console::set_hooks(ConsoleHooks hooks) { state_->hooks = std::move(hooks); }

void Console::Clear() {
  state_->screen.Clear(state_->colours.standard);
  state_->gets.clear();
}

void Console::ClearFrom(int row, int col) {
  state_->screen.ClearFrom(row, col, state_->colours.standard);
}

void Console::Say(int row, int col, const Value& value, Where where) {
  Say(row, col, DisplayText(value), where);
}

void Console::Say(int row, int col, std::string_view text, Where where) {
  State& s = *state_;
  const int margin = s.printer.margin();
  // Adding the margin to a huge column would overflow int, which is undefined, so the sum is
  // pinned at the largest int. Normally column 2 with margin 10 gives 12.
  const int at = col > std::numeric_limits<int>::max() - margin ? std::numeric_limits<int>::max()
                                                                : col + margin;
  if (s.device_print) {
    s.Report(s.printer.TextAt(row, at, text), static_cast<int>(where.line()));
    return;
  }
  s.screen.MoveTo(row, at);
  s.Emit(text);
}

void Console::QOut(std::string_view text, Where where) {
  State& s = *state_;
  if (s.console) {
    s.screen.NewLine();
    s.Emit(text);
  }
  if (s.print) {
    Status status = s.printer.NewLine();
    // The text is skipped when the line start fails, so one call makes at most one report.
    if (status.ok()) status = s.printer.Text(text);
    s.Report(status, static_cast<int>(where.line()));
  }
}

void Console::QOut(const Value& value, Where where) { QOut(DisplayText(value), where); }

void Console::QQOut(std::string_view text, Where where) {
  State& s = *state_;
  if (s.console) s.Emit(text);
  if (s.print) s.Report(s.printer.Text(text), static_cast<int>(where.line()));
}

void Console::QQOut(const Value& value, Where where) { QQOut(DisplayText(value), where); }

void Console::Box(int top, int left, int bottom, int right, std::string_view frame) {
  state_->screen.Box(top, left, bottom, right, frame, state_->colours.standard);
}

void Console::SaveScreen() { state_->screen.Save(); }
void Console::RestoreScreen() { state_->screen.Restore(); }
int Console::row() const { return state_->screen.row(); }
int Console::col() const { return state_->screen.col(); }
const CellGrid& Console::cells() const { return state_->screen.cells(); }
std::string Console::RowText(int row) const { return state_->screen.RowText(row); }

void Console::SetColor(std::string_view setting) {
  state_->colours = ApplyColourSpec(setting, state_->colours);
}
void Console::SetIntensity(bool on) { state_->intensity = on; }
void Console::SetBell(bool on) { state_->bell = on; }
void Console::SetConfirm(bool on) { state_->confirm = on; }
void Console::SetDelimiters(bool on) { state_->delimiters = on; }

void Console::SetDelimiterChars(std::string_view chars) {
  // An empty text leaves the pair as it was. One character serves for both sides, and those after
  // the second are ignored.
  if (chars.empty()) return;
  state_->delimiter_open = chars[0];
  state_->delimiter_close = chars.size() > 1 ? chars[1] : chars[0];
}

void Console::SetConsole(bool on) { state_->console = on; }
void Console::SetPrint(bool on) { state_->print = on; }
void Console::SetDeviceToPrint(bool on) { state_->device_print = on; }
void Console::SetMargin(int margin) { state_->printer.set_margin(margin); }

void Console::Eject(Where where) {
  state_->Report(state_->printer.Eject(), static_cast<int>(where.line()));
}

bool Console::console_on() const { return state_->console; }
bool Console::print_on() const { return state_->print; }

void Console::Get(int row, int col, std::string_view name, std::string_view picture, Where where) {
  State& s = *state_;
  if (s.device_print) return;
  std::optional<Value> value = s.targets.Load(name);
  if (!value) {
    s.Report(Status::Undefined(name), static_cast<int>(where.line()));
    return;
  }
  // No margin is added, unlike in Say. The position is read back from the screen after the move,
  // so Read can redraw the input wherever the cursor has gone since.
  s.screen.MoveTo(row, col);
  // Whether delimiters are shown is fixed now, but their characters and the field colour are
  // looked up at each drawing, so later settings affect them.
  State::PendingGet get{std::string(name), std::string(picture), s.screen.position(), s.delimiters,
                        *value};
  // This editor just formats the value for display; Read builds its own.
  ReadEditor editor(get.value, get.picture);
  s.DrawGet(get, editor.text());
  s.gets.push_back(std::move(get));
}

void Console::Read(Where where) {
  if (state_->gets.empty()) return;
  state_->Read(static_cast<int>(where.line()));
}

int Console::pending_gets() const { return static_cast<int>(state_->gets.size()); }

void Console::ClearGets() { state_->gets.clear(); }

int Console::Wait(std::string_view prompt, Where where) {
  State& s = *state_;
  if (s.console) {
    s.screen.NewLine();
    s.Emit(prompt);
  }
  while (true) {
    bool signalled = false;
    int code = s.NextKey(-1, &signalled);
    if (signalled) return key::kNone;
    if (code == key::kNone) continue;
    s.last_key = code;
    if (code == key::kF1 && !s.in_help && s.hooks.help) {
      s.CallHelp(static_cast<int>(where.line()), "");
      continue;
    }
    if (code == key::kAltC) {
      if (s.hooks.break_key) s.hooks.break_key(static_cast<int>(where.line()));
      continue;
    }
    // Keys such as Enter are returned without an echo, and with the console off nothing is echoed.
    if (key::IsPrintable(code) && s.console) s.Emit(std::string(1, static_cast<char>(code)));
    return code;
  }
}

int Console::Inkey(Where where) {
  State& s = *state_;
  bool signalled = false;
  int code = s.NextKey(kPollMs, &signalled);
  if (signalled || code == key::kNone) return key::kNone;
  // The break question uses up this poll: the caller gets 0 and LastKey() keeps its earlier value.
  if (code == key::kAltC) {
    if (s.hooks.break_key) s.hooks.break_key(static_cast<int>(where.line()));
    return key::kNone;
  }
  s.last_key = code;
  return code;
}

int Console::Inkey(double seconds, Where where) {
  State& s = *state_;
  // Written as a negated comparison so that NaN, like zero and negative numbers, means no limit.
  const bool unlimited = !(seconds > 0);
  // The cap comes before the cast, because converting a double too large for int64_t is undefined:
  // 1e300 seconds becomes 1e15 ms. It also leaves room to add the current time.
  const int64_t limit_ms =
      unlimited ? 0 : static_cast<int64_t>(std::min(seconds * 1000, kLongestWaitMs));
  const int64_t deadline = s.clock.NowMs() + limit_ms;
  while (true) {
    int timeout = -1;
    if (!unlimited) {
      // Worked out anew on each pass, so time spent in the break hook counts towards the limit.
      int64_t remaining = deadline - s.clock.NowMs();
      if (remaining <= 0) return key::kNone;
      // A limit longer than one key wait can take is waited out in pieces.
      timeout = static_cast<int>(std::min<int64_t>(remaining, std::numeric_limits<int>::max()));
    }
    bool signalled = false;
    int code = s.NextKey(timeout, &signalled);
    if (signalled) return key::kNone;
    // A timeout ends nothing by itself; the deadline test at the top of the loop decides.
    if (code == key::kNone) continue;
    if (code == key::kAltC) {
      if (s.hooks.break_key) s.hooks.break_key(static_cast<int>(where.line()));
      continue;
    }
    s.last_key = code;
    return code;
  }
}

int Console::LastKey() const { return state_->last_key; }

void Console::Bell() {
  if (state_->bell) state_->terminal.Bell();
}

int Console::ReadQuestionKey() {
  bool signalled = false;
  int code = state_->NextKey(-1, &signalled);
  return signalled ? key::kNone : code;
}

void Console::Present() { state_->Present(); }
// Callers may draw straight into the model; Present compares the whole grid, so such changes show
// at the next key wait.
Screen& Console::screen() { return state_->screen; }
const Colours& Console::colours() const { return state_->colours; }

}  // namespace quillaby
