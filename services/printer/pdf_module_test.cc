/*
 * Runs LoadPdfModule against real files: directories prepared in a scratch directory, and modules
 * whose paths come in as build macros. One test goes through the refusals and compares the whole
 * message each time, so the wording and the order of the checks in the loader are both pinned. The
 * other loads the two modules of this build and looks at the function each one offers.
 */
#include "services/printer/pdf_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

// The end of the dynamic loader's own message, which begins with the path it was given; the
// expected texts therefore depend on the C library's wording.
const std::string kNoFile = ": cannot open shared object file: No such file or directory";

// Every way a directory can fail to give a module names the module's path
// and what is wrong with it; the loader goes on to the next directory.
TEST(PdfModuleTest, RefusesWhatIsNotAModuleOfThisBuild) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  const std::string empty = scratch.Path("empty");
  const std::string text = scratch.Path("text");
  fs::create_directories(empty);
  fs::create_directories(text);
  // Each line is 20 bytes, so the loop stops after 13 lines, at 260 bytes. A file too short to
  // hold the header would be refused with a different message.
  std::string lines;
  while (lines.size() < 256) lines += "not a shared object\n";  // longer than an ELF header
  WriteFileBytes(text + "/" + kPdfModuleFile, lines);
  // Only the directory is kept, because LoadPdfModule adds the file name itself.
  const std::string stale = fs::path(QUILLABY_STALE_PDF_MODULE).parent_path().string();
  // The typesetting module under the drawing module's name.
  const std::string other = scratch.Path("other");
  fs::create_directories(other);
  // This copy has the right marker and entry point, so it passes every check up to the last and is
  // refused only because its open_pdf is null.
  fs::copy_file(QUILLABY_TYPESET_MODULE, other + "/" + kPdfModuleFile);
  struct Case {
    const char* what;
    std::vector<std::string> directories;
    std::string detail;
  };
  const Case cases[] = {
      {"no directory to look in",
       {},
       "PDF module nowhere to look: the program's own path is unknown"},
      {"no module there", {empty}, "PDF module " + empty + "/quillaby-pdf.so" + kNoFile},
      {"a file that is not a shared object",
       {text},
       "PDF module " + text + "/quillaby-pdf.so: invalid ELF header"},
      {"a module of another build",
       {stale},
       "PDF module " + stale + "/quillaby-pdf.so: built for quillaby 0.99 0123456789abcdef, not " +
           PdfModuleMarker()},
      {"the other module", {other}, "PDF module " + other + "/quillaby-pdf.so: draws no sheets"},
      {"each directory's problem, in order",
       {empty, stale},
       "PDF module " + empty + "/quillaby-pdf.so" + kNoFile + "; " + stale +
           "/quillaby-pdf.so: built for quillaby 0.99 0123456789abcdef, not " + PdfModuleMarker()},
  };
  for (const Case& c : cases) {
    const PdfModule* module = nullptr;
    const Status s = LoadPdfModule(c.directories, PdfModuleKind::kDrawing, &module);
    EXPECT_EQ(s.Message(), "  DOS error 2 " + c.detail) << c.what;
    // A failed load leaves the caller's pointer as it was, here null.
    EXPECT_EQ(module, nullptr) << c.what;
  }
}

// Past a directory without one, each module built beside the tests is found,
// with its own function.
TEST(PdfModuleTest, LoadsTheModulesOfThisBuild) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  const std::string built = fs::path(QUILLABY_PDF_MODULE).parent_path().string();
  const PdfModule* drawing = nullptr;
  // The scratch directory is empty, so the first attempt fails and the second directory must still
  // be tried; the first one's problem does not spoil the success.
  ASSERT_OK(LoadPdfModule({scratch.path(), built}, PdfModuleKind::kDrawing, &drawing));
  ASSERT_NE(drawing, nullptr);
  EXPECT_STREQ(drawing->marker, PdfModuleMarker());
  EXPECT_NE(drawing->open_pdf, nullptr);
  const PdfModule* typesetting = nullptr;
  ASSERT_OK(LoadPdfModule({scratch.path(), built}, PdfModuleKind::kTypesetting, &typesetting));
  ASSERT_NE(typesetting, nullptr);
  EXPECT_STREQ(typesetting->marker, PdfModuleMarker());
  EXPECT_NE(typesetting->typeset_pdf, nullptr);
  // The kind picks the file name: this directory holds a stale quillaby-pdf.so but no
  // quillaby-typeset.so, so the failure is a missing file and not a marker that differs.
  const Status other = LoadPdfModule({fs::path(QUILLABY_STALE_PDF_MODULE).parent_path().string()},
                                     PdfModuleKind::kTypesetting, &typesetting);
  EXPECT_EQ(other.Message(), "  DOS error 2 PDF module " +
                                 fs::path(QUILLABY_STALE_PDF_MODULE).parent_path().string() +
                                 "/quillaby-typeset.so" + kNoFile);
}

}  // namespace
}  // namespace quillaby
