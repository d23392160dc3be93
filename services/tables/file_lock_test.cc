#include "services/tables/file_lock.h"

#include <filesystem>
#include <set>

#include "gtest/gtest.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

TEST(FileLockTest, LeftoverReplacementsGoOnlyWhenTheyAreOursAndUnheld) {
  ScratchDirectory dir;
  std::filesystem::create_directory("sub");
  const std::vector<std::string> leftovers = {
      ".quillaby-RECIPE.DBF.a1B2c3", ".quillaby-REC-NO.NTX.000000", ".quillaby-recipe.frm.zZ9yY8",
      "sub/.quillaby-CONFIG.MEM.Qw3rty", ".quillaby-cards.pdf.T00001"};
  const std::vector<std::string> others = {
      "RECIPE.DBF",                   // the table itself
      "RECIPE.DBF.a1B2c3",            // the pattern of earlier versions: maybe the user's
      "RECIPE.DBF.backup",            // the user's own copy
      "recipes.dbf.2024ok",           // the user's own copy
      ".quillaby-RECIPE.DBF.abc",     // not six characters
      ".quillaby-RECIPE.DBF.abc-12",  // not letters and digits
      ".quillaby-.a1B2c3",            // no name
      "quillaby-RECIPE.DBF.a1B2c3",   // not the marker
      "sub/.quillaby-RECIPE.DBF",     // no letters
  };
  for (const std::string& f : leftovers) WriteFileBytes(f, "x");
  for (const std::string& f : others) WriteFileBytes(f, "x");
  std::filesystem::create_directory(".quillaby-DIR.DBF.abcdef");  // not a file
  // One being written by another copy of the program: held, so it stays.
  WriteFileBytes("REC-SORT.NTX", "x");
  std::unique_ptr<LockedFile> busy;
  ASSERT_OK(
      LockedFile::CreateReplacement(TestFiles(), "REC-SORT.NTX", "REC-SORT.NTX", false, &busy));

  std::set<std::string> before_here = FilesIn(".");
  RemoveLeftoverReplacements(TestFiles(), ".");
  RemoveLeftoverReplacements(TestFiles(), "sub");

  std::set<std::string> expected_here = before_here;
  for (const std::string& f : leftovers) expected_here.erase(f);
  EXPECT_EQ(FilesIn("."), expected_here);
  EXPECT_EQ(FilesIn("sub"), (std::set<std::string>{".quillaby-RECIPE.DBF"}));
  // The held replacement still commits.
  ASSERT_OK(busy->WriteAt(0, "new", 3));
  ASSERT_OK(busy->Commit());
  EXPECT_EQ(ReadFileBytes("REC-SORT.NTX"), "new");
}

TEST(FileLockTest, AReplacementKeepsThePermissionsOfTheFileItReplaces) {
  ScratchDirectory dir;
  namespace fs = std::filesystem;
  for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                         fs::perms::owner_all | fs::perms::group_read | fs::perms::group_write}) {
    WriteFileBytes("CONFIG.MEM", "old");
    fs::permissions("CONFIG.MEM", mode);
    ASSERT_OK(ReplaceFile(TestFiles(), "CONFIG.MEM", "CONFIG.MEM", "new"));
    EXPECT_EQ(ReadFileBytes("CONFIG.MEM"), "new");
    EXPECT_EQ(fs::status("CONFIG.MEM").permissions(), mode);
  }
  // A new file is readable by all, as the program always made them.
  ASSERT_OK(ReplaceFile(TestFiles(), "NEW.MEM", "NEW.MEM", "new"));
  EXPECT_EQ(fs::status("NEW.MEM").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
}

}  // namespace
}  // namespace quillaby
