#include "services/printer/numbered_file_output.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_system_fake.h"
#include "platform/printer_port.h"
#include "platform/temporary_name.h"

namespace quillaby {
namespace {

// The bytes of every temporary file on `fs`, one after another.
std::string TemporaryBytes(const FakeFileSystem& fs) {
  std::string bytes;
  for (const auto& [name, held] : fs.Files()) {
    if (IsTemporaryName(name)) bytes += held;
  }
  return bytes;
}

// A job goes to disk as it is written, not held until it ends; each one
// delivered takes the first free name, and one dropped leaves nothing.
TEST(NumberedFileOutputTest, JobsStreamToDiskAndTakeTheFirstFreeName) {
  FakeFileSystem fs;
  fs.SetFile("cards.pdf", "an earlier printout");
  PrintoutRecord record;
  NumberedFileOutput output(fs, "cards.pdf", &record);
  EXPECT_EQ(output.Status(), kPrinterReady);

  const std::string page(100 * 1024, 'p');
  std::unique_ptr<RenderedJob> job;
  ASSERT_EQ(output.StartJob(&job), 0);
  ASSERT_EQ(job->Write(page), 0);
  ASSERT_EQ(job->Write("end"), 0);
  EXPECT_EQ(TemporaryBytes(fs), page);  // on disk before the job ends
  ASSERT_EQ(job->Deliver(), 0);
  job.reset();

  {
    std::unique_ptr<RenderedJob> dropped;
    ASSERT_EQ(output.StartJob(&dropped), 0);
    ASSERT_EQ(dropped->Write(page), 0);
  }
  ASSERT_EQ(output.StartJob(&job), 0);
  ASSERT_EQ(job->Write("second"), 0);
  ASSERT_EQ(job->Deliver(), 0);
  job.reset();

  const std::map<std::string, std::string> files = {{"cards.pdf", "an earlier printout"},
                                                    {"cards-2.pdf", page + "end"},
                                                    {"cards-3.pdf", "second"}};
  EXPECT_EQ(fs.Files(), files);
  EXPECT_EQ(record.printed, (std::vector<std::string>{"cards-2.pdf", "cards-3.pdf"}));

  NumberedFileOutput nowhere(fs, "missing/cards.pdf");
  EXPECT_EQ(nowhere.Status(), kNumberedFileNotReady);
  EXPECT_EQ(nowhere.StartJob(&job), ENOENT);
}

}  // namespace
}  // namespace quillaby
