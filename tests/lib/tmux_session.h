// TmuxSession: runs a command in a detached tmux session on a server of its
// own (tmux -L <unique socket>), for end-to-end tests of the real terminal.
// The pane is 80x25 unless told otherwise, escape-time is 0 so Esc arrives at
// once, LANG is C.UTF-8, and the pane stays after the command exits so its
// exit status can be read. Waits poll the pane against a deadline and report
// a failure (a gtest failure, and false) instead of hanging. The destructor
// kills the server.
#ifndef QUILLABY_TESTS_LIB_TMUX_SESSION_H_
#define QUILLABY_TESTS_LIB_TMUX_SESSION_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillaby {

struct TmuxOptions {
  std::string working_directory = ".";
  std::map<std::string, std::string> environment;  // added to LANG=C.UTF-8 and TERM
  std::string terminal = "tmux-256color";          // TERM in the pane; its keys are tmux's own
  int columns = 80;
  int rows = 25;
};

class TmuxSession {
 public:
  // Starts `command` (argv; the first item is the program) in the session.
  // ok() tells whether tmux started it.
  TmuxSession(const std::vector<std::string>& command, const TmuxOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool ok() const { return ok_; }
  // Kills the server now: the command's terminal goes away (it gets SIGHUP).
  void Close();

  // Types text literally (UTF-8 as it is).
  void SendText(const std::string& text);
  // Named keys as tmux knows them: "F1", "PPage", "NPage", "Enter", "Escape",
  // "Up", "Down", "Left", "Right", "Home", "End", "IC", "DC", "BSpace", "C-c".
  void SendKeys(const std::vector<std::string>& keys);
  void Resize(int columns, int rows);
  // Sends a signal to the command's process.
  void Signal(int signal_number);

  // The visible pane as UTF-8 lines joined by '\n'.
  std::string Capture();
  // The same with the attributes as escape sequences (capture-pane -e).
  std::string CaptureWithAttributes();
  // Polls the pane, its history included (a line a shell printed after the
  // program may have scrolled up), until it contains `text`; on timeout
  // records a test failure showing the pane and returns false.
  bool WaitFor(const std::string& text, int timeout_ms = 5000);
  // Polls until the command has exited; its exit status, or nothing (and a
  // test failure) on timeout.
  std::optional<int> WaitForExit(int timeout_ms = 5000);
  bool Exited();
  // Whether the pane's terminal is in the alternate screen (as a full-screen
  // program leaves it while it runs).
  bool AlternateScreen();
  int pid();

  // Starts copying everything the command writes to the terminal into
  // `path` (tmux pipe-pane), to count bytes sent per keystroke.
  void PipeOutputTo(const std::string& path);

 private:
  // Runs tmux with the session's socket; its standard output.
  std::string Tmux(const std::vector<std::string>& args, int* status = nullptr);
  std::string Query(const std::string& format);

  std::string socket_;
  std::string socket_path_;
  std::string target_;
  bool ok_ = false;
};

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_TMUX_SESSION_H_
