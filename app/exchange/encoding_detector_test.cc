/*
 * Checks that EncodingDetector names the encoding of sample recipes and that TextDecoder turns the
 * same bytes back into the text. The samples are written in UTF-8, saved by Encoded in the
 * encoding under test, then cut into pieces of 1 byte, 7 bytes and the whole, since neither class
 * may depend on where a piece ends. Further cases cover input that gives no clear answer and bytes
 * that are no character.
 */
#include "app/exchange/encoding_detector.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "app/exchange/text_decoder.h"

namespace quillaby {
namespace {

// `utf8` saved in `encoding` (iconv's name).
std::string Encoded(const std::string& utf8, const char* encoding) {
  // iconv_open takes the target encoding first and the source second.
  iconv_t cd = iconv_open(encoding, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
  // Four bytes for each input byte, and four more, leave room for UTF-16, which doubles ASCII and
  // may add a byte-order mark.
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* o = out.data();
  size_t out_left = out.size();
  EXPECT_NE(iconv(cd, &in, &in_left, &o, &out_left), static_cast<size_t>(-1)) << encoding;
  iconv_close(cd);
  // iconv has lowered out_left by what it wrote, so the difference is the length of the result.
  out.resize(out.size() - out_left);
  return out;
}

// Each call needs a detector of its own, as Finish ends its work. Empty input makes no Feed at
// all, and a piece of 0 would never end the loop.
std::string Detect(const std::string& bytes, const std::string& fallback, size_t piece) {
  EncodingDetector detector(fallback);
  for (size_t i = 0; i < bytes.size(); i += piece) detector.Feed(bytes.substr(i, piece));
  return detector.Finish();
}

std::string Decode(const std::string& bytes, const std::string& encoding, size_t piece) {
  std::unique_ptr<TextDecoder> decoder = TextDecoder::For(encoding);
  EXPECT_NE(decoder, nullptr) << encoding;
  std::string utf8;
  for (size_t i = 0; i < bytes.size(); i += piece) decoder->Decode(bytes.substr(i, piece), &utf8);
  // Finish gives out what the decoder still holds of a character that the last piece began.
  decoder->Finish(&utf8);
  return utf8;
}

// Recipes as the old archives hold them, in letters all the encodings have.
const std::string kFrench =
    "      Title: Cr\u00e8me br\u00fbl\u00e9e \u00e0 l'orange\n"
    " Categories: Desserts, Fran\u00e7ais\n"
    "      1/2 c  Cr\u00e8me fra\u00eeche; \u00bd cup sugar\n"
    "  Fouettez la cr\u00e8me, d\u00e9posez, cuire \u00e0 150\u00b0. Tr\u00e8s bon, gar\u00e7on!\n";
// In a single-byte encoding the ü of "Grüße" counts once, beside the r, and the ß once, beside the
// e. The ¼ stands between blanks and adds nothing to the letter counts.
const std::string kGerman =
    "      Title: K\u00e4sesp\u00e4tzle mit R\u00f6stzwiebeln\n"
    "    250 g  Mehl; gro\u00dfe Eier, \u00bc l Milch\n"
    "  Die Zwiebeln in Butter br\u00e4unen, den K\u00e4se dar\u00fcber streuen. Gr\u00fc\u00dfe!\n";

TEST(EncodingDetectorTest, TheSameRecipesInEachEncoding) {
  struct Case {
    const char* iconv;
    std::string name;
  } cases[] = {
      {"UTF-8", "utf-8"},       {"CP437", "cp437"},   {"CP1252", "cp1252"},
      {"ISO-8859-1", "latin1"}, {"UTF-16", "utf-16"},
  };
  for (const std::string& text : {kFrench, kGerman, kFrench + kGerman}) {
    for (const Case& c : cases) {
      std::string bytes = Encoded(text, c.iconv);
      for (const char* fallback : {"cp437", "cp1252"}) {
        // Pieces of 7 bytes, an odd number, also split the two-byte units of UTF-16.
        for (size_t piece : {size_t{1}, size_t{7}, bytes.size()}) {
          // The é shows how the weighing works: code page 437 has it at 0x82, a quotation mark in
          // Windows-1252, while Windows-1252 has it at 0xE9, a Greek letter in code page 437.
          // Either way only the right encoding scores.
          std::string found = Detect(bytes, fallback, piece);
          // Text that is the same in Windows-1252 and Latin-1 may be named either.
          bool western = c.name == "latin1" || c.name == "cp1252";
          if (western && (found == "latin1" || found == "cp1252")) found = c.name;
          EXPECT_EQ(found, c.name) << text.substr(0, 30) << " pieces of " << piece;
          // Decoded by the expected name, since the found one may be its Western twin.
          EXPECT_EQ(Decode(bytes, c.name, piece), text) << c.name << " pieces of " << piece;
        }
      }
    }
  }
}

// The library names the encodings of other languages from the whole text,
// the ASCII around their letters included.
TEST(EncodingDetectorTest, OtherLanguagesAsTheLibraryNamesThem) {
  const std::string russian =
      "\u0411\u043e\u0440\u0449 \u0443\u043a\u0440\u0430\u0438\u043d\u0441\u043a\u0438"
      "\u0439. \u0421\u0432\u0451\u043a\u043b\u0430, \u043a\u0430\u043f\u0443\u0441\u0442"
      "\u0430, \u043a\u0430\u0440\u0442\u043e\u0444\u0435\u043b\u044c, \u043c\u043e\u0440"
      "\u043a\u043e\u0432\u044c \u0438 \u043b\u0443\u043a. \u0412\u0430\u0440\u0438\u0442"
      "\u044c \u043d\u0430 \u043c\u0435\u0434\u043b\u0435\u043d\u043d\u043e\u043c \u043e"
      "\u0433\u043d\u0435 \u0434\u0432\u0430 \u0447\u0430\u0441\u0430, \u043f\u043e\u0434"
      "\u0430\u0432\u0430\u0442\u044c \u0441\u043e \u0441\u043c\u0435\u0442\u0430\u043d"
      "\u043e\u0439 \u0438 \u0447\u0435\u0441\u043d\u043e\u043a\u043e\u043c.\n";
  // No word here is Greek or Cyrillic, so the letter counts decide. Of the Polish letters only ó
  // is also a Western European one: in "sól" it stands beside two letters and gives the library's
  // encoding 2 points, against 0 for code page 437.
  const std::string polish =
      "\u017burek staropolski z jajkiem. Zakwas \u017cytni, bia\u0142a kie\u0142basa, "
      "ziemniaki, czosnek, majeranek. Gotowa\u0107 powoli, doda\u0107 \u015bmietan\u0119 i "
      "s\u00f3l.\n";
  struct Case {
    const std::string& text;
    const char* iconv;
    std::string name;
  } cases[] = {
      {russian, "KOI8-R", "koi8-r"},         {russian, "CP1251", "windows-1251"},
      {russian, "ISO-8859-5", "iso-8859-5"}, {polish, "CP1250", "windows-1250"},
      {polish, "ISO-8859-2", "iso-8859-2"},
  };
  for (const Case& c : cases) {
    // The header line is plain ASCII and never reaches the library. The second line goes in whole,
    // its ASCII start included, even when it is fed byte by byte.
    std::string bytes =
        "NAME,I1,RECIPE1\r\nSoup,1 c water,\"" + Encoded(c.text, c.iconv) + "\"\r\n";
    for (size_t piece : {size_t{1}, size_t{7}, bytes.size()}) {
      EXPECT_EQ(Detect(bytes, "cp1252", piece), c.name) << c.iconv << " pieces of " << piece;
    }
  }
}

// MealMaster recipes in the single-byte encodings of other scripts: the
// library names them, and their letters stand in words of that script,
// where code page 437 would give box characters.
const std::string kRussianRecipe =
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n"
    "      Title: Борщ украинский\n"
    " Categories: Супы\n"
    "      Yield: 6 порций\n\n"
    "    500 g  Свёкла\n"
    "    300 g  Капуста\n"
    "      2    Морковь\n\n"
    "  Варить на медленном "
    "огне два часа, подавать "
    "со сметаной.\n\n"
    "MMMMM\n";
// Words without a byte above 127, such as "Title" or the measure "g", are not sampled, so the
// ASCII frame of the recipe counts for neither side.
const std::string kGreekRecipe =
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n"
    "      Title: Μουσακάς\n"
    " Categories: Κυρίως\n"
    "      Yield: 6 μερίδες\n\n"
    "      3    Μελιτζάνες\n"
    "    500 g  Κιμάς\n"
    "      1 c  Γάλα\n\n"
    "  Ψήνουμε τις μελιτζάνες "
    "και στρώνουμε το κιμά "
    "στο ταψί. Ψήνουμε μία "
    "ώρα.\n\n"
    "MMMMM\n";

TEST(EncodingDetectorTest, MealMasterFilesOfOtherScripts) {
  struct Case {
    const std::string& text;
    const char* iconv;
    std::string name;
  } cases[] = {
      {kRussianRecipe, "KOI8-R", "koi8-r"},         {kRussianRecipe, "CP1251", "windows-1251"},
      {kRussianRecipe, "ISO-8859-5", "iso-8859-5"}, {kRussianRecipe, "CP866", "ibm866"},
      {kGreekRecipe, "ISO-8859-7", "iso-8859-7"},
  };
  // IBM866 is the closest case, as many of its letters share bytes with Western letters of code
  // page 437: "два" is A4 A2 A0, which reads "ñóá" there and counts for both sides. Words such as
  // "Борщ", whose о is the mark « there, tip the balance.
  for (const Case& c : cases) {
    std::string bytes = Encoded(c.text, c.iconv);
    for (size_t piece : {size_t{1}, size_t{7}, bytes.size()}) {
      EXPECT_EQ(Detect(bytes, "cp437", piece), c.name) << c.iconv << " pieces of " << piece;
    }
  }
}

TEST(EncodingDetectorTest, TextThatDoesNotTell) {
  struct Case {
    std::string bytes;
    std::string fallback;
    std::string found;
  } cases[] = {
      {"Plain soup\r\n", "cp437", "ascii"},
      {"", "cp1252", "ascii"},
      {"\xEF\xBB\xBFPlain soup\r\n", "cp437", "utf-8"},
      {"Soup, " +
           std::string("\xC3\xA0 la fran\xC3\xA7"
                       "aise") +
           ", and one stray \xE9",
       "cp437", "utf-8"},  // UTF-8 with a fault stays UTF-8: the reader names the line
      {"1 \xAB cup", "cp437", "cp437"},  // a lone byte between blanks: the fallback
  };
  // Each text fits in one piece of 64 bytes. The stray 0xE9 at the end looks like the start of a
  // longer character and stays in utf8_tail_, so there "utf-8" is the library's answer, not that
  // of the detector's own check. For 0xAB both scores are 0, and the tie goes to the fallback.
  for (const Case& c : cases) EXPECT_EQ(Detect(c.bytes, c.fallback, 64), c.found) << c.bytes;
}

// A byte-order mark is dropped even when it comes one byte at a time.
TEST(TextDecoderTest, MarksAndBytesThatAreNoCharacter) {
  EXPECT_EQ(Decode("\xEF\xBB\xBF"
                   "caf\xC3\xA9",
                   "utf-8", 1),
            "caf\xC3\xA9");
  EXPECT_EQ(Decode("\xEF\xBB", "utf-8", 1), "\xEF\xBB");  // too short to be a mark
  // Windows-1252 has no character at 0x81, so U+FFFD, EF BF BD in UTF-8, takes its place.
  EXPECT_EQ(Decode("a\x81z", "cp1252", 2), "a\xEF\xBF\xBDz");
  // The length 5 is given because the text holds a zero byte. After the mark and the "a" one byte
  // is left, half a UTF-16 unit, which becomes U+FFFD at Finish.
  EXPECT_EQ(Decode(std::string("\xFF\xFE"
                               "a\0\xAC",
                               5),
                   "utf-16", 1),
            "a\xEF\xBF\xBD");
  // EncodingDetector::Finish relies on this nullptr to turn to its fallback when the library names
  // an encoding that cannot be decoded.
  EXPECT_EQ(TextDecoder::For("klingon"), nullptr);
  EXPECT_EQ(EncodingName("WINDOWS-1252"), "cp1252");
  EXPECT_EQ(EncodingName("ISO-8859-15"), "latin9");
  EXPECT_EQ(EncodingName("KOI8-R"), "koi8-r");
}

}  // namespace
}  // namespace quillaby
