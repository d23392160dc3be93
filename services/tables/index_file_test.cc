#include "services/tables/index_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

ino_t Inode(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_ino : 0;
}

Status BuildCategories(const std::string& keys) {
  std::unique_ptr<IndexFile> index;
  Status s =
      IndexFile::Build(TestFiles(), "REC-SORT.NTX", "REC-SORT.NTX", "CAT", 'C', 4, keys, &index);
  if (!s.ok()) return s;
  return index->Close();
}

// An index built again over unchanged keys keeps the file already there;
// any other file at the path is replaced with the new bytes.
TEST(IndexFileTest, RebuildKeepsAFileHoldingTheSameBytes) {
  ScratchDirectory dir;
  const std::string keys = std::string("SOUPPIESSOUP") + "\xe9t\xe9 ";
  ASSERT_OK(BuildCategories(keys));
  const std::string written = ReadFileBytes("REC-SORT.NTX");
  const ino_t first = Inode("REC-SORT.NTX");

  ASSERT_OK(BuildCategories(keys));
  EXPECT_EQ(Inode("REC-SORT.NTX"), first);
  EXPECT_EQ(ReadFileBytes("REC-SORT.NTX"), written);

  struct Case {
    const char* what;
    std::string file;  // what is at the path before the rebuild
  } cases[] = {
      {"one key byte differs", std::string(written).replace(written.size() - 5, 1, "X")},
      {"one record number differs", std::string(written).replace(written.size() - 1, 1, "\x01")},
      {"the file is longer", written + std::string("SOUP\x01\0\0\0", 8)},
      {"the file is shorter", written.substr(0, written.size() - 8)},
      {"the header differs", std::string(written).replace(32, 3, "NAM")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes("REC-SORT.NTX", c.file);
    const ino_t before = Inode("REC-SORT.NTX");
    ASSERT_OK(BuildCategories(keys));
    EXPECT_NE(Inode("REC-SORT.NTX"), before);
    EXPECT_EQ(ReadFileBytes("REC-SORT.NTX"), written);
  }
}

}  // namespace
}  // namespace quillaby
