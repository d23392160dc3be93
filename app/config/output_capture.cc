#include "app/config/output_capture.h"

#include "services/base/text.h"

namespace quillaby {

std::string CaptureOutput(Runtime& rt, std::string_view command, int line) {
  WorkArea& area = rt.area();
  rt.Run(command);
  std::string text;
  if (rt.Check(area.Use("TEMPDIR"))) {
    rt.Check(area.Zap());
    rt.Check(area.AppendFromSdf("CONFIG.TXT"));
    if (line == 1) {
      rt.Check(area.GoTop());
    } else {
      rt.Check(area.Goto(line));
    }
    const std::optional<Value> field = area.Field("DATAPATH");
    // A value that fills the field to its last character may have been cut
    // from a longer line: a cut path would be a wrong path, so none is taken.
    if (field && field->is_character() && !area.eof() &&
        (field->text.empty() || field->text.back() == ' ')) {
      text = TrimRight(field->text);
    }
  }
  rt.Erase("CONFIG.TXT");
  if (area.is_open()) {
    rt.Check(area.Zap());
    rt.Check(area.Close());
  }
  return text;
}

}  // namespace quillaby
