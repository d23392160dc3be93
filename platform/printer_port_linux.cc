#include "platform/printer_port_linux.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace quillaby {
namespace {

int64_t MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Where the bytes go: a file appended to (also one that does not exist yet),
// or anything else that exists (a device, a named pipe), written as is. A
// missing node in /dev is an unplugged printer, never a file to create there.
bool IsFileDestination(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return path.rfind("/dev/", 0) != 0;
  return S_ISREG(st.st_mode);
}

// The USB printer class devices (/dev/usb/lp*) have the USB character major.
bool IsUsbDevice(const std::string& path) {
  constexpr unsigned kUsbCharacterMajor = 180;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
         major(st.st_rdev) == kUsbCharacterMajor;
}

// A device or named pipe opens without blocking (a pipe nobody reads fails
// with ENXIO instead of waiting for a reader); writes are bounded by poll.
int OpenDestination(const std::string& path) {
  if (!IsFileDestination(path)) return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

// Whether a file could be appended to, without creating it just to ask.
bool CanAppend(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

LinuxPrinterPort::LinuxPrinterPort(std::string destination, int time_limit_ms, int finish_limit_ms)
    : destination_(std::move(destination)),
      time_limit_ms_(time_limit_ms),
      finish_limit_ms_(finish_limit_ms) {
  if (destination_.empty()) destination_ = "LPT1.PRN";
  // A print command that exits early must give EPIPE, not end the program.
  signal(SIGPIPE, SIG_IGN);
}

LinuxPrinterPort::~LinuxPrinterPort() { EndJob(); }

std::string LinuxPrinterPort::DestinationFromEnvironment() {
  const char* value = std::getenv("QUILLABY_PRINTER");
  return (value == nullptr || *value == '\0') ? std::string("LPT1.PRN") : std::string(value);
}

uint8_t LinuxPrinterPort::BiosStatus(int lp_status) {
  // The status lines arrive as on the port (busy inverted, acknowledge and
  // error active low); the BIOS byte has busy and acknowledge the other way.
  return static_cast<uint8_t>((lp_status & 0xF8) ^ 0x48);
}

uint8_t LinuxPrinterPort::UsbBiosStatus(int port_status) {
  // Only "not error", "selected" and "paper empty" are reported; a USB
  // printer that answers is not busy and has nothing to acknowledge.
  uint8_t status = 0x80;
  if (port_status & 0x10) status |= 0x10;
  if (port_status & 0x20) status |= 0x20;
  if (!(port_status & 0x08)) status |= 0x08;
  return status;
}

uint8_t LinuxPrinterPort::Status() {
  if (is_command()) return kPrinterReady;
  if (IsFileDestination(destination_)) {
    return (fd_ >= 0 || CanAppend(destination_)) ? kPrinterReady : kPrinterNotReady;
  }
  int fd = fd_ >= 0 ? fd_ : OpenDestination(destination_);
  if (fd < 0) return kPrinterNotReady;
  uint8_t status = kPrinterReady;
  int lp_status = 0;
  if (ioctl(fd, LPGETSTATUS, &lp_status) == 0) {
    status = IsUsbDevice(destination_) ? UsbBiosStatus(lp_status) : BiosStatus(lp_status);
  }
  if (fd != fd_) close(fd);
  return status;
}

int LinuxPrinterPort::StartCommand() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errno;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                   log_path_.empty() ? "/dev/null" : log_path_.c_str(),
                                   O_WRONLY | O_APPEND | O_CREAT, 0666);
  // The command gets the default SIGPIPE back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::string command = destination_.substr(1);
  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, command.data(), nullptr};
  pid_t pid;
  int err = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (err != 0) {
    close(fds[1]);
    return err;
  }
  child_ = pid;
  fd_ = fds[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return 0;
}

void LinuxPrinterPort::Log(const std::string& line) const {
  if (log_path_.empty()) return;
  const int fd = open(log_path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const std::string text = line + "\n";
  (void)!write(fd, text.data(), text.size());
  close(fd);
}

int LinuxPrinterPort::OpenJob() {
  if (is_command()) return StartCommand();
  fd_ = OpenDestination(destination_);
  return fd_ < 0 ? errno : 0;
}

int LinuxPrinterPort::Write(std::string_view bytes) {
  if (job_error_ != 0) return job_error_;
  if (bytes.empty()) return 0;
  if (fd_ < 0) {
    int err = OpenJob();
    if (err != 0) return err;  // not kept: the printer may come on line
  }
  int64_t deadline = MonotonicMs() + time_limit_ms_;
  bool said_ready = false;  // poll said writable, yet the write would block
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      deadline = MonotonicMs() + time_limit_ms_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      job_error_ = errno;
      return job_error_;
    }
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) {
      job_error_ = ETIMEDOUT;
      return job_error_;
    }
    if (said_ready) {
      // A driver without poll support always says writable: wait a little
      // instead of spinning on it.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    struct pollfd pfd = {fd_, POLLOUT, 0};
    int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) {
      job_error_ = errno;
      return job_error_;
    }
    said_ready = ready > 0;
  }
  return 0;
}

int LinuxPrinterPort::EndJob() {
  int result = job_error_;
  job_error_ = 0;
  if (fd_ >= 0) {
    if (close(fd_) != 0 && result == 0) result = errno;
    fd_ = -1;
  }
  if (child_ > 0) {
    // The command has its end of input; a failed job is not worth waiting for.
    int64_t deadline = MonotonicMs() + (result == 0 ? finish_limit_ms_ : 0);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child_, &status, WNOHANG)) == 0 && MonotonicMs() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string command = "print command \"" + destination_.substr(1) + "\"";
    if (done == 0) {
      kill(child_, SIGKILL);
      waitpid(child_, &status, 0);
      Log(command + (result == 0 ? " did not finish in time: stopped" : " stopped"));
      if (result == 0) result = ETIMEDOUT;
    } else if (done < 0) {
      if (result == 0) result = errno;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Log(command + (WIFEXITED(status)
                         ? " exited with status " + std::to_string(WEXITSTATUS(status))
                         : " was ended by signal " + std::to_string(WTERMSIG(status))));
      if (result == 0) result = EIO;
    }
    child_ = -1;
  }
  return result;
}

}  // namespace quillaby
