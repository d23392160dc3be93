/*
 * Loads or creates the configuration variables, then shows the menu until the user confirms the
 * result. The state lives in named runtime variables: Config1 declares them and fills them from
 * the store or from first-run defaults, and the menu choices change them in place. Apart from the
 * first run, the store is written only by StatusLog, when the user answers Y. DrawMenu must run
 * before StatusLog, because it builds the MDATE text shown there.
 */
#include "app/config/config_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "app/config/output_capture.h"
#include "app/config/printer_codes.h"
#include "app/config/status_log.h"
#include "app/screens/frames.h"
#include "services/base/text.h"
#include "services/console/machine.h"
#include "services/tables/value.h"

namespace quillaby {
namespace {

constexpr std::array<std::string_view, 14> kConfigurationVariables = {
    "MPATH", "COLOR", "PRINTER", "MCOLOR1", "MRESET", "CPI16", "CPI16RES",
    "CPI12", "CPI10", "DRAFT1",  "LETTER1", "LPI8",   "LPI6",  "MVER"};

constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The digit shown in line must match the entry's position, because ColourList turns the answer
// straight into an index.
struct ColourEntry {
  std::string_view line;
  std::string_view setting;
};
constexpr std::array<ColourEntry, 5> kColours = {{
    {"1> Standard White on Black ", "W/N"},
    {"2> COLOR YELLOW ON RED     ", "GR+/R,W/R,GR"},
    {"3> COLOR WHITE ON BLUE     ", "W/B"},
    {"4> COLOR AMBER ON BLACK    ", "GR,W,GR,R"},
    {"5> COLOR GREEN ON BLACK    ", "G/N"},
}};

// MD, MD1, MD2, MD3 and MDATE: "Tuesday, June 14,1988".
void BuildDateText(Runtime& rt) {
  rt.Assign("MD", Value::Date(rt.Today()));
  int year = 0, month = 0, day = 0;
  CivilFromDay(rt.Today(), &year, &month, &day);
  rt.Assign("MD1", kWeekdays[WeekdayFromDay(rt.Today())]);
  // Months count from 1 and the array from 0: June is 6 and is read from kMonths[5].
  rt.Assign("MD2", kMonths[month - 1]);
  rt.Assign("MD3", std::to_string(day));
  rt.Assign("MDATE", rt.Text("MD1") + ", " + rt.Text("MD2") + " " + rt.Text("MD3") + "," +
                         std::to_string(year));
}

void ColourList(Runtime& rt) {
  Console& con = rt.console();
  con.Clear();
  Box1(rt, 13, 40, 23, 78);
  Line1(rt, 15, 41, 15, 77);
  Line1(rt, 21, 41, 21, 77);
  con.Say(14, 45, "SET MONOTOR COLORS ! ");
  con.Say(22, 45, "Make Selection:                 ");
  rt.Assign("MTEST1", Value::Logical(true));
  while (rt.Logical("MTEST1")) {
    for (size_t i = 0; i < kColours.size(); ++i) {
      // Each line is painted in the colours it offers, as a preview. Five entries fill rows 16 to
      // 20; a sixth would land on the rule at row 21.
      con.SetColor(kColours[i].setting);
      con.Say(16 + static_cast<int>(i), 45, kColours[i].line);
    }
    // Without this the prompt would take the colours of the last sample, G/N.
    con.SetColor("W/N");
    rt.Assign("MYES1", " ");
    con.Get(22, 75, "MYES1");
    con.Read();
    const std::string answer = rt.Text("MYES1");
    // Keeps the index within kColours: '2' gives entry 1, yellow on red. Any other answer asks
    // again, so the list cannot be left without a choice.
    if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5') {
      const ColourEntry& entry = kColours[answer[0] - '1'];
      con.SetColor(entry.setting);
      rt.Assign("MCOLOR1", entry.setting);
      rt.Assign("MTEST1", Value::Logical(false));
    }
  }
  con.SetColor(rt.Text("MCOLOR1"));
}

void DataPathEntry(Runtime& rt) {
  Console& con = rt.console();
  Box1(rt, 17, 1, 20, 79);
  con.Say(18, 5, "ENTER DRIVE AND PATH Example (D:\\rcp\\test) :");
  rt.Assign("MPATH", std::string(45, ' '));
  con.Get(19, 5, "MPATH");
  con.Read();
  rt.Assign("MPATH", TrimRight(rt.Text("MPATH")));
  // MPATH1 is the path Config1 started with, not the last one entered: start with C:\A, enter
  // D:\B, then enter nothing, and C:\A returns.
  if (rt.Text("MPATH").empty()) rt.Assign("MPATH", rt.Text("MPATH1"));
  con.ClearFrom(17, 1);
}

void DrawMenu(Runtime& rt) {
  Console& con = rt.console();
  Box1(rt, 2, 1, 16, 79);
  Line1(rt, 4, 2, 4, 78);
  con.Say(3, 5, "-- Confiquration Menu --");
  BuildDateText(rt);
  con.Say(3, 50, rt.Text("MDATE"));
  con.Say(5, 5,
          "1> Make Printer Selection: [" + rt.Text("PRINTER") + "] Is The current Selection.");
  con.Say(7, 5, "2> Select Display Colors if Using a Color Display .");
  if (TextEquals(rt.Text("COLOR"), "YES", rt.exact())) {
    con.Say(8, 8, rt.Text("COLOR") + " This Computer Has a Color Graphics Card .");
  } else if (TextEquals(rt.Text("COLOR"), "NO", rt.exact())) {
    con.Say(8, 8, rt.Text("COLOR") + ": This Computer has No Color Graphics Card .");
  }
  con.Say(10, 5, "3> Set Path for Data Files:");
  // Wipes the old path before a shorter one is written. The path starts at column 29, so one of 45
  // characters ends at 73 and its bracket at 74, the last column blanked here.
  con.Say(11, 30, std::string(45, ' '));
  con.Say(11, 8, "The Present path is [" + rt.Text("MPATH") + "]");
  con.Say(13, 5, "A> Quit and View Status Log");
  Line1(rt, 14, 2, 14, 78);
  con.Say(15, 5, "Make Selection ... ");
}

}  // namespace

