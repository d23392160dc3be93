// The software printer's files on the in-memory disk, with each change to
// the disk failing in turn, once or from then on (a disk that stays full):
// a failed job is an error, an earlier printout is never replaced or torn,
// the job's bytes are kept whole as UNPRINTED.PRN when that can be written,
// and PRINTER.LOG holds whole lines only.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/file_system_fake.h"
#include "platform/temporary_name.h"
#include "services/printer/appended_file_output.h"
#include "services/printer/numbered_file_output.h"
#include "services/printer/rendering_printer_port.h"

namespace quillaby {
namespace {

using Fault = FakeFileSystem::Fault;
using Kind = FakeFileSystem::Kind;

const std::string kJob = "\x1b@\r\nA card for the box\r\n\x0c";
const std::string kEarlier = "an earlier printout\n";

struct Destination {
  const char* name;
  std::string file;  // where the job goes
  bool appended;
  std::function<std::unique_ptr<RenderedOutput>(FileSystem&)> output;
};

// One job through a rendering port whose log and kept jobs are on `fs`.
int PrintOnce(FakeFileSystem& fs, const Destination& d, const std::function<void()>& arm,
              const std::string& job = kJob) {
  fs.SetFile(d.file, kEarlier);
  auto codes = [](CodeSet* set) {
    *set = CodeSet::Of(*PrinterCodeSetNamed("EPSONFX"));
    return Status();
  };
  RenderingPrinterPort port(fs, RenderFormat::kText, *PaperNamed("letter"), codes, d.output(fs),
                            "PRINTER.LOG", "UNPRINTED.PRN");
  arm();
  if (port.Write(job) != 0) return -1;
  return port.EndJob();
}

const Destination kDestinations[] = {
    {"numbered files", "cards.txt", false,
     [](FileSystem& fs) { return std::make_unique<NumberedFileOutput>(fs, "cards.txt"); }},
    {"a text file appended to", "cards.txt", true,
     [](FileSystem& fs) { return std::make_unique<AppendedFileOutput>(fs, "cards.txt"); }},
};

TEST(PrinterFaultTest, AFailedCallNeverTearsAPrintoutAndKeepsTheJob) {
  for (const Destination& d : kDestinations) {
    FakeFileSystem clean;
    int changes = 0;
    ASSERT_EQ(PrintOnce(clean, d, [&] { changes = -clean.Count(Kind::kChange); }), 0);
    changes += clean.Count(Kind::kChange);
    std::map<std::string, std::string> printed = clean.Files();
    printed["cards-2.txt"];  // none when appended
    ASSERT_GE(changes, 2) << d.name;
    int runs = 0, printed_whole = 0, kept = 0, lost = 0;
    for (bool persistent : {false, true}) {
      for (Fault fault : {Fault::kNoSpace, Fault::kIo, Fault::kShortWrite}) {
        for (int n = 1; n <= changes; ++n) {
          SCOPED_TRACE(std::string(d.name) + ", change " + std::to_string(n) +
                       (persistent ? " and on" : ""));
          FakeFileSystem fs;
          const int err = PrintOnce(fs, d, [&] {
            if (persistent) {
              fs.FailFrom(Kind::kChange, n, fault);
            } else {
              fs.FailCall(Kind::kChange, n, fault);
            }
          });
          ++runs;
          std::map<std::string, std::string> files = fs.Files();
          const std::string& now = files[d.file];
          // The earlier printout is never torn; a numbered one is never replaced.
          EXPECT_TRUE(now.starts_with(kEarlier)) << now;
          const std::string& second = files["cards-2.txt"];
          EXPECT_TRUE(second.empty() || second == printed.at("cards-2.txt")) << second;
          if (err == 0) {
            EXPECT_TRUE(d.appended ? now == printed.at(d.file)
                                   : second == printed.at("cards-2.txt"));
            ++printed_whole;
            continue;
          }
          // A job cut off by the failure is cut back, unless the disk
          // refuses even that.
          if (d.appended && !persistent) {
            EXPECT_EQ(now, kEarlier);
          }
          if (files.count("UNPRINTED.PRN")) {
            EXPECT_EQ(files["UNPRINTED.PRN"], kJob);
            ++kept;
          } else {
            EXPECT_TRUE(persistent);  // only a disk that stays broken loses the job
            ++lost;
          }
          const std::string& log = files["PRINTER.LOG"];
          EXPECT_TRUE(log.empty() || log.ends_with("\n")) << log;
          for (const auto& [name, bytes] : files) {
            EXPECT_TRUE(name == d.file || name == "cards-2.txt" || name == "UNPRINTED.PRN" ||
                        name == "PRINTER.LOG" || (persistent && IsTemporaryName(name)))
                << name;
          }
        }
      }
    }
    std::printf(
        "%s: %d failed calls; %d printed whole, %d kept as UNPRINTED.PRN, %d lost on a "
        "disk that stayed broken\n",
        d.name, runs, printed_whole, kept, lost);
  }
}

// A job of many sheets reaches the disk in many writes while it renders;
// each write failing part-way in turn either goes unnoticed (a spool falls
// back to memory) or, a write of the printout, fails the job: then no
// printout and no temporary file is left, the log says why, and the job's
// bytes are kept whole.
TEST(PrinterFaultTest, AWriteFailingMidRenderLeavesNoPrintoutAndKeepsTheJob) {
  std::string job = "\x1b@";
  for (int sheet = 1; sheet <= 200; ++sheet) {
    for (int line = 1; line <= 60; ++line) {
      job += "Sheet " + std::to_string(sheet) + ", line " + std::to_string(line) +
             " of a long card for the box\r\n";
    }
    job += "\x0c";
  }
  for (const Destination& d : kDestinations) {
    FakeFileSystem clean;
    int writes = 0;
    ASSERT_EQ(PrintOnce(
                  clean, d, [&] { writes = -clean.Count(Kind::kWrite); }, job),
              0);
    writes += clean.Count(Kind::kWrite);
    // The writes of the printout: to its temporary file as it renders, or,
    // appended, to the file itself once the job's spool beside it is whole.
    const std::string to_printout = d.appended ? "write cards.txt" : "write .quillaby-cards.txt.";
    int printout_writes = 0;
    for (const std::string& call : clean.calls()) printout_writes += call.starts_with(to_printout);
    ASSERT_GE(printout_writes, 5) << d.name;  // so most failures come part-way
    const std::map<std::string, std::string> printed = clean.Files();
    int failed = 0;
    for (int n = 1; n <= writes; ++n) {
      SCOPED_TRACE(std::string(d.name) + ", write " + std::to_string(n));
      FakeFileSystem fs;
      const int err = PrintOnce(
          fs, d, [&] { fs.FailCall(Kind::kWrite, n, Fault::kShortWrite); }, job);
      if (err == 0) {
        EXPECT_EQ(fs.Files(), printed);
        continue;
      }
      ++failed;
      EXPECT_EQ(err, ENOSPC);
      const std::map<std::string, std::string> kept = {
          {"PRINTER.LOG",
           "print job not delivered: No space left on device; its bytes are kept in "
           "UNPRINTED.PRN\n"},
          {"UNPRINTED.PRN", job},
          {"cards.txt", kEarlier}};
      EXPECT_EQ(fs.Files(), kept);
    }
    EXPECT_EQ(failed, printout_writes) << d.name;  // the others went to a spool
  }
}

}  // namespace
}  // namespace quillaby
