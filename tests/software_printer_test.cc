// The software printer on the program's own printouts: for each of the four
// printer families, the card printout of one and of four recipes (one of
// them full-width, one blank), the 12-CPI printout and the index listing,
// captured from the printing procedures and rendered by `quillaby render`.
// The PDF's text layer, read on the printout's character grid, must give the
// printed lines back; pages, sizes and the embedded font are checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/config/printer_codes.h"
#include "app/printing/print_menu.h"
#include "platform/keys.h"
#include "services/base/cp437.h"
#include "tests/lib/config_store.h"
#include "tests/lib/pdf_tools.h"
#include "tests/lib/recipe_printouts.h"
#include "tests/lib/scenario.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

enum class Printout { kCard, kTwelveCpi, kIndex };

// Every field at its full width, with code page 437 letters in it.
PrintedRecipe FullWidth(int number) {
  auto fill = [](const std::string& text, size_t width) {
    std::string out;
    while (out.size() < width) out += text;
    return Fit(out, width);
  };
  PrintedRecipe r;
  r.number = number;
  r.code = "DESS";
  r.cat = fill(
      "Cr\x8Ame br\x96l\x82"
      "e ",
      50);
  r.sub_cat = fill("Sub-category ", 50);
  r.name = fill("Name of the dish ", 50);
  r.by = fill("Author ", 40);
  for (int i = 0; i < 16; ++i)
    r.ingredients[i] = fill(std::to_string(i + 1) + " cups ", i < 8 ? 39 : 34);
  r.lines[0] = fill("Method, first line. ", 71);
  for (int i = 1; i < 8; ++i) r.lines[i] = fill("Method line " + std::to_string(i + 1) + ". ", 79);
  return r;
}

std::vector<PrintedRecipe> FourRecipes() {
  return {Sample(10, "MEAT DISHES"), FullWidth(11), PrintedRecipe(), Sample(12, "SOUPS")};
}