void Config1(Runtime& rt) {
  ProcedureScope scope(rt, "CONFIG1");
  Console& con = rt.console();
  for (std::string_view name : kConfigurationVariables) rt.vars().DeclarePublic(name);
  rt.Assign("COLOR", IsColor(rt.platform().terminal) ? "YES" : "NO");
  // Without a store the path comes from the first line of CD's output, and the defaults are saved
  // at once, before the menu is shown.
  if (!rt.files().Exists("CONFIG.MEM")) {
    rt.Assign("MPATH", CaptureOutput(rt, "CD >CONFIG.TXT", 1));
    Toshiba(rt);
    con.SetColor("W/N");
    rt.Assign("MCOLOR1", "W/N");
    rt.SaveTo("CONFIG");
  } else {
    rt.RestoreFrom("CONFIG");
  }
  // Clears a version text that came from the store, so StatusLog asks the system again.
  rt.Assign("MVER", "");
  con.SetIntensity(true);
  con.SetBell(false);
  con.SetDelimiterChars("::");
  con.SetDelimiters(true);
  con.Clear();
  rt.Assign("MTEST", Value::Logical(true));
  rt.Assign("MPATH1", rt.Text("MPATH"));
  while (rt.Logical("MTEST")) {
    rt.Assign("CHOICE", " ");
    DrawMenu(rt);
    con.Get(15, 24, "CHOICE");
    con.Read();
    rt.Assign("CHOICE", UpperText(rt.Text("CHOICE")));
    const std::string choice = rt.Text("CHOICE");
    if (choice == "1") {
      PrinterList(rt);
      con.ClearFrom(12, 1);
    } else if (choice == "2") {
      // Asks the terminal itself, not COLOR. Without colour the choice only clears the screen and
      // the menu is drawn again.
      if (IsColor(rt.platform().terminal)) ColourList(rt);
      con.Clear();
    } else if (choice == "3") {
      DataPathEntry(rt);
    } else if (choice == "A") {
      // On true, StatusLog has released CHOICE and MTEST and written the store, so the loop is
      // left without touching either again. On false the menu returns with the changes still in
      // memory.
      if (StatusLog(rt)) return;
    }
    rt.Assign("CHOICE", " ");
  }
}

}  // namespace quillaby
