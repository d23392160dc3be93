#include "services/printer/job_spool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

// The names in `dir` that start with `prefix`.
int NamesStarting(const std::string& dir, const std::string& prefix) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

// A job's bytes wait in a temporary file beside the kept jobs, come back
// whole and in order, are kept by a link under the first free name, and
// leave nothing behind when let go.
TEST(JobSpool, TheJobWaitsOnDiskAndIsKeptOrLetGo) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  const std::string kept_path = scratch.path() + "/UNPRINTED.PRN";
  std::string job;
  for (int i = 0; i < 40000; ++i) job += "line " + std::to_string(i) + "\r\n";
  JobSpool spool(TestFiles(), kept_path);
  EXPECT_TRUE(spool.empty());
  for (size_t at = 0; at < job.size(); at += 1000) spool.Append(job.substr(at, 1000));
  EXPECT_FALSE(spool.empty());
  EXPECT_EQ(NamesStarting(scratch.path(), ".quillaby-UNPRINTED.PRN."), 1);
  uint64_t on_disk = 0;
  for (const auto& entry : fs::directory_iterator(scratch.path())) on_disk += entry.file_size();
  EXPECT_GT(on_disk, job.size() - (1 << 16));  // all but the last piece

  std::string back;
  EXPECT_OK(spool.ReadBack([&back](std::string_view piece) {
    back.append(piece);
    return Status();
  }));
  EXPECT_EQ(back, job);

  WriteFileBytes(kept_path, "an earlier job");
  std::string kept;
  ASSERT_OK(spool.Keep(&kept));
  EXPECT_EQ(kept, scratch.path() + "/UNPRINTED-2.PRN");
  EXPECT_EQ(ReadFileBytes(kept), job);
  EXPECT_EQ(ReadFileBytes(kept_path), "an earlier job");

  spool.Clear();
  EXPECT_TRUE(spool.empty());
  EXPECT_EQ(NamesStarting(scratch.path(), ".quillaby-"), 0);
  EXPECT_EQ(ReadFileBytes(kept), job);  // the kept job stays
}

// Where no file can be made, the job is held in memory and still comes back.
TEST(JobSpool, WithoutAFileTheJobIsHeldInMemory) {
  JobSpool spool(TestFiles(), "/nonexistent/dir/UNPRINTED.PRN");
  spool.Append("first ");
  spool.Append("second");
  std::string back;
  EXPECT_OK(spool.ReadBack([&back](std::string_view piece) {
    back.append(piece);
    return Status();
  }));
  EXPECT_EQ(back, "first second");
  // A failing reader stops the reading and its failure comes back.
  EXPECT_EQ(spool.ReadBack([](std::string_view) { return Status::Dos(kDosWriteFault, "PDF"); })
                .dos_code(),
            kDosWriteFault);
  std::string kept;
  EXPECT_FALSE(spool.Keep(&kept).ok());
}

}  // namespace
}  // namespace quillaby
