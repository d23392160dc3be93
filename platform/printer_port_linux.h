// LinuxPrinterPort: LPT1 on Linux. The destination is QUILLABY_PRINTER:
//   a regular file or a path that does not exist yet: appended to; status 90h
//     when it could be appended to (asking does not create it);
//   a character device (/dev/usb/lp0, /dev/lp0): written as is; the status is
//     the port status mapped to the BIOS byte where the device has the
//     LPGETSTATUS ioctl (parallel and USB printers report it differently),
//     else 90h when it opens for writing; a path in /dev that does not exist
//     is an unplugged device, not ready and never created; anything else
//     that exists (a named pipe, a directory) is likewise ready when it opens
//     for writing without blocking;
//   "|command": the bytes are piped to `/bin/sh -c command`, started at the
//     first byte of a job, its output sent away from the screen (standard
//     output to /dev/null, standard error to the log file when one is set,
//     else /dev/null); EndJob closes its input, waits for it and checks its
//     exit status, and notes a failure in the log. Always ready (90h).
// Unset or empty: the file LPT1.PRN in the working directory.
//
// A destination that cannot be opened has status kPrinterNotReady (08h: I/O
// error, not selected, busy) and its writes fail with the errno. Every write
// is checked; a write that makes no progress for the time limit fails with
// ETIMEDOUT; SIGPIPE is ignored so a dead command gives EPIPE. The file or
// device stays open for the job and is closed by EndJob. A print command gets
// the finish limit to end once its input is closed (it may be feeding a slow
// printer); past it, or at once when the job has already failed, it is
// killed. The first failure of a job is what EndJob returns.
#ifndef QUILLABY_PLATFORM_PRINTER_PORT_LINUX_H_
#define QUILLABY_PLATFORM_PRINTER_PORT_LINUX_H_

#include <sys/types.h>

#include <string>

#include "platform/printer_port.h"

namespace quillaby {

inline constexpr uint8_t kPrinterNotReady = 0x08;
inline constexpr int kPrinterTimeLimitMs = 10000;
inline constexpr int kPrinterFinishLimitMs = 120000;

class LinuxPrinterPort : public PrinterPort {
 public:
  // `destination` as QUILLABY_PRINTER gives it.
  explicit LinuxPrinterPort(std::string destination, int time_limit_ms = kPrinterTimeLimitMs,
                            int finish_limit_ms = kPrinterFinishLimitMs);
  ~LinuxPrinterPort() override;
  LinuxPrinterPort(const LinuxPrinterPort&) = delete;
  LinuxPrinterPort& operator=(const LinuxPrinterPort&) = delete;

  // The destination named by QUILLABY_PRINTER, LPT1.PRN when unset or empty.
  static std::string DestinationFromEnvironment();

  // Where a print command's error output and failures are appended.
  void set_log_path(std::string path) { log_path_ = std::move(path); }

  uint8_t Status() override;
  int Write(std::string_view bytes) override;
  int EndJob() override;

  // The BIOS status byte for a Linux parallel-port status (LPGETSTATUS).
  static uint8_t BiosStatus(int lp_status);
  // The same for a USB printer's port status (LPGETSTATUS on /dev/usb/lp*),
  // which has only the error, select and paper-empty bits.
  static uint8_t UsbBiosStatus(int port_status);

 private:
  bool is_command() const { return !destination_.empty() && destination_[0] == '|'; }
  int OpenJob();
  int StartCommand();

  void Log(const std::string& line) const;

  std::string destination_;
  std::string log_path_;
  int time_limit_ms_;
  int finish_limit_ms_;
  int fd_ = -1;
  pid_t child_ = -1;
  int job_error_ = 0;  // the first failure of the open job
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_PRINTER_PORT_LINUX_H_
