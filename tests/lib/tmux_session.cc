/*
 * Drives a program in a real terminal by running one short tmux command for each request and
 * reading its standard output. Every call goes through Tmux(), which adds the session's private
 * socket, and then RunCapture(), which spawns the process and collects the result. State is read
 * back by Query() with tmux format strings, and the waits repeat such reads until a deadline. Only
 * the constructor looks at tmux's exit status; later calls that fail simply give empty text.
 */
#include "tests/lib/tmux_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gtest/gtest.h"

extern char** environ;

namespace quillaby {
namespace {

// Runs argv without a shell; its standard output, and its exit status.
std::string RunCapture(const std::vector<std::string>& args, int* status) {
  int fds[2];
  if (pipe(fds) != 0) {
    if (status) *status = -1;
    return "";
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes to the pipe as its standard output and drops both original descriptors, so no
  // stray copy of the write end outlives that output.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  // The pointers refer into `args`, which must stay unchanged until the spawn; the null pointer
  // ends the list.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before reading, or read() would never report the
  // end of the output.
  close(fds[1]);
  std::string out;
  if (err == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
  }
  close(fds[0]);
  int wait_status = -1;
  // Waiting comes after the pipe is drained: a child with more output than the pipe holds would
  // otherwise block and never exit.
  if (err == 0) waitpid(pid, &wait_status, 0);
  // A failed spawn and a death by signal both give -1, distinct from the exit statuses 0 to 255.
  if (status) *status = (err == 0 && WIFEXITED(wait_status)) ? WEXITSTATUS(wait_status) : -1;
  return out;
}

std::string UniqueSocket() {
  static std::atomic<int> counter{0};
  // The process id keeps test binaries running side by side apart, and the counter keeps sessions
  // within one binary apart: process 4711 gets names ending in 4711-0, 4711-1 and so on.
  return "quillaby-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command, const TmuxOptions& options)
    : socket_(UniqueSocket()), target_("main") {
  // One tmux call carries the whole chain, with ";" items between its commands, so the options are
  // in force before the pane starts. A command that exits at once therefore still leaves a dead
  // pane to ask for its status.
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "set",
                                   "-s",
                                   "escape-time",
                                   "0",
                                   ";",
                                   "set",
                                   "-g",
                                   "default-terminal",
                                   options.terminal,
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   target_,
                                   "-x",
                                   std::to_string(options.columns),
                                   "-y",
                                   std::to_string(options.rows),
                                   "-c",
                                   options.working_directory,
                                   "-e",
                                   "LANG=C.UTF-8"};
  for (const auto& [name, value] : options.environment) {
    args.push_back("-e");
    args.push_back(name + "=" + value);
  }
  // The command's words come after all options of new-session. tmux runs several words directly
  // but hands a single word to a shell.
  args.insert(args.end(), command.begin(), command.end());
  int status = -1;
  Tmux(args, &status);
  ok_ = status == 0;
  if (!ok_) ADD_FAILURE() << "tmux could not start " << (command.empty() ? "" : command[0]);
  // Asked while the server is alive, because Close() needs the path after the server is gone.
  if (ok_) socket_path_ = Query("#{socket_path}");
}

TmuxSession::~TmuxSession() { Close(); }

void TmuxSession::Close() {
  if (!ok_) return;
  // Cleared first, so an explicit Close() followed by the destructor kills the server just once.
  ok_ = false;
  Tmux({"kill-server"});
  if (!socket_path_.empty()) unlink(socket_path_.c_str());
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args, int* status) {
  // The empty configuration keeps the user's own tmux settings from changing the results.
  std::vector<std::string> full = {"tmux", "-L", socket_, "-f", "/dev/null"};
  full.insert(full.end(), args.begin(), args.end());
  return RunCapture(full, status);
}

std::string TmuxSession::Query(const std::string& format) {
  // tmux ends its answer with a newline, which would spoil comparisons such as the one with "1".
  std::string out = Tmux({"display-message", "-p", "-t", target_, format});
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxSession::SendText(const std::string& text) {
  // With -l the word "Enter" is typed as five letters instead of pressing the key.
  Tmux({"send-keys", "-t", target_, "-l", text});
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", target_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

int TmuxSession::pid() {
  std::string text = Query("#{pane_pid}");
  return text.empty() ? -1 : std::stoi(text);
}

void TmuxSession::Signal(int signal_number) {
  int p = pid();
  // The check matters: kill() with -1, the value pid() gives for no answer, would signal every
  // process the user may signal.
  if (p > 0) kill(p, signal_number);
}

std::string TmuxSession::Capture() { return Tmux({"capture-pane", "-p", "-t", target_}); }

std::string TmuxSession::CaptureWithAttributes() {
  return Tmux({"capture-pane", "-p", "-e", "-t", target_});
}

bool TmuxSession::WaitFor(const std::string& text, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string pane;
  while (true) {
    pane = Tmux({"capture-pane", "-p", "-S", "-", "-t", target_});
    if (pane.find(text) != std::string::npos) return true;
    // Tested after the look at the pane, so even a timeout of 0 gets one look.
    if (std::chrono::steady_clock::now() >= deadline) break;
    SleepMs(20);
  }
  ADD_FAILURE() << "timed out waiting for \"" << text << "\"; the pane shows:\n" << pane;
  return false;
}

bool TmuxSession::Exited() { return Query("#{pane_dead}") == "1"; }

std::optional<int> TmuxSession::WaitForExit(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string state;
  // Counts the polls that find the pane dead with neither status nor signal; every tenth one
  // nudges the server.
  int dead_polls = 0;
  while (true) {
    // "dead:status:signal"; the status may show a moment after the pane dies.
    state = Query("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}");
    // "0::" is a running command, "1:3:" one that exited with status 3, and "1::9" one killed by
    // signal 9, where the text between the colons is empty.
    size_t first = state.find(':');
    size_t second = state.find(':', first + 1);
    if (first != std::string::npos && second != std::string::npos && state[0] == '1') {
      std::string status = state.substr(first + 1, second - first - 1);
      if (!status.empty()) return std::stoi(status);
      if (second + 1 < state.size()) {
        ADD_FAILURE() << "the command was killed by signal " << state.substr(second + 1);
        return std::nullopt;
      }
      // Under load the server can miss the command's SIGCHLD and leave it a
      // zombie with no status; a child of its own that exits makes it reap.
      if (++dead_polls % 10 == 0) Tmux({"run-shell", "true"});
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    SleepMs(20);
  }
  ADD_FAILURE() << "timed out waiting for the command to exit (pane state \"" << state
                << "\"); the pane shows:\n"
                << Capture();
  return std::nullopt;
}

bool TmuxSession::AlternateScreen() { return Query("#{alternate_on}") == "1"; }

void TmuxSession::PipeOutputTo(const std::string& path) {
  // tmux gives this line to a shell, so the quotes keep blanks in the path together. With -o a
  // second call closes the open pipe instead of adding another.
  Tmux({"pipe-pane", "-o", "-t", target_, "cat >> '" + path + "'"});
}

}  // namespace quillaby
