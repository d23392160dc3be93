#include "platform/transliteration.h"

#include <dlfcn.h>
#include <iconv.h>
#include <locale.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/utrans.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "services/base/cp437.h"

namespace quillaby {
namespace cp437 {

namespace {

std::u16string Utf16Of(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::u32string Utf32Of(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    out.push_back(c);
  }
  return out;
}

// The code page 437 bytes of `text` (UTF-16), or nothing when one of its
// characters is not in code page 437 or is a control character.
std::optional<std::string> Cp437Of(const std::u16string& text) {
  std::string out;
  for (char32_t c : Utf32Of(text)) {
    std::optional<uint8_t> byte = FromUnicode(c);
    if (!byte || *byte < 0x20) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

// ICU's C interface, looked up in the library loaded at the first call
// (the normalizer and the character properties are in the common library
// it depends on). Its names carry the library's version, as its headers
// rename them.
struct IcuFunctions {
  decltype(&utrans_openU) open = nullptr;
  decltype(&utrans_transUChars) transliterate = nullptr;
  decltype(&utrans_close) close = nullptr;
  const UNormalizer2* nfc = nullptr;
  decltype(&unorm2_normalize) normalize = nullptr;
  decltype(&u_isalpha) is_letter = nullptr;
  decltype(&uscript_getScript) script = nullptr;
};

const IcuFunctions& Icu() {
  static IcuFunctions functions;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    void* library = dlopen("libicui18n.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
    if (!library) return;  // kept loaded for the rest of the run
    functions.open = reinterpret_cast<decltype(&utrans_openU)>(
        dlsym(library, "utrans_openU_" U_ICU_VERSION_SHORT));
    functions.transliterate = reinterpret_cast<decltype(&utrans_transUChars)>(
        dlsym(library, "utrans_transUChars_" U_ICU_VERSION_SHORT));
    functions.close = reinterpret_cast<decltype(&utrans_close)>(
        dlsym(library, "utrans_close_" U_ICU_VERSION_SHORT));
    auto nfc_instance = reinterpret_cast<decltype(&unorm2_getNFCInstance)>(
        dlsym(library, "unorm2_getNFCInstance_" U_ICU_VERSION_SHORT));
    functions.normalize = reinterpret_cast<decltype(&unorm2_normalize)>(
        dlsym(library, "unorm2_normalize_" U_ICU_VERSION_SHORT));
    functions.is_letter =
        reinterpret_cast<decltype(&u_isalpha)>(dlsym(library, "u_isalpha_" U_ICU_VERSION_SHORT));
    functions.script = reinterpret_cast<decltype(&uscript_getScript)>(
        dlsym(library, "uscript_getScript_" U_ICU_VERSION_SHORT));
    UErrorCode error = U_ZERO_ERROR;
    if (nfc_instance) functions.nfc = nfc_instance(&error);
    if (U_FAILURE(error)) functions.nfc = nullptr;
  });
  return functions;
}

// One ICU transliterator per thread: an ICU transliterator is not made to
// be used by several threads at once.
class IcuTransliterator {
 public:
  IcuTransliterator() : icu_(&Icu()) {
    if (!icu_->open || !icu_->transliterate || !icu_->close) return;
    const std::u16string id = u"Any-Latin; Latin-ASCII";
    UErrorCode error = U_ZERO_ERROR;
    transliterator_ = icu_->open(id.data(), static_cast<int32_t>(id.size()), UTRANS_FORWARD,
                                 nullptr, 0, nullptr, &error);
    if (U_FAILURE(error)) transliterator_ = nullptr;
  }
  ~IcuTransliterator() {
    if (transliterator_) icu_->close(transliterator_);
  }
  IcuTransliterator(const IcuTransliterator&) = delete;
  IcuTransliterator& operator=(const IcuTransliterator&) = delete;

  // The Latin form of `original`, or nothing when ICU is missing or leaves
  // it as it is.
  std::optional<std::u16string> Convert(std::u32string_view original_text) {
    if (!transliterator_) return std::nullopt;
    std::u16string original = Utf16Of(original_text);
    // Room for what a letter becomes: Latin forms run to a few letters each.
    std::u16string text = original;
    text.resize(original.size() * 8 + 64);
    int32_t length = static_cast<int32_t>(original.size());
    int32_t limit = length;
    UErrorCode error = U_ZERO_ERROR;
    icu_->transliterate(transliterator_, text.data(), &length, static_cast<int32_t>(text.size()), 0,
                        &limit, &error);
    if (U_FAILURE(error)) return std::nullopt;
    text.resize(static_cast<size_t>(length));
    if (text == original) return std::nullopt;
    return text;
  }

 private:
  const IcuFunctions* icu_;
  UTransliterator* transliterator_ = nullptr;
};

IcuTransliterator& ThreadTransliterator() {
  thread_local IcuTransliterator icu;
  return icu;
}

// The C library's transliteration to code page 437, under C.UTF-8 whatever
// locale the program runs in: iconv takes its table from the calling
// thread's locale. One descriptor per thread, as iconv_t carries state.
class IconvTransliterator {
 public:
  IconvTransliterator() : locale_(newlocale(LC_ALL_MASK, "C.UTF-8", nullptr)) {
    if (!locale_) locale_ = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t previous = uselocale(locale_);
    cd_ = iconv_open("CP437//TRANSLIT", "UTF-8");
    uselocale(previous);
  }
  ~IconvTransliterator() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    if (locale_) freelocale(locale_);
  }
  IconvTransliterator(const IconvTransliterator&) = delete;
  IconvTransliterator& operator=(const IconvTransliterator&) = delete;

  // The converted bytes, or nothing when iconv is unavailable or fails.
  std::optional<std::string> Convert(char32_t c) {
    if (cd_ == reinterpret_cast<iconv_t>(-1) || !locale_) return std::nullopt;
    std::string utf8;
    AppendUtf8(c, utf8);
    locale_t previous = uselocale(locale_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[32];
    char* in_ptr = utf8.data();
    size_t in_left = utf8.size();
    char* out_ptr = out;
    size_t out_left = sizeof out;
    size_t done = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
    uselocale(previous);
    if (done == static_cast<size_t>(-1)) return std::nullopt;
    return std::string(out, out_ptr);
  }

 private:
  locale_t locale_;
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
  if (IsCombiningMark(c)) return std::string();  // left off
  if (std::optional<std::u16string> latin = ThreadTransliterator().Convert(std::u32string(1, c))) {
    if (std::optional<std::string> bytes = Cp437Of(*latin)) return bytes;
  }
  thread_local IconvTransliterator iconv_table;
  std::optional<std::string> bytes = iconv_table.Convert(c);
  // iconv writes "?" for a character it cannot transliterate.
  if (!bytes || bytes->empty() || *bytes == "?") return std::nullopt;
  for (char b : *bytes) {
    if (static_cast<unsigned char>(b) < 0x20) return std::nullopt;
  }
  return bytes;
}

std::u32string Composed(std::u32string_view text) {
  const IcuFunctions& icu = Icu();
  if (!icu.nfc || !icu.normalize) return std::u32string(text);
  std::u16string utf16 = Utf16Of(text);
  // Composing never lengthens text much; the length ICU asks for otherwise.
  std::u16string out(utf16.size() + 16, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = icu.normalize(icu.nfc, utf16.data(), static_cast<int32_t>(utf16.size()),
                                   out.data(), static_cast<int32_t>(out.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<size_t>(length));
      continue;
    }
    if (U_FAILURE(error)) break;
    out.resize(static_cast<size_t>(length));
    return Utf32Of(out);
  }
  return std::u32string(text);
}

size_t WordEnd(std::u32string_view text, size_t at) {
  const IcuFunctions& icu = Icu();
  if (!icu.is_letter || at >= text.size() || !icu.is_letter(static_cast<UChar32>(text[at]))) {
    return at;
  }
  while (++at < text.size() &&
         (icu.is_letter(static_cast<UChar32>(text[at])) || IsCombiningMark(text[at]))) {
  }
  return at;
}

std::optional<std::string> TransliteratedWord(std::u32string_view word) {
  const IcuFunctions& icu = Icu();
  if (!icu.script) return std::nullopt;
  bool foreign = std::any_of(word.begin(), word.end(), [&](char32_t c) {
    if (FromUnicode(c)) return false;
    UErrorCode error = U_ZERO_ERROR;
    UScriptCode script = icu.script(static_cast<UChar32>(c), &error);
    return U_SUCCESS(error) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
           script != USCRIPT_INHERITED;
  });
  if (!foreign) return std::nullopt;
  std::optional<std::u16string> latin = ThreadTransliterator().Convert(word);
  return latin ? Cp437Of(*latin) : std::nullopt;
}

bool IsCombiningMark(char32_t c) {
  // The blocks of combining diacritical marks, their supplements and
  // extensions, those for symbols and the half marks.
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

}  // namespace cp437
}  // namespace quillaby
