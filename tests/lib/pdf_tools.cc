/*
 * Runs the poppler command-line tools through the shell and parses the text they print.
 * RunForOutput does the running for the four readers, which split its output into lines and pick
 * out what they need by fixed marks such as form feeds, yMin attributes or key names. They keep no
 * state between calls, so each call starts the tool again.
 */
#include "tests/lib/pdf_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace quillaby {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string TrimmedRight(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

bool RunForOutput(const std::string& command, std::string* output) {
  output->clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  // On a non-zero exit, output still holds what was read until then, so callers must go by the
  // return value.
  return pclose(pipe) == 0;
}

std::vector<std::vector<std::string>> PdfPagesText(const std::string& pdf, double pitch) {
  std::string text;
  if (!RunForOutput("pdftotext -fixed " + std::to_string(pitch) + " '" + pdf + "' -", &text)) {
    return {};
  }
  // Starts with one open page, and each form feed opens another. "a\n\fb\n\f" gives the pages {a},
  // {b} and {""}, and the last is dropped below.
  std::vector<std::vector<std::string>> pages(1);
  for (std::string line : Lines(text)) {
    while (!line.empty() && line[0] == '\f') {
      pages.emplace_back();
      line.erase(0, 1);
    }
    pages.back().push_back(TrimmedRight(line));
  }
  if (pages.back().empty() || (pages.back().size() == 1 && pages.back()[0].empty())) {
    pages.pop_back();  // after the last page's form feed
  }
  return pages;
}

std::vector<std::vector<double>> PdfLineTops(const std::string& pdf) {
  std::string text;
  if (!RunForOutput("pdftotext -bbox '" + pdf + "' -", &text)) return {};
  std::vector<std::vector<double>> pages;
  for (const std::string& line : Lines(text)) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    const size_t at = line.find("yMin=\"");
    if (at == std::string::npos || pages.empty()) continue;
    // The 6 skips yMin=" and stod stops at the closing quote.
    const double top = std::stod(line.substr(at + 6));
    std::vector<double>& tops = pages.back();
    // Words of one line repeat its top, so tops less than 0.01 point apart count as one.
    if (std::none_of(tops.begin(), tops.end(),
                     [&](double t) { return std::fabs(t - top) < 0.01; })) {
      tops.push_back(top);
    }
  }
  for (auto& tops : pages) std::sort(tops.begin(), tops.end());
  return pages;
}

PdfInfo ReadPdfInfo(const std::string& pdf) {
  PdfInfo info;
  std::string text;
  if (!RunForOutput("pdfinfo -l 1000 '" + pdf + "'", &text)) return info;
  for (const std::string& line : Lines(text)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    const std::string value = line.substr(line.find_first_not_of(' ', colon + 1));
    if (key == "Pages") info.pages = std::stoi(value);
    // Matches "Page    1 size" but not the nine-letter "Page size". The value "612 x 792 pts
    // (letter)" is cut after "pts".
    if (key.rfind("Page ", 0) == 0 && key.size() > 9 && key.substr(key.size() - 4) == "size") {
      info.page_sizes.push_back(value.substr(0, value.find(" pts") + 4));
    }
  }
  return info;
}

std::vector<std::string> PdfFonts(const std::string& pdf) {
  std::string text;
  if (!RunForOutput("pdffonts '" + pdf + "'", &text)) return {};
  std::vector<std::string> lines = Lines(text);
  if (lines.size() < 2) return {};
  return std::vector<std::string>(lines.begin() + 2, lines.end());
}

}  // namespace quillaby
