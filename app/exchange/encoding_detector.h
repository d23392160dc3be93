// EncodingDetector: which encoding a text file was saved in, from all of its
// bytes, fed in pieces of any size. Well-formed UTF-8
// (with or without a byte-order mark) is utf-8, pure 7-bit text ascii; for anything else the
// uchardet library decides (a UTF-16 byte-order mark says UTF-16), except that code page 437, which
// it does not know, is weighed against the single-byte encoding it names: the one in which more of
// the bytes above 127 that stand next to a letter are Western European letters wins (in code page
// 437 "Cr\x8Ame" is "Crème", in Windows-1252 "CrŠme", and "\x82" inside a
// word would be a low quotation mark).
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

  static constexpr size_t kStart = 2;
  static constexpr size_t kLongLine = 64 * 1024;  // taken in parts beyond this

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
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_ENCODING_DETECTOR_H_
