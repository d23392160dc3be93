#include "services/tables/dbf_table.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

#include "gtest/gtest.h"
#include "services/base/civil_date.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

const std::vector<FieldInfo> kFields = {{"NUMBER", 'N', 4, 0}, {"CAT", 'C', 5, 0}};

std::string Record(const std::string& number, const std::string& cat, char mark = ' ') {
  return std::string(1, mark) + number + cat;
}

TEST(DbfTableTest, WritesTheHeaderStrictReadersExpect) {
  ScratchDirectory dir;
  ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", kFields, {1986, 9, 29}));
  std::unique_ptr<DbfTable> t;
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
  ASSERT_OK(t->Append(Record("   1", "SOUP ")));
  ASSERT_OK(t->Append(Record("  12", "Pie  ", '*')));
  ASSERT_OK(t->Close());

  std::string bytes = ReadFileBytes("T.DBF");
  ASSERT_EQ(bytes.size(), 97u + 2 * 10 + 1);
  EXPECT_EQ(bytes[0], 0x03);
  DbfDate today = TodayForDbf();  // an append stamps the date: year - 1900
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), today.year - 1900);
  EXPECT_EQ(bytes[2], today.month);
  EXPECT_EQ(bytes[3], today.day);
  EXPECT_EQ(std::string(&bytes[4], 4), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(std::string(&bytes[8], 4), std::string("\x61\0\x0a\0", 4));  // 97, 10
  EXPECT_EQ(bytes[29], 0x01);
  EXPECT_EQ(std::string(&bytes[32], 11), std::string("NUMBER\0\0\0\0\0", 11));
  EXPECT_EQ(bytes[43], 'N');
  EXPECT_EQ(bytes[48], 4);
  EXPECT_EQ(std::string(&bytes[64], 4), std::string("CAT\0", 4));
  EXPECT_EQ(bytes[80], 5);
  EXPECT_EQ(bytes[96], 0x0D);
  EXPECT_EQ(bytes.substr(97), "    1SOUP *  12Pie  \x1A");
}

TEST(DbfTableTest, CreateStampsTheGivenDate) {
  ScratchDirectory dir;
  ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", kFields, {1986, 9, 29}));
  std::string bytes = ReadFileBytes("T.DBF");
  EXPECT_EQ(bytes.substr(1, 3), "\x56\x09\x1D");  // 86, 9, 29
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(DbfTableTest, ReadsRecordsBackInOrder) {
  ScratchDirectory dir;
  ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", kFields, {}));
  std::unique_ptr<DbfTable> t;
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
  // Enough records to cross several read blocks, read forwards, then backwards.
  const uint32_t n = 120000;
  for (uint32_t i = 1; i <= n; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%4u", i % 10000);
    ASSERT_OK(t->Append(Record(number, "ABCDE")));
  }
  for (uint32_t i : {1u, 2u, 52429u, n, 3u, n - 1}) {
    const char* rec = nullptr;
    ASSERT_OK(t->Read(i, &rec));
    EXPECT_EQ(DecodeNumber(std::string_view(rec + 1, 4)), i % 10000) << i;
  }
  // Every tenth record, marked, then every record read on through the file:
  // the marks written meanwhile must show in what the reading sees.
  for (uint32_t i = 10; i <= n; i += 10) {
    const char* rec = nullptr;
    ASSERT_OK(t->Read(i, &rec));
    ASSERT_EQ(rec[0], ' ');
    ASSERT_OK(t->WriteMark(i, '*'));
  }
  for (uint32_t i = 1; i <= n; ++i) {
    const char* rec = nullptr;
    ASSERT_OK(t->Read(i, &rec));
    ASSERT_EQ(rec[0], i % 10 == 0 ? '*' : ' ') << i;
  }
  ASSERT_OK(t->Write(2, Record("9999", "WXYZ ")));
  const char* rec = nullptr;
  ASSERT_OK(t->Read(2, &rec));
  EXPECT_EQ(std::string(rec, 10), Record("9999", "WXYZ "));
  EXPECT_FALSE(t->Read(n + 1, &rec).ok());
  // A scan, run after run, sees the same records, the marks and the write,
  // and stops where it is told to.
  uint32_t seen = 0;
  uint32_t wrong = 0;
  ASSERT_OK(t->ScanRecords([&](const char* record) {
    ++seen;
    char number[8];
    std::snprintf(number, sizeof number, "%4u", seen % 10000);
    const std::string expected =
        seen == 2 ? Record("9999", "WXYZ ") : Record(number, "ABCDE", seen % 10 == 0 ? '*' : ' ');
    if (std::string(record, 10) != expected) ++wrong;
    return seen < n - 5;
  }));
  EXPECT_EQ(seen, n - 5);
  EXPECT_EQ(wrong, 0u);
}

TEST(DbfTableTest, DamagedFilesAreCorruptNeverRead) {
  std::string good = DbfHeader(kFields, 1, {1986, 9, 29}) + Record("   1", "SOUP ") + "\x1A";
  struct Case {
    const char* what;
    std::string bytes;
  };
  auto with = [&](size_t at, char byte) {
    std::string b = good;
    b[at] = byte;
    return b;
  };
  // A header one byte longer than its descriptors need: the records would
  // be read shifted by that byte.
  std::string padded = with(8, 98);
  padded.insert(97, 1, '\0');
  std::vector<Case> cases = {
      {"empty", ""},
      {"short header", good.substr(0, 20)},
      {"bad version", with(0, 0x30)},
      {"header length past the file", with(9, 0x40)},
      {"header length too small", with(8, 0x20)},
      {"record length disagrees", with(10, 9)},
      {"zero field width", with(48, 0)},
      {"numeric field too wide", with(48, 30)},
      {"unknown field type", with(43, 'X')},
      {"no terminator", with(96, 'Z')},
      {"count beyond the file", with(4, 5)},
      {"truncated record", good.substr(0, 97 + 5)},
      {"header longer than its descriptors", padded},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    WriteFileBytes("T.DBF", c.bytes);
    std::unique_ptr<DbfTable> t;
    Status s = DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t);
    EXPECT_EQ(s.Message(), "  Database error corrupt T.DBF") << c.what;
    EXPECT_EQ(ReadFileBytes("T.DBF"), c.bytes) << c.what;  // left as it was
  }
}

