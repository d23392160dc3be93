/*
 * Checks the piece stream with texts cut at awkward places: inside a character, inside the byte
 * order mark and inside a bad line. The streams draw on a vector through a lambda that gives an
 * empty string once the vector is used up, which ends the text. The tests cover the text passed
 * on, the line of an offset, and errors found beyond the reader's place.
 */
#include "app/exchange/utf8_piece_stream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace quillaby {
namespace {

struct Read {
  std::string text;
  ReadError error;
};

Read ReadAll(const std::vector<std::string>& pieces) {
  size_t given = 0;
  Utf8PieceStream stream([&] { return given < pieces.size() ? pieces[given++] : std::string(); });
  Read r;
  r.text.assign(std::istreambuf_iterator<char>(&stream), std::istreambuf_iterator<char>());
  // Read only after the text is drained, since the error is set on the way.
  r.error = stream.error();
  return r;
}

// Each case gives the pieces, the text that must come through and the line of the error. Where a
// bad line is spread over two pieces, its sound beginning has already been passed on, as "thr"
// shows.
TEST(Utf8PieceStreamTest, PassesCheckedTextOnAndStopsAtTheFirstBadLine) {
  struct Case {
    std::vector<std::string> pieces;
    std::string text;
    int error_line;  // 0: none
  } cases[] = {
      {{"ab", "", "cd"}, "ab", 0},  // an empty piece is the end
      {{"\xEF\xBB", "\xBF{}"}, "{}", 0},
      {{"\xEF\xBB\xBF", "\xEF\xBB\xBFx"}, "\xEF\xBB\xBFx", 0},  // only the first mark
      {{"a\xE2", "\x82", "\xAC\n"}, "a\xE2\x82\xAC\n", 0},
      {{"a\n\xF0\x9F", "\x98\x80\nb"}, "a\n\xF0\x9F\x98\x80\nb", 0},
      // The piece with the bad line is not passed on, nor anything after it.
      {{"one\n", "two\n\xC3(", "four"}, "one\n", 3},
      {{"one\n", "two\nthr\xC3", "(ee\n", "four"}, "one\ntwo\nthr", 3},
      {{"one\ntwo\xE2\x82"}, "one\ntwo", 2},  // cut at the end of the text
      {{"\x80"}, "", 1},
      {{"a\n", "\n\xED\xA0\x80"}, "a\n", 3},  // a surrogate
  };
  for (const Case& c : cases) {
    Read r = ReadAll(c.pieces);
    EXPECT_EQ(r.text, c.text) << c.pieces[0];
    EXPECT_EQ(r.error.line, c.error_line) << c.pieces[0];
    EXPECT_EQ(r.error.message, c.error_line ? "invalid UTF-8" : "") << c.pieces[0];
  }
}

TEST(Utf8PieceStreamTest, NamesTheLineOfAnOffsetInThePieceBeingRead) {
  std::vector<std::string> pieces = {"a\nb", "c\n\nd"};
  size_t given = 0;
  Utf8PieceStream stream([&] { return given < pieces.size() ? pieces[given++] : std::string(); });
  EXPECT_EQ(stream.sbumpc(), 'a');
  EXPECT_EQ(stream.LineAt(0), 1);
  EXPECT_EQ(stream.LineAt(1), 1);  // the line end belongs to its line
  EXPECT_EQ(stream.LineAt(2), 2);
  for (int i = 0; i < 3; ++i) stream.sbumpc();
  EXPECT_EQ(stream.LineAt(3), 2);
  EXPECT_EQ(stream.LineAt(2), 2);  // the byte before the piece
  EXPECT_EQ(stream.LineAt(5), 3);
  EXPECT_EQ(stream.LineAt(6), 4);
}

TEST(Utf8PieceStreamTest, CheckingTheRestFindsABadLineFurtherOn) {
  std::vector<std::string> pieces = {"ok\n", "fine\n", "\xFF\n"};
  size_t given = 0;
  Utf8PieceStream stream([&] { return given < pieces.size() ? pieces[given++] : std::string(); });
  EXPECT_EQ(stream.sbumpc(), 'o');
  // Only the first piece has been fetched, so the bad third one is not known yet.
  EXPECT_EQ(stream.error().message, "");
  stream.CheckRest();
  EXPECT_EQ(stream.error().line, 3);
  EXPECT_EQ(stream.error().message, "invalid UTF-8");
}

}  // namespace
}  // namespace quillaby
