#include "services/printer/stream_interpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "services/printer/text_writer.h"
#include "tests/lib/status_matchers.h"

namespace quillaby {
namespace {

constexpr double kFormLength = 792;  // 11 in

CodeSet Set(std::string_view printer) { return CodeSet::Of(*PrinterCodeSetNamed(printer)); }

std::string Role(const CodeSet& set, ControlRole role) { return set.code(role); }

// One struck character of a sheet, as its run places it.
struct Struck {
  double x, y, advance, line_pitch;
  int line, column;
  uint8_t byte;
  bool letter_quality;
};

std::vector<Struck> Chars(const Sheet& sheet) {
  std::vector<Struck> chars;
  for (const PrintedRun& run : sheet.runs) {
    const std::string_view bytes = sheet.BytesOf(run);
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == ' ') continue;
      chars.push_back({run.x + static_cast<double>(i) * run.advance, run.y, run.advance,
                       run.line_pitch, run.line, run.column + static_cast<int>(i),
                       static_cast<uint8_t>(bytes[i]), run.letter_quality});
    }
  }
  return chars;
}

// The pitch and line spacing each family's strings select, as character
// advance and line pitch in points of the character struck after them.
TEST(StreamInterpreter, PitchAndLineSpacingPerFamily) {
  struct Case {
    const char* printer;
    std::vector<ControlRole> roles;
    double advance;
    double line_pitch;
  };
  using R = ControlRole;
  const Case cases[] = {
      {"EPSONFX", {}, 7.2, 12},
      {"EPSONFX", {R::kTwelveCpi, R::kEightLpi}, 6, 9},
      {"EPSONFX", {R::kEightLpi, R::kCondensed}, 4.2, 9},
      {"EPSONFX", {R::kTwelveCpi, R::kCondensed}, 3.6, 12},
      {"EPSONFX", {R::kTwelveCpi, R::kCondensed, R::kCondensedOff}, 6, 12},
      {"EPSONFX", {R::kTwelveCpi, R::kEightLpi, R::kReset}, 7.2, 12},
      {"NECP3", {R::kTwelveCpi, R::kCondensed}, 3.6, 12},
      {"NECP3", {R::kEightLpi, R::kSixLpi, R::kTenCpi}, 7.2, 12},
      {"TOSHIBA", {R::kEightLpi, R::kCondensed}, 4.2, 9},
      {"TOSHIBA", {R::kTwelveCpi, R::kCondensed}, 4.2, 12},
      {"TOSHIBA", {R::kTwelveCpi}, 6, 12},
      {"TOSHIBA", {R::kEightLpi, R::kSixLpi}, 7.2, 12},
      {"OKIDATA", {R::kEightLpi, R::kCondensed}, 4.2, 9},
      {"OKIDATA", {R::kTwelveCpi, R::kCondensed}, 4.2, 12},
      {"OKIDATA", {R::kCondensed, R::kTwelveCpi}, 6, 12},  // one pitch of three
      {"EPSONFX", {R::kCondensed, R::kTwelveCpi}, 3.6, 12},
      {"OKIDATA", {R::kTwelveCpi, R::kTenCpi}, 7.2, 12},
  };
  for (const Case& c : cases) {
    const CodeSet set = Set(c.printer);
    std::string stream;
    for (ControlRole role : c.roles) stream += Role(set, role);
    stream += "AB";
    PrintedJob job = InterpretStream(stream, set, kFormLength);
    ASSERT_EQ(job.sheets.size(), 1u) << c.printer;
    ASSERT_EQ(Chars(job.sheets[0]).size(), 2u) << c.printer;
    const Struck b = Chars(job.sheets[0])[1];
    EXPECT_DOUBLE_EQ(b.advance, c.advance) << c.printer << " " << c.roles.size();
    EXPECT_DOUBLE_EQ(b.x, c.advance) << c.printer << " " << c.roles.size();
    EXPECT_DOUBLE_EQ(b.line_pitch, c.line_pitch) << c.printer << " " << c.roles.size();
    EXPECT_TRUE(job.skipped.empty()) << c.printer;
  }
}

