// EncodingDetector: which encoding a text file was saved in, from all of its
// bytes, fed in pieces of any size. Well-formed UTF-8
// (with or without a byte-order mark) is utf-8, pure 7-bit text ascii; for anything else the
// uchardet library decides (a UTF-16 byte-order mark says UTF-16), except that code page 437, which
// it does not know, is weighed against the single-byte encoding it names: the one in which more of
// the bytes above 127 that stand next to a letter are Western European letters wins (in code page
// 437 "Cr\x8Ame" is "Crème", in Windows-1252 "CrŠme", and "\x82" inside a
// word would be a low quotation mark). A Greek or Cyrillic encoding the
// library names is taken when more words hold only that script's letters in
// it than hold only Western letters in code page 437 (whose box characters
// its letters would be).
#ifndef QUILLABY_APP_EXCHANGE_ENCODING_DETECTOR_H_
#define QUILLABY_APP_EXCHANGE_ENCODING_DETECTOR_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/exchange/text_decoder.h"

struct uchardet;

namespace quillaby {

class EncodingDetector {
 public:
  // `fallback`: the answer when the bytes do not tell (cp437 for
  // MealMaster, cp1252 for the others), also the winner of a tie.
  explicit EncodingDetector(std::string fallback);
  ~EncodingDetector();
  EncodingDetector(const EncodingDetector&) = delete;
  EncodingDetector& operator=(const EncodingDetector&) = delete;

  void Feed(std::string_view bytes);
  // The encoding's short name (as EncodingName gives it), after the last Feed.
  std::string Finish();

 private:
  void FeedLine(std::string_view line);
  void CheckUtf8(std::string_view bytes);
  void SampleWords(std::string_view line);
  // Whether more of the sampled words are Greek or Cyrillic letters alone
  // in the encoding whose bytes above 127 are `theirs` than are letters of
  // Western text in code page 437.
  bool GreekOrCyrillicWordsWin(const std::array<char32_t, 128>& theirs) const;

  static constexpr size_t kStart = 2;
  static constexpr size_t kLongLine = 64 * 1024;  // taken in parts beyond this
  static constexpr size_t kWordSample = 64 * 1024;

  std::string fallback_;
  struct uchardet* detector_;
  std::string start_;    // the first kStart bytes, for a byte-order mark
  std::string partial_;  // a line not yet ended
  bool ascii_ = true;
  bool utf8_ = true;
  std::string utf8_tail_;      // the start of a character cut between pieces
  bool after_letter_ = false;  // the last byte seen is an ASCII letter
  uint8_t last_high_ = 0;      // ... or a byte above 127 (then it)
  // How often each byte above 127 stands next to an ASCII letter.
  std::array<uint64_t, 128> beside_letter_{};
  // The first words (runs of letters and bytes above 127) that hold a byte
  // above 127, each followed by a blank, up to kWordSample bytes.
  std::string words_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_ENCODING_DETECTOR_H_
