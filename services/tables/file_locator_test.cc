/*
 * Checks name lookup against files made in a scratch directory, and the default extension rule on
 * plain strings.
 */
#include "services/tables/file_locator.h"

#include <filesystem>

#include "gtest/gtest.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

TEST(FileLocatorTest, FindsFilesIgnoringCaseAlongThePath) {
  ScratchDirectory dir;
  std::filesystem::create_directories("a");
  std::filesystem::create_directories("b c");
  WriteFileBytes("recipe.dbf", "x");
  WriteFileBytes("b c/Config.Mem", "x");
  WriteFileBytes("a/TEMPDIR.DBF", "x");
  FileLocator locator{TestFiles()};
  // The stray spaces and the empty last piece test the trimming; the space inside "b c" has to
  // survive it.
  locator.SetPath("a; b c ;");
  EXPECT_EQ(locator.Find("RECIPE.DBF"), "recipe.dbf");
  EXPECT_EQ(locator.Find("CONFIG.MEM"), "b c/Config.Mem");
  EXPECT_EQ(locator.Find("TEMPDIR.DBF"), "a/TEMPDIR.DBF");
  // With a directory part only "a" itself is searched, and the spelling on disk is returned.
  EXPECT_EQ(locator.Find("a/tempdir.dbf"), "a/TEMPDIR.DBF");
  EXPECT_FALSE(locator.Find("NONE.DBF").has_value());
  EXPECT_FALSE(locator.Exists("a"));  // directories are not files
  // New files go to the current directory, under an existing spelling if any.
  EXPECT_EQ(locator.ForWriting("RECIPE.DBF"), "recipe.dbf");
  // "b c/Config.Mem" is on the search path, but ForWriting does not look there, so the name stays
  // as given.
  EXPECT_EQ(locator.ForWriting("CONFIG.MEM"), "CONFIG.MEM");
}

TEST(FileLocatorTest, DefaultExtension) {
  EXPECT_EQ(WithDefaultExtension("RECIPE", ".DBF"), "RECIPE.DBF");
  EXPECT_EQ(WithDefaultExtension("CONFIG.TXT", ".DBF"), "CONFIG.TXT");
  EXPECT_EQ(WithDefaultExtension("my.dir/REC-NO", ".NTX"), "my.dir/REC-NO.NTX");
}

}  // namespace
}  // namespace quillaby
