#include "services/printer/numbered_file_port.h"

#include <unistd.h>

#include <cerrno>

#include "services/printer/output_file.h"

namespace quillaby {

uint8_t NumberedFilePort::Status() {
  const size_t slash = path_.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
  return access(dir.c_str(), W_OK | X_OK) == 0 ? kPrinterReady : kNumberedFileNotReady;
}

int NumberedFilePort::Write(std::string_view bytes) {
  job_.append(bytes);
  return 0;
}

int NumberedFilePort::EndJob() {
  if (job_.empty()) return 0;
  std::string job = std::move(job_);
  job_.clear();
  return WriteNumberedFile(path_, job, &last_written_).ok() ? 0 : EIO;
}

}  // namespace quillaby