TEST(StreamInterpreter, HeadMovesAndSheets) {
  const CodeSet toshiba = Set("TOSHIBA");
  struct Case {
    const char* what;
    std::string stream;
    std::string text;
  };
  const Case cases[] = {
      {"CR returns the head, blanks advance it", "  ab\rX", "X ab\n\f"},
      {"LF keeps the column", "ab\ncd", "ab\n  cd\n\f"},
      {"FF starts the next sheet, keeping the column", "a\r\nb\fc", "a\nb\n\f c\n\f"},
      {"sheets up to the last one with ink", "a\f\f\f", "a\n\f"},
      {"a blank sheet between is kept", "a\r\f\fb", "a\n\f\fb\n\f"},
      {"nothing struck: no sheet", "\r\n\f  \f", ""},
      {"code page 437 glyphs", "\xC9\xCD\xBB \x82t\xE9", "╔═╗ étΘ\n\f"},
      {"control strings print nothing",
       "\x1B"
       "E10a\x1B"
       "L06b\x1B\x1A"
       "Ic",
       "abc\n\f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteText(InterpretStream(c.stream, toshiba, kFormLength)), c.text) << c.what;
  }
}

// Continuous paper: 88 lines at 8 LPI fill an 11 in sheet, the 89th line is
// the first of the next one; the rest of a feed carries over.
TEST(StreamInterpreter, LineFeedsRunOnToTheNextSheet) {
  const CodeSet epson = Set("EPSONFX");
  std::string stream = Role(epson, ControlRole::kEightLpi) + "top";
  for (int i = 0; i < 87; ++i) stream += "\r\n";
  stream += "last\r\nnext";
  PrintedJob job = InterpretStream(stream, epson, kFormLength);
  ASSERT_EQ(job.sheets.size(), 2u);
  EXPECT_DOUBLE_EQ(Chars(job.sheets[0]).back().y, 87 * 9);
  EXPECT_EQ(Chars(job.sheets[0]).back().line, 87);
  EXPECT_DOUBLE_EQ(Chars(job.sheets[1])[0].y, 0);
  EXPECT_EQ(Chars(job.sheets[1])[0].line, 0);

  // 6 LPI lines of 12 pt over a 27 pt form: the third feed lands 9 pt down.
  job = InterpretStream("a\n\n\nb", epson, 27);
  ASSERT_EQ(job.sheets.size(), 2u);
  EXPECT_DOUBLE_EQ(Chars(job.sheets[1])[0].y, 9);

  // A feed longer than the form passes a whole sheet.
  job = InterpretStream("a\nb", epson, 5);
  ASSERT_EQ(job.sheets.size(), 3u);
  EXPECT_TRUE(job.sheets[1].empty());
  EXPECT_DOUBLE_EQ(Chars(job.sheets[2])[0].y, 2);
}

// TOSHIBA's spacing commands in their own units, with values no code set has.
TEST(StreamInterpreter, ToshibaSpacingInItsOwnUnits) {
  struct Case {
    const char* printer;
    std::string stream;
    double advance;
    double line_pitch;
    size_t skipped;
  };
  const Case cases[] = {
      {"TOSHIBA",
       "\x1B"
       "L12\x1B"
       "E15",
       9, 18, 0},  // 4 LPI, 8 CPI
      {"TOSHIBA",
       "\x1B"
       "L00\x1B"
       "E00",
       7.2, 12, 0},  // zero changes nothing
      {"TOSHIBA",
       "\x1B"
       "L1",
       7.2, 12, 1},  // one digit short: ESC L skipped, "1" prints
      {"EPSONFX",
       "\x1B"
       "L12",
       7.2, 12, 1},  // not an ESC/P command: skipped, "12" prints
  };
  for (const Case& c : cases) {
    PrintedJob job = InterpretStream(c.stream + "AB", Set(c.printer), kFormLength);
    ASSERT_EQ(job.sheets.size(), 1u) << c.stream;
    const Struck b = Chars(job.sheets[0]).back();
    EXPECT_DOUBLE_EQ(b.advance, c.advance) << c.stream;
    EXPECT_DOUBLE_EQ(b.line_pitch, c.line_pitch) << c.stream;
    EXPECT_EQ(job.skipped.size(), c.skipped) << c.stream;
  }
}

TEST(StreamInterpreter, UnknownBytesAreSkippedAndListed) {
  const CodeSet epson = Set("EPSONFX");
  PrintedJob job = InterpretStream(
      "a\x1B"
      "Eb\x07"
      "c\x7F\x1B",
      epson, kFormLength);
  EXPECT_EQ(WriteText(job), "abc\n\f");
  ASSERT_EQ(job.skipped.size(), 4u);
  EXPECT_EQ(job.skipped[0].offset, 1u);
  EXPECT_EQ(job.skipped[0].bytes,
            "\x1B"
            "E");
  EXPECT_EQ(job.skipped[1].bytes, "\x07");
  EXPECT_EQ(job.skipped[2].bytes, "\x7F");
  EXPECT_EQ(job.skipped[3].bytes, "\x1B");  // an escape at the very end
}

// A user's own strings are read by their role, the longest one first.
TEST(StreamInterpreter, UsersOwnStringsLongestFirst) {
  CodeSet own = Set("EPSONFX");
  own.printer = "MYPRINTER";
  own.codes[static_cast<size_t>(ControlRole::kTwelveCpi)] =
      "\x1B"
      "x";
  own.codes[static_cast<size_t>(ControlRole::kCondensed)] =
      "\x1B"
      "xy";
  own.codes[static_cast<size_t>(ControlRole::kTenCpi)] = "Q";  // not a control: prints
  PrintedJob job = InterpretStream(
      "\x1B"
      "xya\x1B"
      "xbQ",
      own, kFormLength);
  ASSERT_EQ(job.sheets.size(), 1u);
  const std::vector<Struck> chars = Chars(job.sheets[0]);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_DOUBLE_EQ(chars[0].advance, 4.2);  // condensed from 10 CPI
  EXPECT_DOUBLE_EQ(chars[1].advance, 3.6);  // still condensed, now from 12 CPI
  EXPECT_EQ(chars[2].byte, 'Q');
  EXPECT_TRUE(job.skipped.empty());
}

// The stored OKIDATA CPI16RES is a lone escape: no command of its own, so an
// escape sequence the printer does not know is still skipped whole.
TEST(StreamInterpreter, LoneEscapeStringIsNoCommand) {
  const CodeSet oki = Set("OKIDATA");
  ASSERT_EQ(Role(oki, ControlRole::kCondensedOff), "\x1B");
  PrintedJob job = InterpretStream(
      "\x1D"
      "a\x1B"
      "Zb\x1E"
      "c",
      oki, kFormLength);
  EXPECT_EQ(WriteText(job), "abc\n\f");
  ASSERT_EQ(job.skipped.size(), 1u);
  EXPECT_EQ(job.skipped[0].bytes,
            "\x1B"
            "Z");
  EXPECT_DOUBLE_EQ(Chars(job.sheets[0])[1].advance, 4.2);  // still condensed
  EXPECT_DOUBLE_EQ(Chars(job.sheets[0])[2].advance, 7.2);  // byte 30: 10 CPI
}

TEST(StreamInterpreter, QualityIsKeptOnEachCharacter) {
  const CodeSet oki = Set("OKIDATA");
  PrintedJob job = InterpretStream(
      "a" + Role(oki, ControlRole::kLetterQuality) + "b" + Role(oki, ControlRole::kDraft) + "c",
      oki, kFormLength);
  ASSERT_EQ(Chars(job.sheets[0]).size(), 3u);
  EXPECT_FALSE(Chars(job.sheets[0])[0].letter_quality);
  EXPECT_TRUE(Chars(job.sheets[0])[1].letter_quality);
  EXPECT_FALSE(Chars(job.sheets[0])[2].letter_quality);
}

// Characters struck cell after cell at one pitch are one run, blanks
// between them included; a blank at either end, a pitch or quality change,
// a carriage return or a line feed starts another.
TEST(StreamInterpreter, RunsOfCharacters) {
  const CodeSet epson = Set("EPSONFX");
  struct Case {
    const char* what;
    std::string stream;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"words and the blanks between", "  ab  cd  ", {"ab  cd"}},
      {"a pitch change",
       "ab\x0F"
       "cd",
       {"ab", "cd"}},
      {"a blank at another pitch",
       "ab\x0F \x12"
       "cd",
       {"ab", "cd"}},
      {"a quality change",
       "ab\x1B"
       "Gcd",
       {"ab", "cd"}},
      {"a carriage return over the line", "abc\rx", {"abc", "x"}},
      {"a line feed", "ab\ncd", {"ab", "cd"}},
  };
  for (const Case& c : cases) {
    PrintedJob job = InterpretStream(c.stream, epson, kFormLength);
    ASSERT_EQ(job.sheets.size(), 1u) << c.what;
    std::vector<std::string> runs;
    for (const PrintedRun& run : job.sheets[0].runs) {
      runs.emplace_back(job.sheets[0].BytesOf(run));
    }
    EXPECT_EQ(runs, c.runs) << c.what;
  }
}

