// Paper that fits: a sheet whose widest line or whose lines reach past the
// paper's printable area (inside the margins of paper.h, on both sides and
// at top and bottom) is drawn smaller, evenly in both directions and by the
// least that brings every character inside, so nothing is cut. A sheet that
// fits is drawn at its own size.
#ifndef QUILLABY_SERVICES_PRINTER_SHEET_FIT_H_
#define QUILLABY_SERVICES_PRINTER_SHEET_FIT_H_

#include <cstddef>
#include <string>

#include "services/printer/paper.h"
#include "services/printer/printed_job.h"

namespace quillaby {

// The scale `sheet` is drawn at on `paper`: 1, or less when it does not fit.
double FitScale(const Sheet& sheet, const Paper& paper);

// How a job's sheets were fitted, for the note a printout leaves.
class FitSummary {
 public:
  void Add(double scale);
  // "3 sheets scaled down to fit the card paper, the smallest to 82.5%";
  // empty when every sheet fitted.
  std::string Note(const Paper& paper) const;

 private:
  size_t scaled_ = 0;
  double smallest_ = 1;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_SHEET_FIT_H_
