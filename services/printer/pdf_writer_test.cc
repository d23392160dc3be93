#include "services/printer/pdf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/base/cp437.h"
#include "services/printer/output_file.h"
#include "services/printer/stream_interpreter.h"
#include "tests/lib/pdf_tools.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

class PdfWriterTest : public testing::Test {
 protected:
  // The PDF of `stream` (EPSON codes) on `paper`, written to a file.
  std::string Render(const std::string& stream, const std::string& paper_name) {
    const Paper paper = *PaperNamed(paper_name);
    PrintedJob job =
        InterpretStream(stream, CodeSet::Of(*PrinterCodeSetNamed("EPSONFX")), paper.form_length);
    std::string pdf;
    EXPECT_OK(WritePdf(job, paper, &pdf));
    const std::string path = dir_ + "/out.pdf";
    EXPECT_OK(WriteWholeFile(TestFiles(), path, pdf));
    return path;
  }

  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  const std::string dir_ = scratch_.path();
};

// Every character on its cell: the text layer read on the pitch's grid gives
// the printed lines back, after the 0.25 in margin's 18 / pitch blanks
// (rounded: poppler places a character by its middle).
TEST_F(PdfWriterTest, TextLayerGivesThePrintedLinesAtEveryPitch) {
  struct Case {
    const char* what;
    std::string setup;
    double pitch;
  };
  const Case cases[] = {
      {"10 CPI", "", 7.2},
      {"12 CPI at 8 LPI",
       "\x1B"
       "M\x1B"
       "0",
       6},
      {"condensed 10 CPI", "\x0F", 4.2},
      {"letter quality, each character once", std::string("\x1B") + "G", 7.2},
      {"condensed 12 CPI",
       "\x1B"
       "M\x0F",
       3.6},
  };
  const std::string lines[] = {"\xC9\xCD\xCD\xBB  caf\x82 ", "\xBA  \xBA  x  y",
                               "\xC8\xCD\xCD\xBC|", "ab cd  ef"};
  for (const Case& c : cases) {
    std::string stream = c.setup;
    for (const std::string& line : lines) stream += "\r\n" + line;
    const auto pages = PdfPagesText(Render(stream, "letter"), c.pitch);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    const std::string margin(static_cast<size_t>(std::lround(18 / c.pitch)), ' ');
    const std::vector<std::string> expected = {margin + "╔══╗  café", margin + "║  ║  x  y",
                                               margin + "╚══╝|", margin + "ab cd  ef"};
    EXPECT_EQ(pages[0], expected) << c.what;
  }
}

// The text layer names each glyph's character, so every printable byte of
// code page 437 reads back as itself (the no-break space, blank on paper,
// as a blank).
TEST_F(PdfWriterTest, TextLayerGivesEveryCodePageCharacterBack) {
  std::string printable;
  for (int byte = '!'; byte <= 0xFF; ++byte) {
    if (byte != 0x7F) printable += static_cast<char>(byte);
  }
  std::string stream;
  std::vector<std::string> expected;
  for (size_t at = 0; at < printable.size(); at += 16) {
    const std::string line = printable.substr(at, 16);
    stream += "\r\n" + line + "|";  // a last mark keeps a trailing blank glyph in the line
    std::string text = cp437::ToUtf8(line);
    if (const size_t nbsp = text.find("\u00A0"); nbsp != std::string::npos) {
      text.replace(nbsp, 2, " ");
    }
    expected.push_back("   " + text + "|");
  }
  const auto pages = PdfPagesText(Render(stream, "letter"), 7.2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], expected);
}

TEST_F(PdfWriterTest, PaperSizesAndTheEmbeddedFont) {
  struct Case {
    const char* paper;
    const char* size;
  };
  const Case cases[] = {{"letter", "612 x 792 pts"},
                        {"a4", "595.276 x 841.89 pts"},
                        {"fanfold", "684 x 792 pts"},
                        {"card", "432 x 288 pts"}};
  for (const Case& c : cases) {
    const std::string pdf = Render("a\fb\fc", c.paper);
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 3) << c.paper;
    EXPECT_EQ(info.page_sizes, std::vector<std::string>(3, c.size)) << c.paper;
    const std::vector<std::string> fonts = PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty()) << c.paper;
    for (const std::string& font : fonts) {
      EXPECT_NE(font.find("+DejaVuSansMono "), std::string::npos) << font;  // a subset
      EXPECT_NE(font.find(" yes yes yes "), std::string::npos)
          << font;  // embedded, subset, Unicode
    }
  }
}

}  // namespace
}  // namespace quillaby
