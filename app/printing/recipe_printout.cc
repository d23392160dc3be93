/*
 * Prints the recipes that meet the selection's condition as blocks of text, three to a page.
 * PrintRecipes walks the current table from the top in whatever order the caller has set, tests
 * each record with Satisfies, and sends the lines of CardBlock or TwelveCpiBlock to the printer.
 * SetUp runs once, before the first match. The functions share runtime variables: CHECK tells
 * whether SetUp is still due, LINE is the block's place on the page, and M_LINE is the rule around
 * a block.
 */
#include "app/printing/recipe_printout.h"

#include <string>
#include <vector>

#include "app/screens/frames.h"
#include "services/tables/value.h"

namespace quillaby {
namespace {

std::string Blanks(int n) { return std::string(n, ' '); }

// A field of the current record (or, as in any expression, a variable) as printed.
std::string Shown(Runtime& rt, std::string_view name) {
  Value value;
  if (!rt.Evaluate(name, &value)) return "";
  return DisplayText(value);
}

// The record satisfies the selection's condition text, evaluated again here.
bool Satisfies(Runtime& rt) {
  // An empty condition accepts every record. One that fails to evaluate, or gives something other
  // than a logical value, rejects the record.
  const std::string condition = rt.Text("CONDIT");
  if (condition.empty()) return true;
  Value value;
  return rt.Evaluate(condition, &value) && value.is_logical() && value.logical;
}

// The blanks are counted so that, with each field at its full width, the right border falls in
// column 80. The category line is 16 + 50 + 12 + 2, and an ingredient row from the second on is 2
// + 39 + 1 + 3 + 34 + 1. The first row has one more blank before its 9 to make up for the missing
// digit.
std::vector<std::string> CardBlock(Runtime& rt) {
  std::vector<std::string> lines;
  lines.push_back(rt.Text("M_LINE"));
  lines.push_back("                    Recipe Printout" + Blanks(43) + " |");
  lines.push_back("Recipe No. " + Blanks(1) + Shown(rt, "NUMBER") + Blanks(1) + "  CODE-- " +
                  Shown(rt, "CODE") + Blanks(48) + " |");
  lines.push_back("Main Category-- " + Shown(rt, "CAT") + Blanks(12) + " |");
  lines.push_back("Sub-Category--- " + Shown(rt, "SUB_CAT") + Blanks(12) + " |");
  lines.push_back("Recipe Name---- " + Shown(rt, "NAME") + Blanks(12) + " |");
  lines.push_back("Ingredient's: " + Blanks(64) + " |");
  lines.push_back("1 " + Shown(rt, "I1") + "  9 " + Shown(rt, "I9") + "|");
  for (int n = 2; n <= 8; ++n) {
    lines.push_back(std::to_string(n) + " " + Shown(rt, "I" + std::to_string(n)) + " " +
                    std::to_string(n + 8) + " " + Shown(rt, "I" + std::to_string(n + 8)) + "|");
  }
  lines.push_back(" Author of recipe:  " + Shown(rt, "BY") + "                   |");
  lines.push_back("Recipe: " + Blanks(71) + "|");
  lines.push_back(Shown(rt, "RECIPE1") + Blanks(8) + "|");
  for (int n = 2; n <= 8; ++n) lines.push_back(Shown(rt, "RECIPE" + std::to_string(n)) + "|");
  lines.push_back(rt.Text("M_LINE"));
  return lines;
}

// The same 26 lines as a card block but without the right border. Three blocks thus take 78 lines
// plus their separators, which matters to the page when a line is added to either format.
std::vector<std::string> TwelveCpiBlock(Runtime& rt) {
  std::vector<std::string> lines;
  lines.push_back(rt.Text("M_LINE"));
  lines.push_back("                    Recipe Printout");
  lines.push_back("Recipe No. " + Blanks(1) + Shown(rt, "NUMBER") + Blanks(1) + "  CODE-- " +
                  Shown(rt, "CODE"));
  lines.push_back("Main Category-- " + Shown(rt, "CAT"));
  lines.push_back("Sub-Category--- " + Shown(rt, "SUB_CAT"));
  lines.push_back("Recipe Name---- " + Shown(rt, "NAME"));
  lines.push_back("Ingredient's: " + Blanks(64));
  lines.push_back("1 " + Shown(rt, "I1") + " 9 " + Shown(rt, "I9"));
  for (int n = 2; n <= 8; ++n) {
    lines.push_back(std::to_string(n) + " " + Shown(rt, "I" + std::to_string(n)) + " " +
                    std::to_string(n + 8) + " " + Shown(rt, "I" + std::to_string(n + 8)));
  }
  lines.push_back(" Author of recipe:  " + Shown(rt, "BY"));
  lines.push_back("Recipe: ");
  for (int n = 1; n <= 8; ++n) lines.push_back(Shown(rt, "RECIPE" + std::to_string(n)));
  lines.push_back(rt.Text("M_LINE"));
  return lines;
}

// Before the first printed recipe: the printer's set-up and the paper alignment.
void SetUp(Runtime& rt, PrintoutFormat format) {
  Console& con = rt.console();
  if (format == PrintoutFormat::kCard) {
    con.Clear();
    con.SetPrint(true);
    SendControl(rt, "MRESET");
    SendControl(rt, "LPI8");
    SendControl(rt, "CPI16");
    con.Clear();
    Box1(rt, 9, 2, 12, 78);
    con.Say(10, 5, "Align Paper in printer to the top");
    con.SetPrint(false);
  } else {
    con.SetPrint(true);
    SendControl(rt, "MRESET");
    SendControl(rt, "LPI8");
    SendControl(rt, "CPI12");
    con.SetPrint(false);
    con.Clear();
    Box1(rt, 9, 2, 12, 78);
    con.Say(10, 5, "Align Paper in printer to the top");
  }
  con.Wait("");
  con.Clear();
  Box1(rt, 11, 1, 14, 78);
  con.Say(12, 12, " Please Wait Printing Recipe's ............ ");
  con.SetConsole(false);
  // From here the lines go to the printer and not to the screen. PrintRecipes undoes both switches
  // and the margin when its loop ends.
  con.SetPrint(true);
  con.SetMargin(format == PrintoutFormat::kCard ? 10 : 7);
  // Any value but 1 keeps SetUp from running again. When no recipe matches, CHECK stays 1 and the
  // user is not asked to align paper.
  rt.AssignNumber("CHECK", 2);
}

}  // namespace

// `name` is the runtime variable holding the control string. Only a string that is exactly one ESC
// is replaced, by 0x1E; a longer sequence that starts with ESC goes out unchanged.
void SendControl(Runtime& rt, std::string_view name) {
  const std::string code = rt.Text(name);
  rt.console().QQOut(code == "\x1B" ? std::string("\x1E") : code);
}

void PrintRecipes(Runtime& rt, PrintoutFormat format) {
  Console& con = rt.console();
  const bool card = format == PrintoutFormat::kCard;
  if (card) con.SetConsole(false);
  con.Clear();
  rt.Check(rt.area().GoTop());
  rt.AssignNumber("CHECK", 1);
  rt.AssignNumber("LINE", 1);
  rt.Assign("M_LINE", std::string(79, '='));
  while (!rt.area().eof()) {
    if (Satisfies(rt)) {
      if (rt.Number("CHECK") == 1) SetUp(rt, format);
      for (const std::string& line : card ? CardBlock(rt) : TwelveCpiBlock(rt)) con.QOut(line);
      // LINE runs 1, 2, 3: the third block is followed by a form feed and the count starts over,
      // the others by a line feed. With seven matches the pages break after the third and the
      // sixth, and the seventh stands on a third page.
      if (rt.Number("LINE") == 3) {
        con.QQOut("\x0C\x0D");
        rt.AssignNumber("LINE", 1);
      } else {
        con.QQOut("\x0A\x0D");
        rt.AssignNumber("LINE", rt.Number("LINE") + 1);
      }
    }
    // After I at a failed skip the pointer may not move: stop rather than loop.
    if (!rt.Check(rt.area().Skip(1))) break;
  }
  // Reached at the end of the table and after a failed skip alike, so the margin and the output
  // switches are put back either way.
  SendControl(rt, card ? "MRESET" : "LPI6");
  SendControl(rt, "CPI16RES");
  con.SetMargin(0);
  con.SetPrint(false);
  con.SetConsole(true);
  con.Eject();
  con.SetDeviceToPrint(false);
}

}  // namespace quillaby