TEST(DbfTableTest, CountIsReconciledWithTheRecordsOnDisk) {
  ScratchDirectory dir;
  // An append cut short after its record but before the count; then a
  // partial record from a second one.
  std::string bytes = DbfHeader(kFields, 1, {1986, 9, 29}) + Record("   1", "SOUP ") +
                      Record("   2", "CAKE ") + "\x1A" + "  3";
  WriteFileBytes("T.DBF", bytes);
  std::unique_ptr<DbfTable> t;
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
  EXPECT_EQ(t->record_count(), 2u);
  const char* rec = nullptr;
  ASSERT_OK(t->Read(2, &rec));
  EXPECT_EQ(std::string(rec, 10), Record("   2", "CAKE "));
  ASSERT_OK(t->Close());
  std::string repaired = ReadFileBytes("T.DBF");
  EXPECT_EQ(repaired[4], 2);
  EXPECT_EQ(repaired.size(), 97u + 20 + 1);
  EXPECT_EQ(repaired.back(), 0x1A);
}

TEST(DbfTableTest, AHeldTableIsASharingViolation) {
  ScratchDirectory dir;
  ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", kFields, {}));
  std::unique_ptr<DbfTable> first, second;
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &first));
  EXPECT_EQ(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &second).Message(),
            "  DOS error 32 T.DBF");
  // The rewritten table is held as well, from before its rename.
  ASSERT_OK(first->Append(Record("   1", "SOUP ", '*')));
  ASSERT_OK(first->Append(Record("   2", "CAKE ")));
  ASSERT_TRUE(first->Rewrite([](const char* r) { return r[0] != '*'; }).ok());
  EXPECT_EQ(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &second).Message(),
            "  DOS error 32 T.DBF");
  EXPECT_EQ(first->record_count(), 1u);
  ASSERT_OK(first->Close());
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &second));
  EXPECT_EQ(second->record_count(), 1u);
  const char* rec = nullptr;
  ASSERT_OK(second->Read(1, &rec));
  EXPECT_EQ(std::string(rec, 10), Record("   2", "CAKE "));
  // No temp file is left beside the table.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(DbfTableTest, AHeldTableCanBeReadButNeverWrittenBesideItsHolder) {
  ScratchDirectory dir;
  // A count short of the records on disk, as an append cut short leaves it:
  // the reader takes the records but does not repair the header.
  std::string bytes = DbfHeader(kFields, 1, {1986, 9, 29}) + Record("   1", "SOUP ") +
                      Record("   2", "CAKE ") + "\x1A";
  WriteFileBytes("T.DBF", bytes);
  std::unique_ptr<DbfTable> holder, reader;
  ASSERT_OK(DbfTable::OpenForReading(TestFiles(), "T.DBF", "T.DBF", &reader));
  EXPECT_EQ(reader->record_count(), 2u);
  ASSERT_OK(reader->Close());
  EXPECT_EQ(ReadFileBytes("T.DBF"), bytes);

  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &holder));
  ASSERT_OK(DbfTable::OpenForReading(TestFiles(), "T.DBF", "T.DBF", &reader));
  const char* rec = nullptr;
  ASSERT_OK(reader->Read(2, &rec));
  EXPECT_EQ(std::string(rec, 10), Record("   2", "CAKE "));
  EXPECT_EQ(reader->WriteMark(1, '*').Message(), "  DOS error 5 T.DBF");
  ASSERT_OK(reader->Close());
  ASSERT_OK(holder->Close());
}

