/*
 * Drives a Runtime through a Scenario whose terminal, printer and clock are set up in advance,
 * then checks exit codes, screen rows, files and variables. Keys are queued before the code that
 * reads them, so a test that expects the error question types its answer first. Procedures that
 * may end the program go through Run, which returns the exit code, or -1 when the procedure
 * reached its end; other tests call the Runtime directly.
 */
#include "services/runtime/runtime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/keys.h"
#include "services/base/text.h"
#include "tests/lib/scenario.h"
#include "tests/lib/screen_row.h"

namespace quillaby {
namespace {

TEST(RuntimeTest, TheErrorQuestionsAnswersAndTheirExitCodes) {
  struct Case {
    const char* key;
    int exit_code;  // -1: the procedure went on
  };
  for (const Case& c : {Case{"q", 0}, Case{"A", 1}, Case{"i", -1}}) {
    Scenario s;
    // Stays false when Q or A leaves the procedure from inside Check.
    bool went_on = false;
    int line = 0;
    s.terminal.Type(c.key);
    int code = s.Run([&](Runtime& rt) {
      ProcedureScope scope(rt, "RECFIND");
      rt.console().Say(0, 1, "Record No. ");
      // Check reports its caller's line, so this must stay directly above the call it counts.
      line = __LINE__ + 1;
      EXPECT_FALSE(rt.Check(Status::Dos(2, "RECIPE.DBF")));
      went_on = true;
    });
    EXPECT_EQ(code, c.exit_code) << c.key;
    EXPECT_EQ(went_on, c.exit_code == -1);
    // The message is cut to 60 columns and the question fills the next 20, which makes up the
    // 80-column row.
    EXPECT_EQ(s.terminal.Row(0),
              Pad("proc:RECFIND line:" + std::to_string(line) + "  DOS error 2 RECIPE.DBF")
                      .substr(0, 60) +
                  "QUIT? (Q/A/I)       ");
    EXPECT_EQ(s.Row(0), Pad(" Record No. "));  // row 0 as it was
    // Leaving gives the terminal back exactly once; going on must not touch it.
    EXPECT_EQ(s.terminal.restores(), c.exit_code == -1 ? 0 : 1);
  }
}

TEST(RuntimeTest, QuitClosesTheTablesAndEndsThePrintJob) {
  Scenario s;
  s.CopyDataFiles();
  int code = s.Run([](Runtime& rt) {
    // A failed ASSERT returns from this lambda only; the checks after Run would still be made.
    ASSERT_TRUE(rt.Check(rt.area().Use("RECIPE")));
    rt.Quit(0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(s.rt->area().is_open());
  EXPECT_EQ(s.printer.jobs_ended(), 1);
  EXPECT_EQ(s.terminal.restores(), 1);
}

// The first Alt-C arrives during Read and is answered with "i", so the read goes on and takes "x".
// The second arrives during Wait, where "a" ends the program with exit code 1.
TEST(RuntimeTest, AltCAsksWithoutAMessage) {
  Scenario s;
  s.rt->Assign("MDEL", " ");
  s.terminal.Press(key::kAltC);
  s.terminal.Type("i");  // goes on
  s.terminal.Type("x");  // fills MDEL: the read ends
  s.terminal.Press(key::kAltC);
  s.terminal.Type("a");
  int code = s.Run([](Runtime& rt) {
    ProcedureScope scope(rt, "RECSORT");
    rt.console().Get(24, 51, "MDEL");
    rt.console().Read();
    EXPECT_EQ(rt.Text("MDEL"), "x");
    rt.console().Wait();
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(s.terminal.Row(0).substr(0, 17), "proc:RECSORT line");
  // Columns 17 to 22 hold the colon and a line number of up to five digits, and are left
  // unchecked. Blanks from 23 through 59 show that no message follows.
  EXPECT_EQ(s.terminal.Row(0).substr(23, 37), std::string(37, ' '));
}

TEST(RuntimeTest, F1ReachesTheHelpProcedureAndTheReadGoesOn) {
  Scenario s;
  std::vector<std::string> calls;
  s.rt->set_help_procedure(
      [&](Runtime& rt, const std::string& procedure, int line, const std::string& variable) {
        calls.push_back(procedure + "/" + std::to_string(line) + "/" + variable);
        rt.console().SaveScreen();
        rt.console().Clear();
        rt.console().Say(3, 3, "HELP PAGE");
        rt.console().Wait();
        rt.console().RestoreScreen();
      });
  // Four blanks make a four-character input: the three letters typed do not fill it, so Enter has
  // to end the read.
  s.rt->Assign("MEM_NAME", "    ");
  s.terminal.Type("ab");
  s.terminal.Press(key::kF1);
  s.terminal.Press(key::kEnter);  // ends the help page's wait
  s.terminal.Type("c");
  s.terminal.Press(key::kEnter);
  int line = 0;
  s.Run([&](Runtime& rt) {
    ProcedureScope scope(rt, "RECSORT");
    rt.console().Get(14, 23, "MEM_NAME");
    // Help is told the line of Read, where the key is taken, not the line of Get.
    line = __LINE__ + 1;
    rt.console().Read();
  });
  EXPECT_EQ(calls, std::vector<std::string>{"RECSORT/" + std::to_string(line) + "/MEM_NAME"});
  // "ab" came before the help page and "c" after it, so both the text and the cursor position
  // survived.
  EXPECT_EQ(s.rt->Text("MEM_NAME"), "abc ");
  EXPECT_EQ(s.Row(3), Pad(""));
}

// NAME exists both as a field and as a variable, and the input must change the field alone. MDEL
// is no field of the table, so its input lands in the variable.
TEST(RuntimeTest, InputsGoToTheCurrentRecordsFieldsElseToVariables) {
  Scenario s;
  s.CopyDataFiles();
  s.rt->Assign("NAME", "variable");
  s.rt->Assign("MDEL", " ");
  s.terminal.Type("Soup");
  s.terminal.Press(key::kEnter);
  s.terminal.Type("y");
  s.Run([](Runtime& rt) {
    ASSERT_TRUE(rt.Check(rt.area().Use("RECIPE")));
    ASSERT_TRUE(rt.Check(rt.area().AppendBlank()));
    rt.console().Get(6, 18, "NAME");
    rt.console().Get(24, 51, "MDEL");
    rt.console().Read();
  });
  std::optional<Value> name = s.rt->area().Field("NAME");
  ASSERT_TRUE(name.has_value());
  // The field's text comes back padded with blanks, hence the trim.
  EXPECT_EQ(TrimRight(name->text), "Soup");
  EXPECT_EQ(s.rt->Text("NAME"), "variable");
  EXPECT_EQ(s.rt->Text("MDEL"), "y");
}

TEST(RuntimeTest, ExpressionsSeeFieldsBeforeVariables) {
  Scenario s;
  s.CopyDataFiles();
  s.rt->Assign("NAME", "variable");
  s.rt->AssignNumber("LIMIT", 5);
  Value result;
  ASSERT_TRUE(s.rt->Evaluate("NAME", &result));
  EXPECT_EQ(result.text, "variable");  // no table open: the variable
  ASSERT_TRUE(s.rt->Check(s.rt->area().Use("RECIPE")));
  ASSERT_TRUE(s.rt->Check(s.rt->area().AppendBlank()));
  ASSERT_TRUE(s.rt->Check(s.rt->area().Replace("NAME", Value::Character("Stew"))));
  // TRIM gives "Stew" and STR gives " 5" in two columns, so the blank in the result comes from
  // STR.
  ASSERT_TRUE(s.rt->Evaluate("TRIM(NAME) + STR(LIMIT, 2)", &result));
  EXPECT_EQ(result.text, "Stew 5");
}

// No ProcedureScope is open here, so the message has nothing between "proc:" and the line.
TEST(RuntimeTest, AFailingExpressionIsReported) {
  Scenario s;
  s.terminal.Type("i");
  Value result;
  const int line = __LINE__ + 1;
  EXPECT_FALSE(s.rt->Evaluate("NOSUCH + 1", &result));
  EXPECT_EQ(s.terminal.Row(0),
            Pad("proc: line:" + std::to_string(line) + "  Undefined NOSUCH").substr(0, 60) +
                "QUIT? (Q/A/I)       ");
}

TEST(RuntimeTest, SaveToAndRestoreFromKeepTheVariables) {
  Scenario s;
  s.rt->Assign("MPATH", "C:\\RECIPE");
  s.rt->AssignNumber("PRINTER", 2);
  ASSERT_TRUE(s.rt->SaveTo("CONFIG"));
  EXPECT_TRUE(std::filesystem::exists(s.Path("CONFIG.MEM")));
  // Emptying the variables first means that the values checked below can come only from the file.
  s.rt->vars().ReleaseAll();
  ASSERT_TRUE(s.rt->RestoreFrom("CONFIG"));
  EXPECT_EQ(s.rt->Text("MPATH"), "C:\\RECIPE");
  EXPECT_EQ(s.rt->Number("PRINTER"), 2);
}

TEST(RuntimeTest, RestoreFromAMissingFileIsADosError) {
  Scenario s;
  s.terminal.Type("i");
  EXPECT_FALSE(s.rt->RestoreFrom("CONFIG"));
  // The file name in the message carries the .MEM ending, which the caller did not give.
  EXPECT_NE(s.terminal.Row(0).find("  DOS error 2 CONFIG.MEM"), std::string::npos);
}

// Records 1 to 3 hold MEAT, FISH, MEAT. The first condition puts GoTop on record 2. Changing
// CONDIT, without setting the filter again, moves it to record 1, so the text must be looked up
// anew after the change.
TEST(RuntimeTest, TheFilterFollowsTheVariablesCurrentText) {
  Scenario s;
  s.CopyDataFiles();
  Runtime& rt = *s.rt;
  ASSERT_TRUE(rt.Check(rt.area().Use("RECIPE")));
  for (const char* cat : {"MEAT", "FISH", "MEAT"}) {
    ASSERT_TRUE(rt.Check(rt.area().AppendBlank()));
    ASSERT_TRUE(rt.Check(rt.area().Replace("CAT", Value::Character(cat))));
  }
  rt.Assign("CONDIT", "CAT = 'FISH'");
  ASSERT_TRUE(rt.SetFilterTo("CONDIT"));
  ASSERT_TRUE(rt.Check(rt.area().GoTop()));
  EXPECT_EQ(rt.area().recno(), 2u);
  rt.Assign("CONDIT", "CAT = 'MEAT'");
  ASSERT_TRUE(rt.Check(rt.area().GoTop()));
  EXPECT_EQ(rt.area().recno(), 1u);
}

// No table is open and no record is sought: the bad text has to be caught by SetFilterTo itself.
TEST(RuntimeTest, ABadFilterTextIsReportedWhenSet) {
  Scenario s;
  s.terminal.Type("i");
  s.rt->Assign("CONDIT", "CAT = = ");
  EXPECT_FALSE(s.rt->SetFilterTo("CONDIT"));
  EXPECT_NE(s.terminal.Row(0).find("  Macro error"), std::string::npos);
}

TEST(RuntimeTest, RunShowsTheCommandProcessorsAnswer) {
  Scenario s;
  s.rt->Run("CD >CONFIG.TXT");
  std::ifstream in(s.Path("CONFIG.TXT"));
  std::string line;
  std::getline(in, line);
  // getline takes off the line feed but leaves the carriage return of a DOS line ending.
  EXPECT_EQ(line, s.dir() + "\r");
  s.rt->Run("FORMAT C:");
  EXPECT_EQ(s.Row(0), Pad("Bad command or file name"));
  EXPECT_EQ(s.rt->console().row(), 1);
}

TEST(RuntimeTest, EraseRemovesTheFileAndAMissingOneIsNoError) {
  Scenario s;
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Erase.
  std::ofstream(s.Path("CONFIG.TXT")) << "x";
  EXPECT_TRUE(s.rt->Erase("CONFIG.TXT"));
  EXPECT_FALSE(std::filesystem::exists(s.Path("CONFIG.TXT")));
  EXPECT_TRUE(s.rt->Erase("CONFIG.TXT"));
}

TEST(RuntimeTest, AFailedPrintJobIsAWriteFault) {
  Scenario s;
  s.printer.set_end_job_error(EPIPE);
  s.terminal.Type("i");
  // EPIPE here and ENOSPC in the next test both surface as DOS error 29 on PRN.
  EXPECT_FALSE(s.rt->EndPrintJob());
  EXPECT_NE(s.terminal.Row(0).find("  DOS error 29 PRN"), std::string::npos);
}

TEST(RuntimeTest, APrinterWriteFailureReachesTheErrorQuestion) {
  Scenario s;
  s.printer.set_write_error(ENOSPC);
  s.terminal.Type("q");
  int code = s.Run([](Runtime& rt) {
    rt.console().SetPrint(true);
    rt.console().QOut("a recipe line");
  });
  // QOut returns no status to test; the exit code shows that the question was asked and "q"
  // obeyed.
  EXPECT_EQ(code, 0);
  EXPECT_NE(s.terminal.Row(0).find("  DOS error 29 PRN"), std::string::npos);
}

TEST(RuntimeTest, ATerminationSignalClosesEverythingAndLeaves) {
  Scenario s;
  s.CopyDataFiles();
  s.terminal.Then([&] { s.terminal.set_termination_signal(1); });
  int code = s.Run([](Runtime& rt) {
    ASSERT_TRUE(rt.Check(rt.area().Use("RECIPE")));
    rt.console().Wait();
  });
  // 128 plus the signal number, 1.
  EXPECT_EQ(code, 129);
  EXPECT_FALSE(s.rt->area().is_open());
  EXPECT_EQ(s.terminal.restores(), 1);
}

// CHOICE is assigned in the outer scope, so it outlives the inner one and goes when the outer one
// ends. The inner name is given in lower case and reported in capitals.
TEST(RuntimeTest, ProceduresNameTheErrorLineAndReleaseTheirPrivates) {
  Scenario s;
  Runtime& rt = *s.rt;
  EXPECT_EQ(rt.procedure(), "");
  {
    ProcedureScope outer(rt, "RECIPE");
    rt.Assign("CHOICE", "3");
    {
      ProcedureScope inner(rt, "recsort");
      EXPECT_EQ(rt.procedure(), "RECSORT");
      EXPECT_EQ(rt.Text("CHOICE"), "3");  // visible in what it calls
    }
    EXPECT_EQ(rt.procedure(), "RECIPE");
  }
  EXPECT_FALSE(rt.vars().Exists("CHOICE"));
}

TEST(RuntimeTest, TodayIsTheClocksDate) {
  Scenario s;
  s.clock.set_today({1988, 6, 14});
  EXPECT_EQ(DateText(s.rt->Today()), "06/14/88");
  EXPECT_EQ(s.rt->context().Today(), s.rt->Today());
}

}  // namespace
}  // namespace quillaby