// The printer stream of `printout` with the set of printer-list answer `answer`.
std::string Capture(Scenario& s, const std::vector<PrintedRecipe>& recipes, int answer,
                    Printout printout) {
  s.CopyDataFiles();
  WriteRecipes(s, recipes);
  s.terminal.Type("x");
  if (printout == Printout::kIndex) {
    s.terminal.Type("3 7");  // the listing, its alignment key, then back out
  } else {
    s.terminal.Type(printout == Printout::kCard ? "1" : "2");
    s.terminal.Press(key::kPgDn);  // every recipe
    s.terminal.Type(" ");          // "Align Paper in printer to the top"
  }
  EXPECT_EQ(s.Run([&](Runtime& rt) {
    FillPrinterCodes(rt, PrinterCodeSetFor(answer));
    Printer(rt);
  }),
            -1);
  return s.printer.bytes();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TrimmedUtf8(const std::string& cp437_line) {
  std::string line = cp437::ToUtf8(cp437_line);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The lines of the printout's sheets as printed from the second line of each
// sheet on (the first is the line feed that starts the first line), `inset`
// blanks before each (the paper's 0.25 in margin on the character grid),
// trailing blanks gone.
std::vector<std::vector<std::string>> ExpectedSheets(const std::vector<PrintedRecipe>& recipes,
                                                     Printout printout, bool one_per_sheet,
                                                     size_t inset) {
  std::vector<std::vector<std::string>> sheets;
  auto add = [&](const std::string& line) {
    const std::string printed = TrimmedUtf8(line);
    sheets.back().push_back(printed.empty() ? printed : std::string(inset, ' ') + printed);
  };
  if (printout == Printout::kIndex) {
    std::vector<PrintedRecipe> by_category = recipes;
    std::stable_sort(by_category.begin(), by_category.end(),
                     [](const PrintedRecipe& a, const PrintedRecipe& b) { return a.cat < b.cat; });
    sheets.emplace_back();
    for (const std::string& line :
         {std::string("Page No.    1"), std::string("06/14/88"), std::string(""),
          std::string(42, ' ') + "RECIPE INDEX", std::string(""),
          Fit(" No.", 4) + " Code " + Fit("Main Category", 30) + " " + Fit("Recipe Name", 40),
          std::string("")}) {
      add(line);
    }
    for (const PrintedRecipe& r : by_category) add(IndexLine(r));
    return sheets;
  }
  std::vector<PrintedRecipe> by_number = recipes;
  std::stable_sort(
      by_number.begin(), by_number.end(),
      [](const PrintedRecipe& a, const PrintedRecipe& b) { return a.number < b.number; });
  const bool card = printout == Printout::kCard;
  for (size_t i = 0; i < by_number.size(); ++i) {
    if (one_per_sheet || i % 3 == 0) {
      sheets.emplace_back();
    } else {
      sheets.back().push_back("");  // the empty line between two blocks
    }
    const std::vector<std::string> block =
        card ? CardLines(by_number[i]) : TwelveCpiLines(by_number[i]);
    for (const std::string& line : block) add(std::string(card ? 10 : 7, ' ') + line);
  }
  return sheets;
}

// The lines with something on them: a text layer has no empty lines to
// compare (poppler's fixed layout shortens runs of them).
std::vector<std::vector<std::string>> PrintedLines(std::vector<std::vector<std::string>> sheets) {
  for (auto& sheet : sheets) std::erase(sheet, "");
  return sheets;
}

// Where the lines with something on them stand: line numbers times the line
// pitch below the first of them on the same sheet.
std::vector<std::vector<double>> LineOffsets(const std::vector<std::vector<std::string>>& sheets,
                                             double line_pitch) {
  std::vector<std::vector<double>> offsets;
  for (const auto& sheet : sheets) {
    offsets.emplace_back();
    int first = -1;
    for (int i = 0; i < static_cast<int>(sheet.size()); ++i) {
      if (sheet[i].empty()) continue;
      if (first < 0) first = i;
      offsets.back().push_back((i - first) * line_pitch);
    }
  }
  return offsets;
}

std::vector<std::vector<double>> RelativeTops(std::vector<std::vector<double>> pages) {
  for (auto& tops : pages) {
    const double first = tops.empty() ? 0 : tops[0];
    for (double& top : tops) top = std::round((top - first) * 100) / 100;
  }
  return pages;
}

// The characters of a UTF-8 line.
size_t Characters(const std::string& utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The scale the sheets are drawn at on a paper `width` points wide: the
// widest line (each `inset` blanks in) must fit inside the 0.25 in margins.
double ExpectedScale(const std::vector<std::vector<std::string>>& sheets, size_t inset,
                     double pitch, double width) {
  size_t widest = 0;
  for (const auto& sheet : sheets) {
    for (const std::string& line : sheet) {
      if (!line.empty()) widest = std::max(widest, Characters(line) - inset);
    }
  }
  return std::min(1.0, (width - 36) / (static_cast<double>(widest) * pitch));
}

// Each sheet's line tops against the offsets expected, to within rounding.
void ExpectTops(const std::vector<std::vector<double>>& tops,
                const std::vector<std::vector<double>>& offsets, double scale,
                const std::string& what) {
  ASSERT_EQ(tops.size(), offsets.size()) << what;
  for (size_t i = 0; i < tops.size(); ++i) {
    ASSERT_EQ(tops[i].size(), offsets[i].size()) << what << " sheet " << i;
    for (size_t j = 0; j < tops[i].size(); ++j) {
      EXPECT_NEAR(tops[i][j], offsets[i][j] * scale, 0.02) << what << " sheet " << i;
    }
  }
}

// Every printout on Letter at its own size, and on the 6 x 4 in card as
// large as fits: the 12-CPI printout and the index are drawn smaller there,
// by the least that brings their widest line inside the margins.
TEST(SoftwarePrinter, EveryPrintoutOfEveryFamilyReadsBack) {
  struct Paper {
    const char* name;
    const char* size;
  };
  const Paper letter{"letter", "612 x 792 pts"};
  const Paper card{"card", "432 x 288 pts"};
  struct Case {
    const char* what;
    Printout printout;
    std::vector<PrintedRecipe> recipes;
  };
  const std::vector<Case> cases = {
      {"one card", Printout::kCard, {FullWidth(7)}},
      {"four cards", Printout::kCard, FourRecipes()},
      {"12 CPI", Printout::kTwelveCpi, FourRecipes()},
      {"index", Printout::kIndex, FourRecipes()},
  };
  for (int answer = 1; answer <= 4; ++answer) {
    const std::string printer(PrinterCodeSetFor(answer).printer);
    for (const Case& c : cases) {
      const std::string what = printer + " " + c.what;
      Scenario s;
      WriteFile(s.Path("job.prn"), Capture(s, c.recipes, answer, c.printout));
      // Condensed is 17.14 CPI on every family when it comes from 10 CPI.
      const double pitch = c.printout == Printout::kCard ? 4.2 : 6;
      for (const Paper& paper : {letter, card}) {
        const std::string on = what + " on " + paper.name;
        const std::string out = s.Path(std::string("job-") + paper.name + ".pdf");
        testing::internal::CaptureStderr();
        ASSERT_EQ(RunCommand(TestFiles(), "render",
                             {"--printer", printer, "--paper", paper.name, s.Path("job.prn"), out}),
                  0)
            << on;
        const std::string note = testing::internal::GetCapturedStderr();
        const bool one_per_sheet = std::string(paper.name) == "card";
        const double scale = ExpectedScale(ExpectedSheets(c.recipes, c.printout, one_per_sheet, 0),
                                           0, pitch, std::string(paper.name) == "card" ? 432 : 612);
        // Only the 80-column printouts on the card are too wide.
        EXPECT_EQ(scale < 1, one_per_sheet && c.printout != Printout::kCard) << on;
        EXPECT_EQ(scale < 1, note.find("scaled down to fit the card paper") != std::string::npos)
            << on << ": " << note;
        const size_t inset = static_cast<size_t>(std::lround(18 / (pitch * scale)));
        const auto sheets = ExpectedSheets(c.recipes, c.printout, one_per_sheet, inset);
        const auto expected = PrintedLines(sheets);
        EXPECT_EQ(PrintedLines(PdfPagesText(out, pitch * scale)), expected) << on;
        const double line_pitch = c.printout == Printout::kIndex ? 12 : 9;
        ExpectTops(RelativeTops(PdfLineTops(out)), LineOffsets(sheets, line_pitch), scale, on);
        const PdfInfo info = ReadPdfInfo(out);
        EXPECT_EQ(info.pages, static_cast<int>(expected.size())) << on;
        EXPECT_EQ(info.page_sizes, std::vector<std::string>(expected.size(), paper.size)) << on;
        const std::vector<std::string> fonts = PdfFonts(out);
        ASSERT_FALSE(fonts.empty()) << what;
        for (const std::string& font : fonts) {
          EXPECT_NE(font.find("+DejaVuSansMono "), std::string::npos) << font;
          EXPECT_NE(font.find(" yes yes yes "), std::string::npos) << font;
        }
      }
    }
  }
}

// The text form: the same lines without the paper's inset, LF line ends, a
// form feed after each sheet; the code set comes from ./CONFIG.MEM, whatever
// the letter case of its name.
TEST(RenderCommand, TextFromTheWorkingDirectorysCodeSet) {
  Scenario s;
  const std::vector<PrintedRecipe> recipes = FourRecipes();
  WriteFile(s.Path("LPT1.PRN"), Capture(s, recipes, 2, Printout::kTwelveCpi));
  WriteConfigStore(s);                                                  // the TOSHIBA codes
  std::filesystem::rename(s.Path("CONFIG.MEM"), s.Path("config.mem"));  // as copied from a DOS disk
  ASSERT_EQ(RunCommand(TestFiles(), "render", {"LPT1.PRN", "cards.txt"}), 0);
  std::string expected;
  for (const auto& sheet : ExpectedSheets(recipes, Printout::kTwelveCpi, false, 0)) {
    expected += "\n";  // the line feed that starts the first block
    for (const std::string& line : sheet) expected += line + "\n";
    expected += "\f";
  }
  EXPECT_EQ(ReadFile(s.Path("cards.txt")), expected);
}

TEST(RenderCommand, UsageAndFailures) {
  Scenario s;
  WriteFile(s.Path("in.prn"),
            "\x1B"
            "@hello\x1B"
            "Z\x07\r\n");
  WriteFile(s.Path("CONFIG.MEM"), "not a store");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;  // the start of standard error
  };
  const Case cases[] = {
      {{"in.prn"}, 2, "quillaby render: missing OUT (see quillaby render --help)\n"},
      {{"--printer", "LASER", "in.prn", "o.pdf"}, 2, "quillaby render: unknown printer 'LASER'"},
      {{"--paper", "legal", "in.prn", "o.pdf"}, 2, "quillaby render: unknown paper 'legal'"},
      {{"--format", "ps", "in.prn", "o.pdf"},
       2,
       "quillaby render: option '--format' wants pdf or text, not 'ps'"},
      {{"--printer", "NECP3", "--config", "X.MEM", "in.prn", "o.pdf"},
       2,
       "quillaby render: --printer and --config exclude each other"},
      {{"--paper"}, 2, "quillaby render: option '--paper' needs a value"},
      {{"-x", "in.prn", "o.pdf"}, 2, "quillaby render: unknown option '-x'"},
      {{"--printer", "EPSONFX", "missing.prn", "o.pdf"},
       1,
       "quillaby render: cannot read missing.prn: No such file or directory\n"},
      {{"in.prn", "o.pdf"},
       1,
       "quillaby render: cannot read the printer codes from CONFIG.MEM: CONFIG.MEM: damaged, or "
       "not "
       "a file of this program\n"},
      {{"--config", "NONE.MEM", "in.prn", "o.pdf"},
       1,
       "quillaby render: cannot read the printer codes from NONE.MEM: NONE.MEM: no such file\n"},
      {{"--printer", "EPSONFX", "in.prn", "no/such/dir/o.pdf"},
       1,
       "quillaby render: cannot write no/such/dir/o.pdf: No such file or directory\n"},
      {{"--printer", "EPSONFX", "--unknown", "--format", "text", "in.prn", "o.pdf"},
       0,
       "offset 7: unknown 1B 5A\noffset 9: unknown 07\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const int status = RunCommand(TestFiles(), "render", c.args);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.args.back();
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.args.back();
  }
  EXPECT_EQ(ReadFile(s.Path("o.pdf")), "hello\n\f");  // --format text wins over the name
}

}  // namespace
}  // namespace quillaby
