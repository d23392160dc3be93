// The printer ports QUILLABY_PRINTER chooses, run as the program runs them:
// in the recipe directory, with its CONFIG.MEM.
#include "services/printer/printer_choice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/lib/config_store.h"
#include "tests/lib/pdf_tools.h"
#include "tests/lib/scenario.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The destinations as QUILLABY_PRINTER names them, each with two jobs.
TEST(PrinterChoice, DestinationsAndTheirJobs) {
  Scenario s;
  WriteConfigStore(s);  // TOSHIBA
  const std::string job =
      "\x1B\x1A"
      "I\r\nA card\x0C";
  auto print_twice = [&](const std::string& destination) {
    std::unique_ptr<PrinterPort> port = OpenPrinterPort(TestFiles(), destination);
    EXPECT_EQ(port->Status(), kPrinterReady) << destination;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(port->Write(job), 0) << destination;
      EXPECT_EQ(port->EndJob(), 0) << destination;
    }
  };
  print_twice("cards.pdf");
  for (const char* name : {"cards.pdf", "cards-2.pdf"}) {
    EXPECT_EQ(ReadPdfInfo(s.Path(name)).pages, 1) << name;
    EXPECT_EQ(PdfPagesText(s.Path(name), 7.2),
              (std::vector<std::vector<std::string>>{{"   A card"}}))
        << name;
  }
  EXPECT_FALSE(std::filesystem::exists(s.Path("cards-3.pdf")));

  print_twice("cards.txt");
  EXPECT_EQ(Slurp(s.Path("cards.txt")), "\nA card\n\f\nA card\n\f");

  print_twice("pdf|cat >> piped.pdf");  // both documents, one after the other
  EXPECT_EQ(ReadPdfInfo(s.Path("piped.pdf")).pages, 1);
  const std::string piped = Slurp(s.Path("piped.pdf"));
  EXPECT_EQ(piped.rfind("%PDF-", 0), 0u);
  EXPECT_NE(piped.find("%PDF-", 1), std::string::npos);

  print_twice("raw.prn");  // the raw stream, as before
  EXPECT_EQ(Slurp(s.Path("raw.prn")), job + job);

  // A PDF into a directory that is not there: not ready, and the job fails
  // (were it printed all the same).
  std::unique_ptr<PrinterPort> nowhere = OpenPrinterPort(TestFiles(), "missing/cards.pdf");
  EXPECT_NE(nowhere->Status(), kPrinterReady);
  EXPECT_EQ(nowhere->Write(job), 0);
  EXPECT_EQ(nowhere->EndJob(), ENOENT);
  EXPECT_EQ(Slurp(s.Path(kPrinterLog)),
            "print job not delivered: No such file or directory; its bytes are kept in "
            "UNPRINTED.PRN\n");
  EXPECT_EQ(Slurp(s.Path(kUnprintedJob)), job);  // kept in the recipe directory
}

}  // namespace
}  // namespace quillaby
