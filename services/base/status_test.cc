#include "services/base/status.h"

#include "gtest/gtest.h"

namespace quillaby {
namespace {

TEST(StatusTest, ToStringIsTheErrorLineWithoutItsLeadingBlanks) {
  struct Case {
    Status status;
    const char* message;
    const char* text;
  } cases[] = {
      {Status(), "", ""},
      {Status::Dos(kDosFileNotFound, "RECIPE.DBF"), "  DOS error 2 RECIPE.DBF",
       "DOS error 2 RECIPE.DBF"},
      {Status::Database("no dbf"), "  Database error no dbf", "Database error no dbf"},
      {Status::Undefined(" NAME"), "  Undefined  NAME", "Undefined  NAME"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status.Message(), c.message);
    EXPECT_EQ(c.status.ToString(), c.text);
  }
}

}  // namespace
}  // namespace quillaby
