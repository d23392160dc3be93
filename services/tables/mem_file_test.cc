/*
 * Checks the MEM format in memory first and then on disk. Expected bytes are put together by hand,
 * so an encoder and a decoder that shared the same mistake would not pass merely by agreeing with
 * each other. Further tests feed DecodeMem odd, damaged and truncated input. The MemFileOnDiskTest
 * fixture supplies a directory and a store path for the tests of replacing a file, reading it back
 * and failing halfway through a write.
 */
#include "services/tables/mem_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// Takes ints because values such as 0xC3 would be a narrowing error in a list of signed chars.
// Unlike a C string literal, the list may also hold zeros anywhere.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// One entry header as the layout gives it: name NUL-padded to 11 bytes, the
// type byte, four zeros, the two length bytes, fourteen zeros.
std::string Header(std::string_view name, int type, int length_lo, int length_hi) {
  std::string h(name);
  h.resize(11, '\0');
  h.push_back(static_cast<char>(type));
  h.append(4, '\0');
  h.push_back(static_cast<char>(length_lo));
  h.push_back(static_cast<char>(length_hi));
  h.append(14, '\0');
  return h;
}

// Compares names exactly, so callers give the canonical upper-case form. The result points into
// `vars` and is good only while that list is unchanged.
const Value* Lookup(const StoredVariables& vars, std::string_view name) {
  for (const auto& [n, v] : vars) {
    if (n == name) return &v;
  }
  return nullptr;
}

TEST(MemFileTest, EncodesTheLayoutByteForByte) {
  const StoredVariables vars = {
      {"mreset", Value::Character(Bytes({27, 26, 73}))},  // the reset string holds a 0x1A
      {"MEM_NUMBER", Value::Number(12.5, 10, 2)},
      {"COLOR", Value::Logical(true)},
      {"MDAY", Value::Date(2447327)},
  };
  // The name given as "mreset" must come out in upper case. Bytes 16 and 17 depend on the type: 4
  // and 0 are the length of three text bytes and a NUL, while 10 and 2 are the number's width and
  // decimals.
  const std::string expected =
      Header("MRESET", 0xC3, 4, 0) + Bytes({27, 26, 73, 0}) + Header("MEM_NUMBER", 0xCE, 10, 2) +
      Bytes({0, 0, 0, 0, 0, 0, 0x29, 0x40}) + Header("COLOR", 0xCC, 1, 0) + Bytes({1}) +
      // 2447327.0 as a little-endian IEEE double.
      Header("MDAY", 0xC4, 1, 0) + Bytes({0x00, 0x00, 0x00, 0x80, 0xEF, 0xAB, 0x42, 0x41}) +
      Bytes({0x1A});
  EXPECT_EQ(EncodeMem(vars), expected);
}

TEST(MemFileTest, RoundTripKeepsEveryByteOfTexts) {
  // These 256 bytes include NUL and 0x1A, so a decoder that searched for an end instead of using
  // the length would cut the text short.
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  const std::string long_text(300, 'x');
  const StoredVariables vars = {
      {"ALLBYTES", Value::Character(all_bytes)}, {"LONG", Value::Character(long_text)},
      {"EMPTY", Value::Character("")},           {"MVER", Value::Logical(false)},
      {"NEG", Value::Number(-41.25, 7, 2)},      {"BLANKDAY", Value::Date(0)},
  };
  const std::string encoded = EncodeMem(vars);
  // A text longer than 255 uses the high length byte: 301 = 0x12D.
  const size_t long_at = 32 + 257;
  // ALLBYTES takes 32 header bytes, 256 text bytes and a NUL, so LONG starts at 289 and its length
  // field at 305.
  EXPECT_EQ(static_cast<unsigned char>(encoded[long_at + 16]), 0x2D);
  EXPECT_EQ(static_cast<unsigned char>(encoded[long_at + 17]), 0x01);

  StoredVariables back;
  ASSERT_OK(DecodeMem(encoded, "CONFIG.MEM", &back));
  ASSERT_EQ(back.size(), vars.size());
  for (size_t i = 0; i < vars.size(); ++i) {
    EXPECT_EQ(back[i].first, vars[i].first);
    EXPECT_EQ(back[i].second.type, vars[i].second.type);
    EXPECT_EQ(DisplayText(back[i].second), DisplayText(vars[i].second)) << vars[i].first;
  }
  EXPECT_EQ(back[0].second.text, all_bytes);
  EXPECT_EQ(back[4].second.width, 7);
  EXPECT_EQ(back[4].second.decimals, 2);
}

TEST(MemFileTest, ReadsWhatOtherWritersLeave) {
  // Lower-case names, type letters without the high bit, junk in the
  // reserved bytes, no final 0x1A, and bytes after a 0x1A are all tolerated.
  std::string junk = Header("mpath", 'C', 3, 0) + "ab" + Bytes({0});
  // Bytes 13 and 20 lie in the ranges the decoder skips. Junk in 11, 16 or 17 would change the
  // meaning of the entry.
  junk[13] = 0x55;
  junk[20] = 0x77;
  StoredVariables vars;
  ASSERT_OK(DecodeMem(junk, "CONFIG.MEM", &vars));
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].first, "MPATH");
  EXPECT_EQ(vars[0].second.text, "ab");
  // `vars` still holds the entry from the call before. The count stays at 1 because DecodeMem
  // replaces the list and does not append to it.
  ASSERT_OK(DecodeMem(junk + Bytes({0x1A}) + "garbage", "CONFIG.MEM", &vars));
  EXPECT_EQ(vars.size(), 1u);
  ASSERT_OK(DecodeMem(Bytes({0x1A}), "CONFIG.MEM", &vars));
  EXPECT_TRUE(vars.empty());
}

