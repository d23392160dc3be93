// FakePrinterPort: collects the printer bytes in a string; the status byte
// and a write failure can be set by the test.
#ifndef QUILLABY_PLATFORM_PRINTER_PORT_FAKE_H_
#define QUILLABY_PLATFORM_PRINTER_PORT_FAKE_H_

#include <string>

#include "platform/printer_port.h"

namespace quillaby {

class FakePrinterPort : public PrinterPort {
 public:
  uint8_t Status() override { return status_; }
  int Write(std::string_view bytes) override {
    if (write_error_ != 0) return write_error_;
    bytes_.append(bytes);
    return 0;
  }
  int EndJob() override {
    ++jobs_ended_;
    return end_job_error_;
  }

  const std::string& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }
  void set_status(uint8_t status) { status_ = status; }
  void set_write_error(int err) { write_error_ = err; }
  void set_end_job_error(int err) { end_job_error_ = err; }
  int jobs_ended() const { return jobs_ended_; }

 private:
  std::string bytes_;
  uint8_t status_ = kPrinterReady;
  int write_error_ = 0;
  int end_job_error_ = 0;
  int jobs_ended_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_PRINTER_PORT_FAKE_H_
