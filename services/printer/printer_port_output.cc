/*
 * Starts spooled jobs whose delivery replays their bytes into the port.
 */
#include "services/printer/printer_port_output.h"

#include "services/printer/spooled_job.h"

namespace quillaby {

int PrinterPortOutput::StartJob(std::unique_ptr<RenderedJob>* job) {
  *job = std::make_unique<SpooledJob>(fs_, spool_beside_, [this](const PieceSource& bytes) {
    const int written = bytes([this](std::string_view piece) { return port_->Write(piece); });
    // Runs even after a failed write, whose error then takes precedence.
    const int ended = port_->EndJob();
    return written != 0 ? written : ended;
  });
  return 0;
}

}  // namespace quillaby
