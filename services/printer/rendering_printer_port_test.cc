#include "services/printer/rendering_printer_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/printer_port_fake.h"
#include "services/printer/printer_port_output.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A rendering port with a fake output, its log and kept jobs in a directory of its own.
Status EpsonCodes(CodeSet* codes) {
  *codes = CodeSet::Of(*PrinterCodeSetNamed("EPSONFX"));
  return Status();
}

struct Rig {
  explicit Rig(CodeSetSource source = EpsonCodes, RenderFormat format = RenderFormat::kText,
               const char* paper = "letter") {
    auto fake = std::make_unique<FakePrinterPort>();
    output = fake.get();
    auto spooled = std::make_unique<PrinterPortOutput>(TestFiles(), std::move(fake), kept);
    port = std::make_unique<RenderingPrinterPort>(TestFiles(), format, *PaperNamed(paper), source,
                                                  std::move(spooled), log, kept);
  }
  ScratchDirectory scratch{ScratchDirectory::Mode::kStayPut};
  std::string dir = scratch.path();
  std::string log = dir + "/PRINTER.LOG";
  std::string kept = dir + "/UNPRINTED.PRN";
  FakePrinterPort* output;
  std::unique_ptr<RenderingPrinterPort> port;
};

TEST(RenderingPrinterPort, EachJobIsRenderedWhenItEnds) {
  Rig rig;
  EXPECT_EQ(rig.port->Write("\x1B"
                            "@\r\nfirst"),
            0);
  EXPECT_EQ(rig.port->Write("\x1B"
                            "Zpart\x0C"),
            0);
  EXPECT_EQ(rig.output->bytes(), "");  // nothing until the job ends
  EXPECT_EQ(rig.port->EndJob(), 0);
  EXPECT_EQ(rig.output->bytes(), "\nfirstpart\n\f");
  EXPECT_EQ(rig.output->jobs_ended(), 1);
  EXPECT_EQ(Slurp(rig.log), "print job: 1 unknown control codes skipped for printer EPSONFX\n");

  // A job that puts nothing on paper (an empty selection's form feed) sends nothing.
  EXPECT_EQ(rig.port->Write("\x0C"), 0);
  EXPECT_EQ(rig.port->EndJob(), 0);
  EXPECT_EQ(rig.port->EndJob(), 0);  // no job open
  EXPECT_EQ(rig.output->jobs_ended(), 1);

  rig.output->set_status(0x08);
  EXPECT_EQ(rig.port->Status(), 0x08);  // ready as its output is
}

// A job that fails is noted in the log and its bytes kept, never replacing
// an earlier one.
// A PDF job whose sheets do not fit the paper is drawn smaller, and the log
// says by how much.
TEST(RenderingPrinterPort, TheLogNotesSheetsScaledToFit) {
  Rig rig(EpsonCodes, RenderFormat::kPdf, "card");
  // 66 characters at 10 CPI on a card 5.5 in wide inside its margins.
  EXPECT_EQ(rig.port->Write(std::string(66, 'x') + "\r\fshort\r\f" + std::string(80, 'y')), 0);
  EXPECT_EQ(rig.port->EndJob(), 0);
  EXPECT_EQ(rig.output->jobs_ended(), 1);
  EXPECT_EQ(rig.output->bytes().substr(0, 5), "%PDF-");
  EXPECT_EQ(Slurp(rig.log),
            "print job: 2 sheets scaled down to fit the card paper, the smallest to 68.8%\n");
}

TEST(RenderingPrinterPort, FailuresFailTheJobAndKeepItsBytes) {
  Rig no_codes([](CodeSet*) { return Status::Dos(kDosFileNotFound, "CONFIG.MEM"); });
  for (const char* job : {"first\f", "second\f"}) {
    EXPECT_EQ(no_codes.port->Write(job), 0);
    EXPECT_EQ(no_codes.port->EndJob(), EIO);
  }
  EXPECT_EQ(
      Slurp(no_codes.log),
      "print job not rendered: no printer codes (DOS error 2 CONFIG.MEM); its bytes are kept in " +
          no_codes.dir +
          "/UNPRINTED.PRN\n"
          "print job not rendered: no printer codes (DOS error 2 CONFIG.MEM); its bytes are kept "
          "in " +
          no_codes.dir + "/UNPRINTED-2.PRN\n");
  EXPECT_EQ(Slurp(no_codes.dir + "/UNPRINTED.PRN"), "first\f");
  EXPECT_EQ(Slurp(no_codes.dir + "/UNPRINTED-2.PRN"), "second\f");

  Rig broken_output;
  broken_output.output->set_write_error(ENOSPC);
  EXPECT_EQ(broken_output.port->Write("x"), 0);
  EXPECT_EQ(broken_output.port->EndJob(), ENOSPC);
  EXPECT_EQ(Slurp(broken_output.log),
            "print job not delivered: No space left on device; its bytes are kept in " +
                broken_output.dir + "/UNPRINTED.PRN\n");
}

}  // namespace
}  // namespace quillaby