TEST(MemFileTest, DamagedInputIsInvalidData) {
  // A valid entry; the four copies altered below each break one thing in it, so a failing case
  // points to one check in the decoder.
  const std::string good = Header("A", 0xC3, 2, 0) + "x" + Bytes({0});
  std::string dated = Header("D", 0xC4, 1, 0) + Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x7F});  // NaN
  std::string unnamed = good;
  unnamed[0] = 0;
  std::string long_name = good;
  long_name.replace(0, 11, "ABCDEFGHIJK");
  std::string bad_char = good;
  bad_char[0] = '*';
  std::string bad_type = good;
  // 'X' with the high bit set is 0xD8, which is none of the four types.
  bad_type[11] = 'X';
  const std::string cases[] = {
      Header("A", 0xC3, 200, 0) + "short",  // text longer than the file
      Header("N", 0xCE, 10, 0) + "1234",    // number cut short
      Header("L", 0xCC, 1, 0),              // logical without its byte
      good.substr(0, 20),                   // header cut short
      dated,
      unnamed,
      long_name,
      bad_char,
      bad_type,
  };
  for (const std::string& bytes : cases) {
    StoredVariables vars = {{"KEEP", Value::Logical(true)}};
    EXPECT_EQ(DecodeMem(bytes, "CONFIG.MEM", &vars).Message(), "  DOS error 13 CONFIG.MEM");
    EXPECT_EQ(vars.size(), 1u);  // untouched on failure
  }
}

TEST(MemFileTest, EveryTruncationIsCompleteEntriesOrAnError) {
  const std::string full = EncodeMem(
      {{"A", Value::Character("hello")}, {"B", Value::Number(3)}, {"C", Value::Logical(true)}});
  // The entries take 32 + 6, 32 + 8 and 32 + 1 bytes, so they end at 38, 78 and 111. The full text
  // is 112 bytes, and a cut at 111 loses only the final 0x1A. A cut at 0 is an empty file, which
  // reads as no variables.
  for (size_t n = 0; n < full.size(); ++n) {
    StoredVariables vars;
    Status s = DecodeMem(std::string_view(full).substr(0, n), "X.MEM", &vars);
    if (s.ok()) {
      // Only at entry boundaries, with the entries before the cut.
      EXPECT_TRUE(n == 0 || n == 38 || n == 78 || n == 111) << n;
    } else {
      EXPECT_EQ(s.dos_code(), 13) << n;
    }
  }
}

class MemFileOnDiskTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  void SetUp() override {
    dir_ = scratch_.path();
    path_ = dir_ + "/CONFIG.MEM";
  }

  // Reads the raw bytes without ReadMemFile, so a comparison covers the whole file and not just
  // what decodes. A file that cannot be opened gives an empty string.
  std::string Contents() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Counts entries of every kind, so a replacement file left beside the store shows up as a second
  // one.
  size_t FilesInDir() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                             std::filesystem::directory_iterator()));
  }

  std::string dir_;
  std::string path_;
};

TEST_F(MemFileOnDiskTest, WriteReplacesAndReadsBack) {
  ASSERT_OK(WriteMemFile(TestFiles(), path_, {{"PRINTER", Value::Character("EPSONFX")}}));
  ASSERT_OK(WriteMemFile(TestFiles(), path_,
                         {{"PRINTER", Value::Character("TOSHIBA")},
                          {"MRESET", Value::Character(Bytes({27, 26, 73}))}}));
  EXPECT_EQ(FilesInDir(), 1u);  // no replacement left behind
  StoredVariables vars;
  ASSERT_OK(ReadMemFile(TestFiles(), path_, &vars));
  ASSERT_EQ(vars.size(), 2u);
  EXPECT_EQ(Lookup(vars, "PRINTER")->text, "TOSHIBA");
  EXPECT_EQ(Lookup(vars, "MRESET")->text, Bytes({27, 26, 73}));

  EXPECT_EQ(ReadMemFile(TestFiles(), dir_ + "/NONE.MEM", &vars).Message(),
            "  DOS error 2 NONE.MEM");
  // A missing directory on writing gives the same code as a missing file on reading.
  EXPECT_EQ(WriteMemFile(TestFiles(), dir_ + "/no/such/CONFIG.MEM", vars).dos_code(), 2);
}

TEST_F(MemFileOnDiskTest, FailedWriteIsReportedAndKeepsTheOldStore) {
  ASSERT_OK(WriteMemFile(TestFiles(), path_, {{"PRINTER", Value::Character("TOSHIBA")}}));
  const std::string before = Contents();
  // A child whose file size limit is too small for the new store stands in
  // for a full disk.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default, passing the size limit kills the process with this signal. Ignored, it lets the
    // write fail with an error that WriteMemFile can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The new store needs 32 + 201 + 1 = 234 bytes, well over the limit of 64, so the write cannot
    // complete.
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    Status s =
        WriteMemFile(TestFiles(), path_, {{"MPATH", Value::Character(std::string(200, 'p'))}});
    // _exit runs no destructors or exit handlers, so the child does not tear down the fixture the
    // parent still uses. The exit status carries the DOS code to the parent, and 100 would mean
    // that the write succeeded.
    _exit(s.ok() ? 100 : s.dos_code());
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 29);
  EXPECT_EQ(Contents(), before);
  // One file means that the failed write also removed its unfinished replacement.
  EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
}  // namespace quillaby
