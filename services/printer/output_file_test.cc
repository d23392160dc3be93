/*
 * Checks on a real directory how output files are named, replaced, given their mode and reported
 * when they fail. Each test gets a scratch directory of its own from the fixture, writes there
 * through the functions under test, then looks at the names and bytes on disk. Listing the whole
 * directory also shows up stray temporary files.
 */
#include "services/printer/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutputFileTest : public testing::Test {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // The order of a directory listing is unspecified, so the names are sorted to be compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  // Set from scratch_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const fs::path dir_ = scratch_.path();
};

TEST_F(OutputFileTest, NumberedFilesNeverReplaceOneAnother) {
  const std::string path = dir_ / "cards.pdf";
  std::string written;
  for (const char* job : {"one", "two", "three"}) {
    ASSERT_OK(WriteNumberedFile(TestFiles(), path, job, &written));
  }
  EXPECT_EQ(written, dir_ / "cards-3.pdf");
  // In sorted order '-' comes before '.', which puts cards.pdf last.
  EXPECT_EQ(Names(), (std::vector<std::string>{"cards-2.pdf", "cards-3.pdf", "cards.pdf"}));
  EXPECT_EQ(Contents(dir_ / "cards.pdf"), "one");
  EXPECT_EQ(Contents(dir_ / "cards-2.pdf"), "two");

  // A name without an extension gets its number at the end.
  ASSERT_OK(WriteNumberedFile(TestFiles(), dir_ / "out", "a", &written));
  ASSERT_OK(WriteNumberedFile(TestFiles(), dir_ / "out", "b", &written));
  EXPECT_EQ(written, dir_ / "out-2");
}

TEST_F(OutputFileTest, WholeFileReplacesAndLeavesNoTemporary) {
  const std::string path = dir_ / "out.txt";
  ASSERT_OK(WriteWholeFile(TestFiles(), path, "first"));
  ASSERT_OK(WriteWholeFile(TestFiles(), path, "second"));
  EXPECT_EQ(Contents(path), "second");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

TEST_F(OutputFileTest, PrintoutsTakeTheModeOfTheUsersNewFiles) {
  // With this mask a new file asked for as 0666 comes out as 0644, whatever mask the tests were
  // started with.
  const mode_t saved = umask(022);
  std::string written;
  Status numbered = WriteNumberedFile(TestFiles(), dir_ / "cards.pdf", "x", &written);
  Status whole = WriteWholeFile(TestFiles(), dir_ / "out.txt", "x");
  // Put back before the first ASSERT, which returns from the test when it fails and would leave
  // the mask changed for later tests in the process.
  umask(saved);
  ASSERT_OK(numbered);
  ASSERT_OK(whole);
  for (const char* name : {"cards.pdf", "out.txt"}) {
    struct stat st;
    ASSERT_EQ(stat((dir_ / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << name;
  }
}

TEST_F(OutputFileTest, UnwritableDirectoryIsAnErrorNamingTheFile) {
  std::string written;
  Status status = WriteNumberedFile(TestFiles(), dir_ / "missing" / "cards.pdf", "x", &written);
  // Code 2 is DOS's file not found, and the name comes without its directory.
  EXPECT_EQ(status.Message(), "  DOS error 2 cards.pdf");
  status = WriteWholeFile(TestFiles(), dir_ / "missing" / "cards.pdf", "x");
  EXPECT_EQ(status.Message(), "  DOS error 2 cards.pdf");
}

}  // namespace
}  // namespace quillaby
