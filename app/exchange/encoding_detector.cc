#include "app/exchange/encoding_detector.h"

#include <uchardet.h>

#include <optional>

#include "app/exchange/text_encoding.h"
#include "services/base/cp437.h"

namespace quillaby {

namespace {

bool IsAsciiLetter(uint8_t b) { return (b | 0x20) >= 'a' && (b | 0x20) <= 'z'; }

// A letter of Western European text: those of Latin-1 and the few that
// Windows-1252 adds (Œ œ Š š Ž ž Ÿ).
bool IsWesternLetter(char32_t c) {
  return (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xBA ||
         c == 0x152 || c == 0x153 || c == 0x160 || c == 0x161 || c == 0x17D || c == 0x17E ||
         c == 0x178;
}

// A letter of Greek or Cyrillic, whose single-byte encodings put them where
// code page 437 has box characters and Western letters.
bool IsGreekOrCyrillicLetter(char32_t c) {
  return (c >= 0x386 && c <= 0x3FF && c != 0x387) || (c >= 0x400 && c <= 0x4FF);
}

bool IsWordByte(uint8_t b) { return b >= 0x80 || IsAsciiLetter(b); }

// Which character each byte above 127 is in `encoding` (0 where none).
std::array<char32_t, 128> HighCharacters(const std::string& encoding) {
  std::array<char32_t, 128> out{};
  std::unique_ptr<TextDecoder> decoder = TextDecoder::For(encoding);
  if (!decoder) return out;
  for (int b = 0x80; b < 0x100; ++b) {
    std::string utf8;
    decoder->Decode(std::string(1, static_cast<char>(b)), &utf8);
    decoder->Finish(&utf8);
    size_t pos = 0;
    std::optional<char32_t> c = utf8.empty() ? std::nullopt : NextUtf8(utf8, &pos);
    if (c && pos == utf8.size() && *c != 0xFFFD) out[b - 0x80] = *c;
  }
  return out;
}

bool IsSingleByte(const std::string& name) {
  static constexpr std::string_view kMultiByte[] = {"utf-", "shift_jis", "euc-", "gb18030",
                                                    "big5", "iso-2022",  "hz-",  "ucs-"};
  for (std::string_view m : kMultiByte) {
    if (name.starts_with(m)) return false;
  }
  return true;
}

}  // namespace

EncodingDetector::EncodingDetector(std::string fallback)
    : fallback_(std::move(fallback)), detector_(uchardet_new()) {}

EncodingDetector::~EncodingDetector() { uchardet_delete(detector_); }

void EncodingDetector::CheckUtf8(std::string_view bytes) {
  std::string joined = utf8_tail_ + std::string(bytes);
  // Keep a character the piece cuts off for the next piece.
  size_t end = joined.size();
  for (size_t back = 1; back <= 3 && back <= joined.size(); ++back) {
    auto lead = static_cast<uint8_t>(joined[joined.size() - back]);
    if ((lead & 0xC0) == 0x80) continue;
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > back) end = joined.size() - back;
    break;
  }
  utf8_tail_ = joined.substr(end);
  if (!IsValidUtf8(std::string_view(joined).substr(0, end))) utf8_ = false;
}

void EncodingDetector::Feed(std::string_view bytes) {
  if (start_.size() < kStart) start_.append(bytes.substr(0, kStart - start_.size()));
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    if (end == std::string_view::npos && partial_.size() + bytes.size() < kLongLine) {
      partial_.append(bytes);
      return;
    }
    std::string_view piece = bytes.substr(0, end == std::string_view::npos ? end : end + 1);
    bytes.remove_prefix(piece.size());
    if (partial_.empty()) {
      FeedLine(piece);
    } else {
      partial_.append(piece);
      FeedLine(partial_);
      partial_.clear();
    }
  }
}

