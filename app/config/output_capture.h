// The output capture: runs a command whose command line redirects its output
// to CONFIG.TXT and reads one line of that output through the scratch table
// TEMPDIR (one text field DATAPATH). TEMPDIR is emptied before the output is
// appended as well as after, so rows left by an interrupted run are never
// taken for the answer; CONFIG.TXT is erased afterwards.
#ifndef QUILLABY_APP_CONFIG_OUTPUT_CAPTURE_H_
#define QUILLABY_APP_CONFIG_OUTPUT_CAPTURE_H_

#include <string>
#include <string_view>

#include "services/runtime/runtime.h"

namespace quillaby {

// Line `line` (1 = the first) of the output without trailing blanks; "" when
// the output has no such line, when a line fills DATAPATH completely (it may
// have been cut, so it is not used) or after a failure the user passed over
// with I at the error question.
std::string CaptureOutput(Runtime& rt, std::string_view command, int line);

}  // namespace quillaby

#endif  // QUILLABY_APP_CONFIG_OUTPUT_CAPTURE_H_
