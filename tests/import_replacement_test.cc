// What an import's replacement of RECIPE.DBF keeps of what the user made: a
// RECIPE.DBF that is a link stays one, and the table it leads to gets the
// recipes; the table and its index files keep their owner, group and mode
// when root imports into a user's box.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

int Import(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = RunCommand(TestFiles(), "import", args);
  testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");
  return code;
}

std::string ExportedCsv() {
  testing::internal::CaptureStdout();
  RunCommand(TestFiles(), "export", {"--format", "csv"});
  return testing::internal::GetCapturedStdout();
}

TEST(ImportReplacementTest, ALinkedTableStaysALinkAndItsTargetGetsTheRecipes) {
  ScratchDirectory scratch;
  std::filesystem::create_directories("shared");
  ASSERT_OK(WriteSuppliedTables(TestFiles(), "shared"));
  std::filesystem::create_directories("box");
  std::filesystem::current_path("box");
  std::filesystem::create_symlink("../shared/RECIPE.DBF", "RECIPE.DBF");
  WriteFileBytes("one.csv", "NAME,CAT\r\nLinked soup,Soups\r\n");
  ASSERT_EQ(Import({"one.csv"}), 0);
  EXPECT_TRUE(std::filesystem::is_symlink("RECIPE.DBF"));
  EXPECT_NE(ExportedCsv().find("Linked soup"), std::string::npos);
  std::filesystem::current_path("../shared");
  EXPECT_NE(ExportedCsv().find("Linked soup"), std::string::npos);
}

TEST(ImportReplacementTest, RootKeepsTheOwnerGroupAndModeOfTheUsersFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
  ScratchDirectory scratch;
  ASSERT_OK(WriteSuppliedTables(TestFiles(), "."));
  WriteFileBytes("one.csv", "NAME,CAT\r\nFirst,Soups\r\n");
  ASSERT_EQ(Import({"one.csv"}), 0);  // the index files are made
  const uid_t user = 4321;
  const gid_t group = 4322;
  for (const char* name : {"RECIPE.DBF", "REC-NO.NTX", "REC-SORT.NTX"}) {
    ASSERT_EQ(chown(name, user, group), 0) << name;
    ASSERT_EQ(chmod(name, 0664), 0) << name;
  }
  WriteFileBytes("two.csv", "NAME,CAT\r\nSecond,Soups\r\n");
  ASSERT_EQ(Import({"two.csv"}), 0);
  for (const char* name : {"RECIPE.DBF", "REC-NO.NTX", "REC-SORT.NTX"}) {
    struct stat st;
    ASSERT_EQ(stat(name, &st), 0) << name;
    EXPECT_EQ(st.st_uid, user) << name;
    EXPECT_EQ(st.st_gid, group) << name;
    EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
  }
  EXPECT_NE(ExportedCsv().find("Second"), std::string::npos);
}

}  // namespace
}  // namespace quillaby
