// What the poppler tools read from a PDF, for tests of printed output:
// the text layer on a fixed character grid, the page count and size, and
// the fonts with their embedding. Each runs the tool on the file; a tool
// that fails gives an empty result.
#ifndef QUILLABY_TESTS_LIB_PDF_TOOLS_H_
#define QUILLABY_TESTS_LIB_PDF_TOOLS_H_

#include <string>
#include <vector>

namespace quillaby {

// The standard output of a shell command, and whether it exited 0.
bool RunForOutput(const std::string& command, std::string* output);

// `pdftotext -fixed <pitch>` of every page: each page's lines with trailing
// blanks removed; the form feed poppler puts after each page starts a new one.
std::vector<std::vector<std::string>> PdfPagesText(const std::string& pdf, double pitch);

// The top of each text line on each page (`pdftotext -bbox`: the distinct
// tops of its words, in points from the page top, in order down the page).
std::vector<std::vector<double>> PdfLineTops(const std::string& pdf);

struct PdfInfo {
  int pages = 0;
  std::vector<std::string> page_sizes;  // each page's, as "612 x 792 pts"
};
PdfInfo ReadPdfInfo(const std::string& pdf);

// The lines pdffonts prints for the fonts, past its two heading lines.
std::vector<std::string> PdfFonts(const std::string& pdf);

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_PDF_TOOLS_H_
