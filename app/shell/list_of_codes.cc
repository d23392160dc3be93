// RECDES: the fixed list of category codes, shown until a key is pressed.
#include "app/shell/list_of_codes.h"

namespace quillaby {

void RecDes(Runtime& rt) {
  ProcedureScope scope(rt, "RECDES");
  Console& con = rt.console();
  con.Clear();
  con.Say(2, 20, " List of Codes ");
  con.QOut(" ");
  con.QOut(" MEAT=MEAT");
  con.QOut(" CASS= CASSEROLES");
  con.QOut(" DESE= DESERTS ");
  con.QOut(" CAND= CANDY ");
  con.QOut(" DRIN= DRINKS ");
  con.QOut(" SALA= SALADS ");
  con.QOut(" COOK= COOKIES ");
  con.QOut(" PIE = PIES ");
  con.QOut(" CAKE= CAKES ");
  con.QOut(" APPI= APPETIZER");
  con.QOut(" MISC= ALL OTHERS ");
  con.QOut(" ");
  con.QOut(" Hit any key to Return to Main Menu ");
  con.Wait();
  con.Clear();
}

}  // namespace quillaby