TEST(DbfTableTest, UnopenableFilesGiveTheirDosCode) {
  ScratchDirectory dir;
  std::unique_ptr<DbfTable> t;
  EXPECT_EQ(DbfTable::Open(TestFiles(), "NONE.DBF", "NONE.DBF", &t).Message(),
            "  DOS error 2 NONE.DBF");
  EXPECT_EQ(DbfTable::Open(TestFiles(), "no/T.DBF", "T.DBF", &t).Message(), "  DOS error 2 T.DBF");
  std::filesystem::create_directory("D.DBF");
  EXPECT_EQ(DbfTable::Open(TestFiles(), "D.DBF", "D.DBF", &t).Message(), "  DOS error 5 D.DBF");
}

TEST(DbfTableTest, ATableCutShortByAnotherProgramIsAReadFault) {
  const uint32_t n = 5000;  // 50 KB of records: pages beyond the first
  const size_t full = 97 + n * 10 + 1;
  // Cut at a page boundary, the rest of the mapping faults; cut inside a
  // page, the rest of that page reads as zeros, and inside the last page
  // nothing faults at all.
  for (size_t cut : {size_t{4096}, size_t{4200}, full - 100}) {
    ScratchDirectory dir;
    ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", kFields, {}));
    std::unique_ptr<DbfTable> t;
    {
      ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
      for (uint32_t i = 1; i <= n; ++i) ASSERT_OK(t->Append(Record("   1", "ABCDE")));
      ASSERT_OK(t->Close());
    }
    ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
    const char* rec = nullptr;
    ASSERT_OK(t->Read(1, &rec));
    std::vector<std::string> columns;
    std::string column;
    ASSERT_OK(t->ReadColumns({1, 0}, &columns));
    ASSERT_OK(t->ReadColumn(1, &column));
    EXPECT_EQ(columns[0], column);
    column.clear();
    ASSERT_OK(t->ReadColumn(0, &column));
    EXPECT_EQ(columns[1], column);
    std::string scanned;
    ASSERT_OK(t->ScanRecords([&](const char* record) {
      scanned.append(record, t->record_length());
      return true;
    }));
    EXPECT_EQ(scanned.size(), size_t{n} * 10);
    EXPECT_EQ(scanned.substr(scanned.size() - 10), Record("   1", "ABCDE"));
    // The lock is advisory: another program can still shorten the file.
    ASSERT_EQ(truncate("T.DBF", static_cast<off_t>(cut)), 0);
    Status s;
    uint32_t i = 2;
    for (; i <= n; ++i) {
      if (!(s = t->Read(i, &rec)).ok()) break;
      ASSERT_EQ(std::string(rec, 10), Record("   1", "ABCDE")) << "cut " << cut << ", record " << i;
    }
    EXPECT_EQ(s.Message(), "  DOS error 30 T.DBF") << "cut " << cut;
    EXPECT_EQ(i - 1, (cut - 97) / 10) << "cut " << cut;  // every whole record, and no more
    EXPECT_EQ(t->ReadColumn(1, &column).Message(), "  DOS error 30 T.DBF") << "cut " << cut;
    EXPECT_EQ(t->ReadColumns({0, 1}, &columns).Message(), "  DOS error 30 T.DBF") << "cut " << cut;
    EXPECT_EQ(t->ScanRecords([](const char*) { return true; }).Message(), "  DOS error 30 T.DBF")
        << "cut " << cut;
    // A read elsewhere in the file finds it too short.
    EXPECT_FALSE(t->Read(n - 1, &rec).ok()) << "cut " << cut;
    // A pack never puts what it could not read in place of the table.
    EXPECT_EQ(t->Rewrite([](const char*) { return true; }).Message(), "  DOS error 30 T.DBF")
        << "cut " << cut;
    EXPECT_EQ(ReadFileBytes("T.DBF").size(), cut) << "cut " << cut;
  }
}

