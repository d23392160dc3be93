/*
 * Shows the current configuration and asks whether it is right, saving it only on Y. It relies on
 * Config1 having cleared MVER and on the menu having built MDATE. The result tells Config1 whether
 * to finish or to show the menu again.
 */
#include "app/config/status_log.h"

#include <array>
#include <string_view>

#include "app/config/output_capture.h"
#include "app/screens/frames.h"
#include "services/base/text.h"
#include "services/console/machine.h"

namespace quillaby {
namespace {

// CONFIG1's working variables, released before the store is written.
constexpr std::array<std::string_view, 13> kWorkingVariables = {
    "CHOICE", "MD",  "MTEST",  "MYES1",  "DISK", "MDATE",  "MD3",
    "MD1",    "MD2", "MTEST1", "MTEST2", "MYES", "MPRINT1"};

std::string TrimLeft(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // A text of blanks alone needs its own case, because substr throws when given npos.
  return first == std::string::npos ? "" : text.substr(first);
}

}  // namespace

bool StatusLog(Runtime& rt) {
  Console& con = rt.console();
  con.Clear();
  // A true emptiness test: under exact-off every text "equals" the empty text.
  if (rt.Text("MVER").empty()) {
    rt.Assign("MVER", TrimRight(CaptureOutput(rt, "VER > CONFIG.TXT", 2)));
  }
  bool confirmed = false;
  rt.Assign("MTEST2", Value::Logical(true));
  while (rt.Logical("MTEST2")) {
    rt.Assign("MYES", " ");
    Box1(rt, 12, 1, 24, 79);
    Line1(rt, 14, 2, 14, 78);
    con.Say(13, 3, "This is your Present Confiquration.....     " + rt.Text("MDATE"));
    con.Say(15, 3, "Operating System: ");
    con.Say(15, 28, rt.Text("MVER"));
    // Worked out on each pass, so the figure is current whenever the question is repeated.
    rt.Assign("DISK", TrimLeft(DisplayText(DiskSpace(rt.platform().disk))));
    con.Say(16, 3, "Disk Free Space: ");
    con.Say(16, 28, rt.Text("DISK"));
    con.Say(17, 3, "Printer Type: ");
    con.Say(17, 28, rt.Text("PRINTER"));
    con.Say(18, 3, "Data Path: ");
    con.Say(18, 28, rt.Text("MPATH"));
    Line1(rt, 22, 2, 22, 78);
    con.Say(23, 5, "Are You Sure The Configuration is Set Correct (Y=YES .or. N=NO)");
    con.Get(23, 69, "MYES");
    con.Read();
    rt.Assign("MYES", UpperText(rt.Text("MYES")));
    // N leaves the store as it was. An answer other than N or Y repeats the question.
    if (rt.Text("MYES") == "N") {
      con.Clear();
      rt.Assign("MTEST2", Value::Logical(false));
    } else if (rt.Text("MYES") == "Y") {
      for (std::string_view name : kWorkingVariables) rt.vars().Release(name);
      rt.SaveTo("CONFIG");
      con.Clear();
      confirmed = true;
    }
  }
  return confirmed;
}

}  // namespace quillaby