// Only the lines that hold a byte above 127 tell encodings apart; the
// others, most of most files, are left out of the library's work: given
// every byte it named no sample otherwise, and an import of 9,000
// MealMaster recipes took 40% more instructions. Lines go in whole,
// whatever the pieces, since the library weighs the words of each call
// apart.
void EncodingDetector::FeedLine(std::string_view line) {
  bool checked = !utf8_tail_.empty();
  if (checked) CheckUtf8(line);
  if (IsAscii(line)) {
    // Only its ends can stand next to a byte above 127.
    if (last_high_ && IsAsciiLetter(line.front())) ++beside_letter_[last_high_ - 0x80];
    after_letter_ = IsAsciiLetter(line.back());
    last_high_ = 0;
    return;
  }
  ascii_ = false;
  uchardet_handle_data(detector_, line.data(), line.size());
  SampleWords(line);
  if (utf8_ && !checked) CheckUtf8(line);
  for (char c : line) {
    auto b = static_cast<uint8_t>(c);
    if (b < 0x80) {
      bool letter = IsAsciiLetter(b);
      if (letter && last_high_) ++beside_letter_[last_high_ - 0x80];
      after_letter_ = letter;
      last_high_ = 0;
      continue;
    }
    if (after_letter_) ++beside_letter_[b - 0x80];
    after_letter_ = false;
    last_high_ = b;
  }
}

void EncodingDetector::SampleWords(std::string_view line) {
  size_t start = 0;
  bool high = false;
  for (size_t i = 0; i <= line.size() && words_.size() < kWordSample; ++i) {
    auto b = i < line.size() ? static_cast<uint8_t>(line[i]) : uint8_t{0};
    if (IsWordByte(b)) {
      high |= b >= 0x80;
      continue;
    }
    if (high) words_.append(line.substr(start, i - start)).push_back(' ');
    start = i + 1;
    high = false;
  }
}

bool EncodingDetector::GreekOrCyrillicWordsWin(const std::array<char32_t, 128>& theirs) const {
  size_t script_words = 0, western_words = 0;
  size_t start = 0;
  for (size_t end; (end = words_.find(' ', start)) != std::string::npos; start = end + 1) {
    bool script = true, western = true;
    for (size_t i = start; i < end; ++i) {
      auto b = static_cast<uint8_t>(words_[i]);
      script &= b >= 0x80 && IsGreekOrCyrillicLetter(theirs[b - 0x80]);
      western &= b < 0x80 || IsWesternLetter(cp437::ToUnicode(b));
    }
    script_words += script;
    western_words += western;
  }
  return script_words > western_words;
}

std::string EncodingDetector::Finish() {
  if (!partial_.empty()) FeedLine(partial_);
  partial_.clear();
  uchardet_data_end(detector_);
  if (start_.starts_with("\xFF\xFE") || start_.starts_with("\xFE\xFF")) return "utf-16";
  if (ascii_) return "ascii";
  if (utf8_ && utf8_tail_.empty()) return "utf-8";
  std::string named = EncodingName(uchardet_get_charset(detector_));
  if (named.empty() || named == "ascii" || !TextDecoder::For(named)) named = fallback_;
  if (!IsSingleByte(named) || named == "cp437") return named;
  // Each byte counts as often as it stands next to a letter, for the
  // encoding in which it is a letter.
  std::array<char32_t, 128> theirs = HighCharacters(named);
  if (GreekOrCyrillicWordsWin(theirs)) return named;
  uint64_t ours_score = 0, theirs_score = 0;
  for (int i = 0; i < 128; ++i) {
    if (IsWesternLetter(cp437::ToUnicode(static_cast<uint8_t>(0x80 + i)))) {
      ours_score += beside_letter_[i];
    }
    if (IsWesternLetter(theirs[i])) theirs_score += beside_letter_[i];
  }
  if (ours_score > theirs_score) return "cp437";
  if (theirs_score > ours_score) return named;
  return fallback_ == "cp437" ? "cp437" : named;
}

}  // namespace quillaby
