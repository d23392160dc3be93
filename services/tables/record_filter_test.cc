/*
 * Checks VariableFilter through Accepts alone. The fixture puts fields and variables in a test
 * context, and the tests change the text in CONDIT and compare the verdict or the error line. One
 * filter object lives through a whole test, so what it keeps compiled from one check to the next
 * is tested too.
 */
#include "services/tables/record_filter.h"

#include <gtest/gtest.h>

#include "services/tables/expression_test_context.h"

namespace quillaby {
namespace {

class VariableFilterTest : public ::testing::Test {
 protected:
  VariableFilterTest() {
    ctx_.fields["NUMBER"] = Value::Number(7, 4, 0);
    ctx_.fields["TEST"] = Value::Character(" ");
    ctx_.variables.Assign("MEM_NUMBER", Value::Number(7));
  }

  // "T", "F" or the error line.
  std::string Check() {
    bool pass = false;
    Status s = filter_.Accepts(ctx_, &pass);
    return s.ok() ? (pass ? "T" : "F") : s.Message();
  }

  void SetCondit(std::string_view text) { ctx_.variables.Assign("CONDIT", Value::Character(text)); }

  TestContext ctx_;
  // The name is given in lower case while the variable is assigned as CONDIT, so the tests depend
  // on CanonicalName.
  VariableFilter filter_{"condit"};
};

TEST_F(VariableFilterTest, FollowsTheRecordAndLaterChangesOfTheVariable) {
  SetCondit(" NUMBER  =   MEM_NUMBER");
  EXPECT_EQ(Check(), "T");
  ctx_.fields["NUMBER"] = Value::Number(8, 4, 0);
  EXPECT_EQ(Check(), "F");
  ctx_.variables.Assign("MEM_NUMBER", Value::Number(8));  // read at each evaluation
  EXPECT_EQ(Check(), "T");
  SetCondit("TEST = \" \" ");  // a new text is compiled afresh
  EXPECT_EQ(Check(), "T");
  SetCondit("NUMBER > 100");
  EXPECT_EQ(Check(), "F");
}

TEST_F(VariableFilterTest, Errors) {
  // The fixture leaves CONDIT unassigned, so this check must stay ahead of the first SetCondit.
  EXPECT_EQ(Check(), "  Undefined CONDIT");
  SetCondit("NUMBER + 1");
  EXPECT_EQ(Check(), "  Type conflict in filter type");
  SetCondit("NUMBER = ");
  EXPECT_EQ(Check(), "  Macro error NUMBER = ");
  EXPECT_EQ(Check(), "  Macro error NUMBER = ");  // still reported, not taken as passing
  SetCondit("NOSUCH = 1");
  EXPECT_EQ(Check(), "  Undefined NOSUCH");
  ctx_.variables.Assign("CONDIT", Value::Logical(true));
  EXPECT_EQ(Check(), "  Type conflict in &CONDIT");
  SetCondit("NUMBER = 7");
  EXPECT_EQ(Check(), "T");  // recovers once the text is good
}

}  // namespace
}  // namespace quillaby
