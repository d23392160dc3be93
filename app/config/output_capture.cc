#include "app/config/output_capture.h"

#include "services/tables/expression.h"

namespace quillaby {

std::string CaptureOutput(Runtime& rt, std::string_view command, int line) {
  WorkArea& area = rt.area();
  rt.Run(command);
  if (!rt.Check(area.Use("TEMPDIR"))) return "";
  rt.Check(area.Zap());
  rt.Check(area.AppendFromSdf("CONFIG.TXT"));
  if (line == 1) {
    rt.Check(area.GoTop());
  } else {
    rt.Check(area.Goto(line));
  }
  std::string text;
  const std::optional<Value> field = area.Field("DATAPATH");
  if (field && field->is_character() && !area.eof()) {
    // A value that fills the field to its last character may have been cut
    // from a longer line: a cut path would be a wrong path, so none is taken.
    if (field->text.empty() || field->text.back() == ' ') text = TrimRight(field->text);
  }
  rt.Erase("CONFIG.TXT");
  rt.Check(area.Zap());
  rt.Check(area.Close());
  return text;
}

}  // namespace quillaby
