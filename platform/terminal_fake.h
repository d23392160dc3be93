// FakeTerminal: scripted keys for tests. The script is a queue of keys,
// pauses and actions. ReadKey takes the next item: a key is returned; a pause
// lets the reader's whole timeout pass on the FakeClock and returns no key (a
// reader without a timeout skips it); an action runs (e.g. the printer comes
// on line) and reading goes on. When the script runs out the test has gone
// wrong: ReadKey throws ScriptExhausted, so a test never hangs.
#ifndef QUILLABY_PLATFORM_TERMINAL_FAKE_H_
#define QUILLABY_PLATFORM_TERMINAL_FAKE_H_

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clock_fake.h"
#include "platform/terminal.h"

namespace quillaby {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the scripted keys ran out") {}
};

class FakeTerminal : public Terminal {
 public:
  explicit FakeTerminal(FakeClock& clock) : clock_(clock) {}

  // Script.
  void Type(std::string_view text);  // each byte one key (code page 437)
  void Press(int key);               // a key code of platform/keys.h
  void Pause();                      // no key until the reader's timeout has passed
  void Then(std::function<void()> action);
  bool script_empty() const { return script_.empty(); }

  // Terminal.
  void Present(const CellGrid& cells, int cursor_row, int cursor_col) override;
  int ReadKey(int timeout_ms) override;
  void Bell() override { ++bells_; }
  int VideoMode() const override { return video_mode_; }
  int TerminationSignal() const override { return signal_; }
  void Restore() override { ++restores_; }

  // What the test sees: the last presented frame.
  std::string Row(int row) const;  // 80 code page 437 bytes
  std::string Text() const;        // 25 rows joined by '\n', trailing blanks kept
  uint8_t Attr(int row, int col) const;
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  int bells() const { return bells_; }
  int restores() const { return restores_; }
  int presents() const { return presents_; }

  void set_video_mode(int mode) { video_mode_ = mode; }
  void set_termination_signal(int signal) { signal_ = signal; }

 private:
  struct Item {
    enum Kind { kKey, kPause, kAction } kind;
    int key = 0;
    std::function<void()> action;
  };
  FakeClock& clock_;
  std::deque<Item> script_;
  CellGrid cells_{};
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  int bells_ = 0;
  int restores_ = 0;
  int presents_ = 0;
  int video_mode_ = 3;
  int signal_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_TERMINAL_FAKE_H_