// A stream read in pieces, cut anywhere (inside control strings too), gives
// the sheets and skipped bytes of the whole stream, each sheet handed over
// once the next one starts.
TEST(StreamInterpreter, PiecesGiveTheWholeStreamsSheets) {
  const CodeSet toshiba = Set("TOSHIBA");
  std::string stream;
  for (int sheet = 0; sheet < 3; ++sheet) {
    stream += Role(toshiba, ControlRole::kTwelveCpi) + "sheet\r\n" +
              Role(toshiba, ControlRole::kCondensed) + "\xC9\xCD x\x1BL12y\x1BZ" +
              Role(toshiba, ControlRole::kLetterQuality) + "q\x07\r\n\f\f";
  }
  const PrintedJob whole = InterpretStream(stream, toshiba, kFormLength);
  ASSERT_EQ(whole.sheets.size(), 5u);  // the blank sheets between, not after
  const std::string text = WriteText(whole);
  for (size_t piece = 1; piece <= 7; ++piece) {
    PrintedJob job;
    size_t fed = 0;
    std::vector<size_t> fed_at_sheet;
    StreamInterpreter interpreter(
        toshiba, kFormLength,
        [&](const Sheet& sheet) {
          job.sheets.push_back(sheet);
          fed_at_sheet.push_back(fed);
          return Status();
        },
        [&](const SkippedBytes& skipped) { job.skipped.push_back(skipped); });
    for (size_t at = 0; at < stream.size(); at += piece) {
      fed = at;
      EXPECT_OK(interpreter.Feed(std::string_view(stream).substr(at, piece)));
    }
    EXPECT_OK(interpreter.Finish());
    EXPECT_EQ(WriteText(job), text) << piece;
    ASSERT_EQ(job.skipped.size(), whole.skipped.size()) << piece;
    for (size_t i = 0; i < job.skipped.size(); ++i) {
      EXPECT_EQ(job.skipped[i].offset, whole.skipped[i].offset) << piece;
      EXPECT_EQ(job.skipped[i].bytes, whole.skipped[i].bytes) << piece;
    }
    EXPECT_EQ(interpreter.skipped(), whole.skipped.size());
    ASSERT_EQ(fed_at_sheet.size(), 5u);
    // Within a few bytes of its form feed (what follows a control byte is
    // waited for), long before the end.
    EXPECT_LE(fed_at_sheet[0], stream.find('\f') + 8) << piece;
  }
}

