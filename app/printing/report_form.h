// The report-form facility: prints every record of the current work area, in
// its index order from the top, laid out by a report form (FRM) file, to the
// printer only (console output is off while it prints; the print setting is
// restored afterwards). The page: unless the form is plain, "Page No." with
// the page number in 5 and the date MM/DD/YY, then an empty line; the page
// heading centred within the page width less the margins, an empty line; the
// column headings, an empty line; one line per record (and an empty one after
// it with double spacing); a form feed and a new head when a page holds its
// lines; "*** Total ***" and the totals when a column is totalled. With a
// group expression, a line "** " heading value opens each run of records
// with one value of it (a sub-group's line is "* " heading value), and when
// a column is totalled, "** Subtotal **" (or "* Subsubtotal *") and the sums
// close it; a summary form prints those lines without the record lines, and
// "eject after each group" starts a new page after each group but the last.
// Every line is started by the console's line start (CR LF and the printer
// margin) and the form's left margin in blanks.
//
// Failures: a missing form is "  DOS error 2 " with its file name; a damaged
// form "  DOS error 13 "; an expression that does not compile or evaluate
// gives the evaluator's error ("  Undefined " with an unknown name).
#ifndef QUILLABY_APP_PRINTING_REPORT_FORM_H_
#define QUILLABY_APP_PRINTING_REPORT_FORM_H_

#include <string_view>

#include "services/base/status.h"
#include "services/runtime/runtime.h"

namespace quillaby {

// REPORT FORM name TO PRINT; `name` takes the default extension ".FRM".
Status PrintReportForm(Runtime& rt, std::string_view name);

}  // namespace quillaby

#endif  // QUILLABY_APP_PRINTING_REPORT_FORM_H_
