// TextDecoder: the text of an exchange file, in the encoding it was saved
// in, turned into UTF-8 piece by piece (a character cut between two pieces
// is kept for the next). Encodings are named as the import's --encoding
// takes them: utf-8, utf-16, cp437, cp1252, latin1, latin9, ascii, or any
// other name the C library's iconv knows.
#ifndef QUILLABY_APP_EXCHANGE_TEXT_DECODER_H_
#define QUILLABY_APP_EXCHANGE_TEXT_DECODER_H_

#include <iconv.h>

#include <memory>
#include <string>
#include <string_view>

namespace quillaby {

// The short name of an encoding (cp1252 for Windows-1252, latin1 for
// ISO-8859-1...), lower case.
std::string EncodingName(std::string_view name);

class TextDecoder {
 public:
  // A decoder from `encoding`, or nullptr when no such encoding is known.
  static std::unique_ptr<TextDecoder> For(std::string_view encoding);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Appends the UTF-8 of `bytes` to *utf8. A UTF-8 byte-order mark at the
  // start is dropped; bytes that are no character of the encoding become
  // U+FFFD, which the code page 437 conversion counts as unknown.
  void Decode(std::string_view bytes, std::string* utf8);
  // The end of the text: an incomplete character left over is U+FFFD.
  void Finish(std::string* utf8);

 private:
  explicit TextDecoder(iconv_t cd) : cd_(cd) {}

  iconv_t cd_;  // (iconv_t)-1 for UTF-8, passed through
  std::string pending_;
  bool started_ = false;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_TEXT_DECODER_H_
