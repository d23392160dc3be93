// SpooledJob: a rendered job kept in a JobSpool (job_spool.h) while it
// renders, for a destination that can take a job only whole: when the job
// is delivered, its bytes are handed to `deliver` from the spool, a piece
// at a time. Dropped undelivered, it takes its spool file with it.
#ifndef QUILLABY_SERVICES_PRINTER_SPOOLED_JOB_H_
#define QUILLABY_SERVICES_PRINTER_SPOOLED_JOB_H_

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "services/printer/job_spool.h"
#include "services/printer/rendered_output.h"

namespace quillaby {

class SpooledJob : public RenderedJob {
 public:
  // Puts the job's bytes in place; 0, or the errno of the failure (of the
  // destination, or of the spool, EIO).
  using Delivery = std::function<int(const PieceSource& bytes)>;

  // The spool's file goes beside `spool_beside`; `fs` outlives the job.
  SpooledJob(FileSystem& fs, std::string spool_beside, Delivery deliver)
      : spool_(fs, std::move(spool_beside)), deliver_(std::move(deliver)) {}

  int Write(std::string_view bytes) override;
  int Deliver() override;

 private:
  JobSpool spool_;
  Delivery deliver_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_SPOOLED_JOB_H_
