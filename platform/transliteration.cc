#include "platform/transliteration.h"

#include <iconv.h>

#include <cerrno>

#include "services/base/cp437.h"

namespace quillaby {
namespace cp437 {

namespace {

// One conversion descriptor per thread: iconv_t carries shift state and is
// not safe to share, and opening one per character would be slow.
class Converter {
 public:
  Converter() : cd_(iconv_open("CP437//TRANSLIT", "UTF-8")) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The converted bytes, or nothing when iconv is unavailable or fails.
  std::optional<std::string> Convert(const std::string& utf8) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[32];
    char* in_ptr = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* out_ptr = out;
    size_t out_left = sizeof out;
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    return std::string(out, out_ptr);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> Transliterate(char32_t c) {
  if (std::optional<uint8_t> byte = FromUnicode(c)) return std::string(1, static_cast<char>(*byte));
  // Control characters and lone surrogates have no form; iconv would pass
  // the first through unchanged.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    return std::nullopt;
  }
  thread_local Converter converter;
  std::string utf8;
  AppendUtf8(c, utf8);
  std::optional<std::string> bytes = converter.Convert(utf8);
  // iconv writes "?" for a character it cannot transliterate.
  if (!bytes || bytes->empty() || *bytes == "?") return std::nullopt;
  for (char b : *bytes) {
    if (static_cast<unsigned char>(b) < 0x20) return std::nullopt;
  }
  return bytes;
}

}  // namespace cp437
}  // namespace quillaby
