/*
 * Drives the form encoder and decoder against each other and against bytes altered by hand. Most
 * tests start from SampleForm, pass it through Encoded to get a valid file image, then check what
 * DecodeFrm makes of that image, whole or changed with Put16. The last test sends the same form
 * through a file on disk.
 */
#include "services/tables/frm_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

FrmForm SampleForm() {
  // The page size and margins set here differ from the FrmForm defaults (96 for 80, 60 for 58, 0
  // for 8, 2 for 0), so a decoder that left one of them untouched would fail the round trip.
  FrmForm form;
  form.page_heading = "RECIPE INDEX;by category";
  form.page_width = 96;
  form.lines_per_page = 60;
  form.left_margin = 0;
  form.right_margin = 2;
  form.double_space = true;
  form.flags = kFrmEjectAfter;
  form.columns = {{4, false, 0, "NUMBER", "No."}, {30, true, 2, "CAT", "Main;Category"}};
  return form;
}

std::string Encoded(const FrmForm& form) {
  std::string bytes;
  EXPECT_OK(EncodeFrm(form, &bytes));
  return bytes;
}

// Stores the low byte first. Expression i has its length at 4 + 2 * i and its offset at 114 + 2 *
// i; with 55 expressions the offsets end at 224, and the 1440-byte pool then ends at 1664, where
// the columns begin.
void Put16(std::string* bytes, size_t at, int value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

TEST(FrmFile, RoundTripKeepsEveryPart) {
  const FrmForm form = SampleForm();
  const std::string bytes = Encoded(form);
  // Must stop the test on a short result, because substr throws when it starts past the end.
  ASSERT_EQ(bytes.size(), kFrmFileSize);
  // The explicit length keeps the zero byte, which would otherwise end the literal after one byte.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(bytes.substr(1988, 2), std::string("\x02\x00", 2));

  FrmForm read;
  ASSERT_OK(DecodeFrm(bytes, "X.FRM", &read));
  EXPECT_EQ(read.page_heading, form.page_heading);
  EXPECT_EQ(read.group, "");
  EXPECT_EQ(read.page_width, 96);
  EXPECT_EQ(read.lines_per_page, 60);
  EXPECT_EQ(read.left_margin, 0);
  EXPECT_EQ(read.right_margin, 2);
  EXPECT_TRUE(read.double_space);
  EXPECT_FALSE(read.summary);
  EXPECT_EQ(read.flags, kFrmEjectAfter);
  ASSERT_EQ(read.columns.size(), 2u);
  EXPECT_EQ(read.columns[1].width, 30);
  EXPECT_TRUE(read.columns[1].total);
  EXPECT_EQ(read.columns[1].decimals, 2);
  EXPECT_EQ(read.columns[1].contents, "CAT");
  EXPECT_EQ(read.columns[1].heading, "Main;Category");
  EXPECT_EQ(read.columns[0].contents, "NUMBER");
}

// Forms written by other tools: lengths with or without the closing NUL,
// "none" written as an index past the table, padding after the layout.
TEST(FrmFile, ReaderAcceptsTheVariantsOfOtherWriters) {
  std::string bytes = Encoded(SampleForm());
  // Expression 1 (the page heading) with its length not counting the NUL.
  const int length = static_cast<uint8_t>(bytes[4 + 2]);
  // The heading has 24 characters, so the stored length drops from 25 to 24.
  Put16(&bytes, 4 + 2, length - 1);
  Put16(&bytes, 1964 + 2, 0xFFFF);  // group expression: none
  bytes += std::string(10, 'x');
  FrmForm read;
  ASSERT_OK(DecodeFrm(bytes, "X.FRM", &read));
  EXPECT_EQ(read.page_heading, "RECIPE INDEX;by category");
  EXPECT_EQ(read.group, "");
}

TEST(FrmFile, DamagedFormsAreReportedNeverReadPastTheirBuffer) {
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;
  };
  // The limits are missed by one where possible: 1989 bytes of 1990, 1441 pool bytes of 1440, 26
  // columns of 25.
  const Case cases[] = {
      {"empty file", [](std::string* b) { b->clear(); }},
      {"cut short", [](std::string* b) { b->resize(1989); }},
      {"wrong signature", [](std::string* b) { Put16(b, 0, 3); }},
      {"pool in use larger than the pool", [](std::string* b) { Put16(b, 2, 1441); }},
      {"26 columns", [](std::string* b) { Put16(b, 1964 + 18, 26); }},
      {"offset past the pool in use", [](std::string* b) { Put16(b, 114 + 2, 1400); }},
      {"length past the pool in use", [](std::string* b) { Put16(b, 4 + 2, 1000); }},
      {"column heading offset past the pool",
       [](std::string* b) {
         const int heading = static_cast<uint8_t>((*b)[1664 + 10]);
         Put16(b, 114 + 2 * heading, 0xFFFF);
       }},
  };
  for (const Case& c : cases) {
    // A fresh image for each case keeps one case's damage out of the next.
    std::string bytes = Encoded(SampleForm());
    c.damage(&bytes);
    FrmForm read;
    const Status status = DecodeFrm(bytes, "RECIPE.FRM", &read);
    EXPECT_EQ(status.Message(), "  DOS error 13 RECIPE.FRM") << c.what;
  }
}

TEST(FrmFile, WriterRefusesWhatTheLayoutCannotHold) {
  FrmForm form;
  form.columns.resize(26);
  std::string bytes;
  EXPECT_FALSE(EncodeFrm(form, &bytes).ok());

  FrmForm big;
  // The closing NUL takes a pool byte too: 1440 characters need 1441, while 1439 fill the pool
  // exactly.
  big.page_heading = std::string(1440, 'x');  // no room for its NUL
  EXPECT_FALSE(EncodeFrm(big, &bytes).ok());
  big.page_heading = std::string(1439, 'x');
  EXPECT_OK(EncodeFrm(big, &bytes));
}

TEST(FrmFile, FilesOnDisk) {
  ScratchDirectory dir(ScratchDirectory::Mode::kStayPut);
  const std::string path = dir.Path("RECIPE.FRM");
  FrmForm read;
  EXPECT_EQ(ReadFrmFile(TestFiles(), path, "RECIPE.FRM", &read).Message(),
            "  DOS error 2 RECIPE.FRM");
  ASSERT_OK(WriteFrmFile(TestFiles(), path, SampleForm()));
  ASSERT_OK(ReadFrmFile(TestFiles(), path, "RECIPE.FRM", &read));
  EXPECT_EQ(read.columns.size(), 2u);
}

}  // namespace
}  // namespace quillaby
