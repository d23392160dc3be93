// The writers of a rendered job take it sheet by sheet, as the stream
// interpreter fills them, and pass their bytes on as they go, so that a job
// of any length is drawn in the memory of one sheet.
#ifndef QUILLABY_SERVICES_PRINTER_SHEET_WRITER_H_
#define QUILLABY_SERVICES_PRINTER_SHEET_WRITER_H_

#include <string>
#include <string_view>

#include "services/base/status.h"
#include "services/printer/printed_job.h"

namespace quillaby {

// Where a writer's bytes go, in order.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // 0, or the errno of the failure (the writer then stops).
  virtual int Write(std::string_view bytes) = 0;
};

// A sink that keeps the bytes in a string (for documents small enough).
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string* out) : out_(out) {}
  int Write(std::string_view bytes) override {
    out_->append(bytes);
    return 0;
  }

 private:
  std::string* out_;
};

class SheetWriter {
 public:
  virtual ~SheetWriter() = default;
  // Draws `sheet` and lets it go; nothing of it is kept.
  virtual Status WriteSheet(const Sheet& sheet) = 0;
  // Ends the document; its last bytes reach the sink before this returns.
  virtual Status Finish() = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_SHEET_WRITER_H_
