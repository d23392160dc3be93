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

// Builds the index of `keys` (4 bytes each) and lists its entries, as
// "recno key" lines, from memory.
Status BuildCategories(const std::string& keys, std::string* entries = nullptr) {
  std::unique_ptr<IndexFile> index;
  Status s =
      IndexFile::Build(TestFiles(), "REC-SORT.NTX", "REC-SORT.NTX", "CAT", 'C', 4, keys, &index);
  if (!s.ok()) return s;
  for (size_t p = 0; entries && p < index->size(); ++p) {
    *entries += std::to_string(index->recno(p)) + " " + std::string(index->key(p)) + "\n";
  }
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

  std::string entries;
  ASSERT_OK(BuildCategories(keys, &entries));
  EXPECT_EQ(entries, "2 PIES\n1 SOUP\n3 SOUP\n4 \xe9t\xe9 \n");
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
      // Entries 2 and 3 are (SOUP, 1) and (SOUP, 3), after (PIES, 2).
      {"equal keys out of record order",
       std::string(written).replace(288 + 8, 16,
                                    written.substr(288 + 16, 8) + written.substr(288 + 8, 8))},
      {"one record twice, another left out",
       std::string(written).replace(288 + 16, 8, written.substr(288 + 8, 8))},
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