// A large table is read in parts at once (on a machine with more than one
// processor); the columns are the same as a read front to back, and a table
// cut short in a later part is still the read fault.
TEST(DbfTableTest, ALargeTableReadInPartsGivesEveryColumnInOrder) {
  ScratchDirectory dir;
  const std::string text(250, 'x');
  const std::vector<FieldInfo> wide = {{"NUMBER", 'N', 6, 0}, {"CAT", 'C', 5, 0},
                                       {"A", 'C', 250, 0},    {"B", 'C', 250, 0},
                                       {"C", 'C', 250, 0},    {"D", 'C', 250, 0}};
  const uint32_t n = 50001;  // about 50 MB: three parts
  ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", wide, {}));
  std::unique_ptr<DbfTable> t;
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
  for (uint32_t i = 1; i <= n; ++i) {
    char number[7];
    std::snprintf(number, sizeof number, "%6u", i);
    ASSERT_OK(t->Append(std::string(" ") + number + "C" + std::to_string(i % 7) + "   " + text +
                        text + text + text));
  }
  std::vector<std::string> columns;
  ASSERT_OK(t->ReadColumns({1, 0}, &columns));
  for (int field : {1, 0}) {
    std::string column;
    ASSERT_OK(t->ReadColumn(field, &column));
    EXPECT_TRUE(columns[field == 1 ? 0 : 1] == column) << "field " << field;
  }
  const off_t cut =
      static_cast<off_t>(32 + 32 * wide.size() + 1 + size_t{n - 10} * t->record_length());
  ASSERT_EQ(truncate("T.DBF", cut), 0);
  EXPECT_EQ(t->ReadColumns({0, 1}, &columns).Message(), "  DOS error 30 T.DBF");
}

TEST(DbfTableTest, AFailedWriteIsAWriteFault) {
  ScratchDirectory dir;
  ASSERT_OK(DbfTable::Create(TestFiles(), "T.DBF", "T.DBF", kFields, {}));
  std::unique_ptr<DbfTable> t;
  ASSERT_OK(DbfTable::Open(TestFiles(), "T.DBF", "T.DBF", &t));
  const std::string before = ReadFileBytes("T.DBF");
  // A file-size limit stands in for a full disk: the write fails with EFBIG
  // after the record's first bytes.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit limit = old_limit;
  limit.rlim_cur = 100;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Status s = t->Append(Record("   1", "SOUP "));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(s.Message(), "  DOS error 29 T.DBF");
  EXPECT_EQ(t->record_count(), 0u);
  // Nothing of the record is left, and the end-of-file byte is in place.
  EXPECT_EQ(ReadFileBytes("T.DBF"), before);
  ASSERT_OK(t->Append(Record("   2", "CAKE ")));
  const char* rec = nullptr;
  ASSERT_OK(t->Read(1, &rec));
  EXPECT_EQ(std::string(rec, 10), Record("   2", "CAKE "));
}

TEST(DbfTableTest, NumbersToFieldText) {
  struct Case {
    double number;
    int width, decimals;
    const char* text;  // nullptr: does not fit
  } cases[] = {
      {4, 4, 0, "   4"},    {-12.5, 6, 1, " -12.5"}, {2.5, 4, 0, "   3"},  {-2.5, 4, 0, "  -3"},
      {9999, 4, 0, "9999"}, {10000, 4, 0, nullptr},  {-999, 4, 0, "-999"}, {-1000, 4, 0, nullptr},
      {-0.2, 4, 0, "   0"}, {1.005, 6, 2, "  1.01"},
  };
  for (const Case& c : cases) {
    std::string text;
    bool fits = EncodeNumber(c.number, c.width, c.decimals, &text);
    EXPECT_EQ(fits, c.text != nullptr) << c.number;
    if (c.text) {
      EXPECT_EQ(text, c.text) << c.number;
    }
  }
  EXPECT_EQ(DecodeNumber("  12"), 12);
  EXPECT_EQ(DecodeNumber(" -3.5"), -3.5);
  EXPECT_EQ(DecodeNumber("    "), 0);
  EXPECT_EQ(DecodeNumber("**"), 0);
  // Whole numbers take a shorter way than the rest; both give the same.
  EXPECT_EQ(DecodeNumber("0007"), 7);
  EXPECT_EQ(DecodeNumber(" 1 2"), 12);
  EXPECT_EQ(DecodeNumber("123456789012345"), 123456789012345.0);
  EXPECT_EQ(DecodeNumber("12345678901234567"), 12345678901234567.0);
  EXPECT_EQ(DecodeNumber("  12x"), 12);
}

TEST(DbfTableTest, DatesToFieldText) {
  EXPECT_EQ(EncodeDate(2446703), "19860929");
  EXPECT_EQ(DecodeDate("19860929"), 2446703);
  EXPECT_EQ(EncodeDate(0), "        ");
  EXPECT_EQ(DecodeDate("        "), 0);
  EXPECT_EQ(DecodeDate("1986XX29"), 0);
  EXPECT_EQ(EncodeDate(DayFromCivil(2000, 2, 29)), "20000229");
  EXPECT_EQ(DecodeDate("00010101"), DayFromCivil(1, 1, 1));
  // Every day from 1582 to 2400 and back.
  for (int64_t day = DayFromCivil(1582, 10, 15); day <= DayFromCivil(2400, 12, 31); ++day) {
    ASSERT_EQ(DecodeDate(EncodeDate(day)), day) << EncodeDate(day);
  }
}

}  // namespace
}  // namespace quillaby
