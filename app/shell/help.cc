// HELP: the logon message, the note on the error question and the table of
// DOS error codes, five pages, each ended by one key. The screen and cursor
// are saved first and put back last, so the interrupted read goes on.
#include "app/shell/help.h"

#include "services/base/text.h"

namespace quillaby {
namespace {

// Repeated on each of the three table pages, because each one starts from a cleared screen.
void ErrorTableHeading(Console& con) {
  con.QOut("         ERROR      ZORVIC DOS ERROR MESSAGE'S");
  con.QOut("         NO.        DESCRIPTION ERROR MESSAGE'S");
  con.QOut("         _____     ______________________________________________");
}

}  // namespace

// Installed by Recipe as the runtime's help procedure, so it can run in the middle of another
// screen's read. It has to leave the screen, the cursor and both output switches as it found them.
void Help(Runtime& rt, const std::string& caal_prg, int line_num, const std::string& input_var) {
  // The arguments may refer to the runtime's own procedure names, which entering HELP changes.
  const Value caller = Value::Character(caal_prg);
  const Value variable = Value::Character(input_var);
  ProcedureScope scope(rt, "HELP");
  // As privates of HELP these hide variables of the same names in the interrupted procedure and
  // vanish on return.
  rt.vars().DeclarePrivate("CAAL_PRG", caller);
  rt.vars().DeclarePrivate("LINE_NUM", Value::Number(line_num));
  rt.vars().DeclarePrivate("INPUT_VAR", variable);
  // Find gives a pointer, so a missing HELP_CODE or one that is not text simply means no help; the
  // null test has to come first. With exact off, a longer code that begins with "01" matches too.
  const Value* help_code = rt.vars().Find("HELP_CODE");
  if (help_code == nullptr || !help_code->is_character() ||
      !TextEquals(help_code->text, "01", rt.exact())) {
    return;
  }
  Console& con = rt.console();
  // The pages are line output: they must show even while a printout has
  // console output off, and must never reach the printer.
  const bool console_was_on = con.console_on();
  // Both switches are read before either is changed, since the end of the procedure puts back
  // these values and not fixed ones.
  const bool print_was_on = con.print_on();
  con.SetConsole(true);
  con.SetPrint(false);

  // Must come before the first Clear, which would wipe the picture that is to be put back. The
  // early return above leaves before this point, so it has nothing to restore.
  con.SaveScreen();
  con.Clear();
  con.QOut("       QUILLABY -- RECIPE FILE MANAGEMENT");
  con.QOut("       VERSION 1.01     SEPT. 29, 1986");
  con.QOut("");
  con.Wait();

  con.Clear();
  con.QOut("   WHEN ALT. C IS PRESSED .OR. YOU GET  A ERROR MESSAGE YOU WILL");
  con.QOut("   SEE QUIT? (Q/A/I) IN THE UPPER LEFT CORNER OF THE SCREEN.");
  con.QOut("   RECORD THE ERROR MESSAGE IF ANY. THEN TRY HITTING (I) FOR IGNORE AND");
  con.QOut("   IF THIS DOES NOT WORK HIT THE (Q) KEY TO QUIT AND CLOSE ALL FILES.");
  con.QOut("");
  con.QOut("");
  con.Wait();

  // The table is split to fit the screen rows 0 to 24. This page holds codes 1 to 17: one blank
  // line, three of heading, 17 codes and two blanks make 23 lines, which leaves little room for
  // more.
  con.Clear();
  con.QOut("");
  ErrorTableHeading(con);
  con.QOut("         1         INVALID FUNCTION NUMBER");
  con.QOut("         2         FILE NOT FOUND");
  con.QOut("         3         PATH NOT FOUND");
  con.QOut("         4         TOO MANY OPEN FILES(NO HANDLES LEFT)");
  con.QOut("         5         ACCESS DENIED");
  con.QOut("         6         INVALID HANDLE");
  con.QOut("         7         MEMORY CONTROL BLOCK DESTROYED");
  con.QOut("         8         INSUFFICIENT MEMORY");
  con.QOut("         9         INVALID MEMORY BLOCK ADDRESS");
  con.QOut("         10         INVALID ENVIROMENT");
  con.QOut("         11         INVALID FORMAT");
  con.QOut("         12         INVALID ACCESS CODE");
  con.QOut("         13         INVALID DATA");
  con.QOut("         14         RESERVED");
  con.QOut("         15         INVALID DRIVE WAS SPECIFIED");
  con.QOut("         16         ATTEMPT TO REMOVE THE CURRENT DIRECTORY");
  con.QOut("         17         NOT SAME DEVICE");
  con.QOut("");
  con.QOut("");
  con.Wait();

  // Codes 18 to 33: three heading lines and 16 codes, 19 lines in all.
  con.Clear();
  ErrorTableHeading(con);
  con.QOut("         18         NO MORE FILES");
  con.QOut("         19         ATTEMPT TO WRITE ON WRITE-PROTECTED DISKETTE");
  con.QOut("         20         UNKNOWN UNIT");
  con.QOut("         21         DRIVE NOT READY");
  con.QOut("         22         UNKNOWN COMMAND");
  con.QOut("         23         DATA ERROR (CRC)");
  con.QOut("         24         BAD REQUEST STRUCTURE LENGTH");
  con.QOut("         25         SEEK ERROR");
  con.QOut("         26         UNKNOWN MEDIA TYPE");
  con.QOut("         27         SECTOR NOT FOUND");
  con.QOut("         28         PRINTER OUT OF PAPER");
  con.QOut("         29         WRITE FAULT");
  con.QOut("         30         READ FAULT");
  con.QOut("         31         GENERAL FAILURE");
  con.QOut("         32         SHARING VIOLATION");
  con.QOut("         33         LOCK VIOLATION");
  con.Wait();

  // Codes 34 to 83; the reserved run 36-79 takes a single line, so the rest of the table fits on
  // this page.
  con.Clear();
  ErrorTableHeading(con);
  con.QOut("         34         INVALID DISK CHANGE");
  con.QOut("         35         FCB UNAVAILABLE");
  con.QOut("         36-79       RESERVED");
  con.QOut("         80          FILE EXISTS");
  con.QOut("         81          RESERVED");
  con.QOut("         82          CANNOT MAKE");
  con.QOut("         83          FAIL ON INT 24");
  con.QOut("");
  con.QOut("");
  con.Wait();

  con.ClearFrom(0, 0);
  con.RestoreScreen();
  // The switches go back only after the screen does. A return added anywhere after
  // SetConsole(true) would have to repeat these restoring steps, or a running printout would go on
  // with console output on and the printer off.
  con.SetPrint(print_was_on);
  con.SetConsole(console_was_on);
}

}  // namespace quillaby
