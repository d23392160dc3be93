// RenderedOutput: where the software printer sends the jobs it renders. A
// job's bytes are handed over as they are rendered, and reach the
// destination only when the job is delivered, whole: a job dropped before
// that, because its rendering failed part-way, leaves nothing behind. What
// a job holds meanwhile is kept on disk, so a job of any size costs the
// program no more memory than a small one.
#ifndef QUILLABY_SERVICES_PRINTER_RENDERED_OUTPUT_H_
#define QUILLABY_SERVICES_PRINTER_RENDERED_OUTPUT_H_

#include <cstdint>
#include <memory>

#include "services/printer/sheet_writer.h"

namespace quillaby {

// One job on its way. Write (ByteSink) takes its bytes in order; after a
// failure the job is only to be dropped.
class RenderedJob : public ByteSink {
 public:
  // Puts the whole job in place; 0, or the errno of the failure, and then
  // nothing of it reached the destination (but for a print command, which
  // may have read some of it before it failed).
  virtual int Deliver() = 0;
};

class RenderedOutput {
 public:
  virtual ~RenderedOutput() = default;
  // The BIOS printer status byte of the destination (90h: ready).
  virtual uint8_t Status() = 0;
  // A new job; 0, or the errno of the failure.
  virtual int StartJob(std::unique_ptr<RenderedJob>* job) = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_RENDERED_OUTPUT_H_
