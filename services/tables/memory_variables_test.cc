/*
 * Plays through the scoping rules of MemoryVariables by way of its public methods. Each test
 * starts with a fresh store at depth 0, and most stand in for procedure calls with PushFrame and
 * PopFrame. Results are read back through Find, Exists and Visible, or as display text through
 * TextOf.
 */
#include "services/tables/memory_variables.h"

#include <gtest/gtest.h>

namespace quillaby {
namespace {

std::string TextOf(const MemoryVariables& vars, std::string_view name) {
  const Value* v = vars.Find(name);
  return v == nullptr ? "<none>" : DisplayText(*v);
}

TEST(MemoryVariablesTest, NamesAreCaseInsensitiveAndSignificantToTen) {
  MemoryVariables vars;
  vars.Assign("Mem_Sub_Ca", Value::Character("SOUP"));
  EXPECT_EQ(TextOf(vars, "MEM_SUB_CAT"), "SOUP");
  EXPECT_EQ(TextOf(vars, "mem_sub_ca"), "SOUP");
  // Nine characters make a different name; a shorter name is not matched as a prefix.
  EXPECT_EQ(vars.Find("MEM_SUB_C"), nullptr);
  vars.Assign("MEM_SUB_CATEGORY", Value::Character("FISH"));  // the same variable
  EXPECT_EQ(TextOf(vars, "MEM_SUB_CA"), "FISH");
  ASSERT_EQ(vars.Visible().size(), 1u);
  EXPECT_EQ(vars.Visible()[0].first, "MEM_SUB_CA");
  EXPECT_EQ(CanonicalName("condit"), "CONDIT");
}

TEST(MemoryVariablesTest, PrivatesAreSeenByCalleesAndReleasedOnReturn) {
  MemoryVariables vars;
  vars.PushFrame();                              // main menu
  vars.Assign("CHOICE", Value::Character("3"));  // private of the menu
  vars.PushFrame();                              // the task it calls
  EXPECT_EQ(TextOf(vars, "CHOICE"), "3");
  vars.Assign("CHOICE", Value::Character("4"));  // the menu's variable, not a new one
  vars.Assign("CONDIT", Value::Character(" "));  // new: private of the task
  vars.PopFrame();
  // CHOICE kept the menu's frame, 1, when the task assigned to it, so leaving frame 2 removes
  // CONDIT but not CHOICE, and the task's "4" remains.
  EXPECT_EQ(TextOf(vars, "CHOICE"), "4");
  EXPECT_FALSE(vars.Exists("CONDIT"));
  vars.PopFrame();
  EXPECT_FALSE(vars.Exists("CHOICE"));
  EXPECT_EQ(vars.depth(), 0);
  vars.PopFrame();  // the outermost frame stays
  EXPECT_EQ(vars.depth(), 0);
}

TEST(MemoryVariablesTest, ParameterHidesOuterNameUntilReturn) {
  MemoryVariables vars;
  vars.Assign("TOP", Value::Number(1));
  vars.PushFrame();
  vars.DeclarePrivate("TOP", Value::Number(5));
  EXPECT_EQ(TextOf(vars, "TOP"), "         5");
  // The search from the back meets the parameter first, so the outer TOP keeps its 1 for the check
  // after PopFrame.
  vars.Assign("TOP", Value::Number(6));
  ASSERT_EQ(vars.Visible().size(), 1u);  // only the visible one is saved
  EXPECT_EQ(vars.Visible()[0].second.number, 6);
  vars.PopFrame();
  EXPECT_EQ(TextOf(vars, "TOP"), "         1");
}

TEST(MemoryVariablesTest, PublicRules) {
  MemoryVariables vars;
  vars.Assign("MPATH", Value::Character("/data"));
  vars.DeclarePublic("MPATH");  // existing name: nothing changes
  EXPECT_EQ(TextOf(vars, "MPATH"), "/data");
  vars.PushFrame();
  vars.DeclarePublic("HELP_CODE");  // new: false, and it outlives the procedure
  EXPECT_EQ(TextOf(vars, "HELP_CODE"), "F");
  // Assigning changes the value and not the frame of -1, so the new text survives the return as
  // well.
  vars.Assign("HELP_CODE", Value::Character("01"));
  vars.PopFrame();
  EXPECT_EQ(TextOf(vars, "HELP_CODE"), "01");
}

TEST(MemoryVariablesTest, ReleaseUncoversTheOuterVariable) {
  MemoryVariables vars;
  vars.Assign("X", Value::Number(1));
  vars.PushFrame();
  vars.DeclarePrivate("X", Value::Number(2));
  vars.Release("x");
  EXPECT_EQ(TextOf(vars, "X"), "         1");
  // With the inner X gone, this reaches the X of frame 0 although frame 1 is still running:
  // Release goes by visibility, not by frame.
  vars.Release("X");
  EXPECT_FALSE(vars.Exists("X"));
  vars.Release("NEVER");  // harmless
  vars.Assign("A", Value::Number(1));
  vars.DeclarePublic("B");
  vars.ReleaseAll();
  EXPECT_TRUE(vars.Visible().empty());
}

TEST(MemoryVariablesTest, RestoreReplacesEverythingWithPrivatesOfRunningFrame) {
  MemoryVariables vars;
  vars.DeclarePublic("MPATH");
  vars.Assign("STALE", Value::Number(1));
  vars.PushFrame();
  // MPATH was public until now. Restore drops that standing and creates it anew as a private of
  // frame 1, and "printer" is stored under its upper-case name.
  vars.Restore({{"MPATH", Value::Character("/rcp")}, {"printer", Value::Character("TOSHIBA")}});
  EXPECT_FALSE(vars.Exists("STALE"));
  EXPECT_EQ(TextOf(vars, "PRINTER"), "TOSHIBA");
  auto visible = vars.Visible();
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0].first, "MPATH");
  EXPECT_EQ(visible[1].first, "PRINTER");
  vars.PopFrame();  // the restored variables were privates of that frame
  EXPECT_TRUE(vars.Visible().empty());
}

}  // namespace
}  // namespace quillaby
