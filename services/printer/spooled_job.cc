/*
 * Spools a job's bytes and replays them through the delivery callback.
 */
#include "services/printer/spooled_job.h"

#include <cerrno>

namespace quillaby {

int SpooledJob::Write(std::string_view bytes) {
  spool_.Append(bytes);
  return 0;
}

int SpooledJob::Deliver() {
  return deliver_([this](const PieceSink& piece) {
    int err = 0;
    const Status read = spool_.ReadBack([&](std::string_view bytes) {
      err = piece(bytes);
      return err == 0 ? Status() : Status::Dos(kDosWriteFault, "");
    });
    // The destination's own errno comes first; EIO means the spool could not be read.
    return err != 0 ? err : read.ok() ? 0 : EIO;
  });
}

}  // namespace quillaby