// A failing writer stops the reading, and the failure is kept.
TEST(StreamInterpreter, AWritersFailureStopsTheReading) {
  int sheets = 0;
  StreamInterpreter interpreter(Set("EPSONFX"), kFormLength, [&](const Sheet&) {
    ++sheets;
    return Status::Dos(kDosWriteFault, "PDF");
  });
  EXPECT_EQ(interpreter.Feed("a\fb\fc").dos_code(), kDosWriteFault);
  EXPECT_EQ(interpreter.Feed("\fd").dos_code(), kDosWriteFault);
  EXPECT_EQ(interpreter.Finish().dos_code(), kDosWriteFault);
  EXPECT_EQ(sheets, 1);
}

TEST(CodeSets, NamesAndFamilies) {
  EXPECT_EQ(PrinterCodeSetNamed("toshiba "), &PrinterCodeSetFor(2));
  EXPECT_EQ(PrinterCodeSetNamed("LASER"), nullptr);
  EXPECT_EQ(FamilyOf("OKIDATA"), PrinterFamily::kOkidata);
  EXPECT_EQ(FamilyOf("TOSHIBA"), PrinterFamily::kToshiba);
  EXPECT_EQ(FamilyOf("NECP3"), PrinterFamily::kEscP);
  EXPECT_EQ(FamilyOf("ANYTHING"), PrinterFamily::kEscP);
}

}  // namespace
}  // namespace quillaby
