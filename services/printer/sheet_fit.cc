/*
 * Measures how far a sheet's struck cells reach, turns that into a drawing scale, and tallies the
 * reduced sheets for the log.
 */
#include "services/printer/sheet_fit.h"

#include <algorithm>
#include <cstdio>

namespace quillaby {

double FitScale(const Sheet& sheet, const Paper& paper) {
  double right = 0;   // the right edge of the last cell struck, points
  double bottom = 0;  // the lower edge of the lowest line struck
  for (const PrintedRun& run : sheet.runs) {
    right = std::max(right, run.x + run.length * run.advance);
    bottom = std::max(bottom, run.y + run.line_pitch);
  }
  const double width = paper.width - 2 * paper.left;
  const double height = paper.height - 2 * paper.top;
  double scale = 1;
  // Width and height each propose a scale and the smaller wins: 80 characters at 7.2 points reach
  // 576, which on a 396-point width gives 0.6875.
  if (right > width) scale = std::min(scale, width / right);
  if (bottom > height) scale = std::min(scale, height / bottom);
  return scale;
}

void FitSummary::Add(double scale) {
  // A full-size sheet leaves both count and minimum untouched.
  if (scale >= 1) return;
  ++scaled_;
  smallest_ = std::min(smallest_, scale);
}

std::string FitSummary::Note(const Paper& paper) const {
  if (scaled_ == 0) return "";
  char percent[16];
  std::snprintf(percent, sizeof percent, "%.1f%%", 100 * smallest_);
  return std::to_string(scaled_) + (scaled_ == 1 ? " sheet" : " sheets") +
         " scaled down to fit the " + paper.name + " paper, the smallest to " + percent;
}

}  // namespace quillaby
