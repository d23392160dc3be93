/*
 * Checks the texts a Status gives: the error line, the same without its leading blanks, and the
 * command-line wording. Each table pairs a Status built by the public makers with the exact
 * strings expected.
 */
#include "services/base/status.h"

#include <cerrno>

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

TEST(StatusTest, InWordsNamesTheFileAndTheFaultWithoutANumber) {
  struct Case {
    Status status;
    const char* words;
  } cases[] = {
      {Status::Dos(kDosAccessDenied, "RECIPE.DBF"), "RECIPE.DBF: permission denied"},
      {Status::Dos(kDosWriteFault, "REC-NO.NTX"), "REC-NO.NTX: write error (is the disk full?)"},
      {Status::Dos(kDosSharingViolation, "RECIPE.DBF"),
       "RECIPE.DBF: in use by a running copy of the program"},
      {Status::Dos(DosCodeFromErrno(ENOENT), "NONE.MEM"), "NONE.MEM: no such file"},
      {Status::Database("no dbf"), "Database error no dbf"},
  };
  // Statuses that are not DOS errors keep the ToString wording.
  for (const Case& c : cases) EXPECT_EQ(c.status.InWords(), c.words);
}

}  // namespace
}  // namespace quillaby
