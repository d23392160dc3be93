/*
 * Turns encoded text into UTF-8 through iconv, or passes it on as it is when the source is taken
 * as UTF-8. For looks the name up in the alias table and opens the conversion, which the
 * destructor closes. Decode takes the pieces in order, keeping in pending_ what cannot be settled
 * yet: first a possible byte-order mark, later a character cut off. Finish must come last, to
 * settle what is still held.
 */
#include "app/exchange/text_decoder.h"

#include <cctype>
#include <cerrno>

namespace quillaby {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

struct Alias {
  std::string_view name;    // ours
  std::string_view iconv;   // the C library's
  std::string_view others;  // names it is also given, blank-separated
};

constexpr Alias kAliases[] = {
    {"utf-8", "UTF-8", "utf8"},
    {"ascii", "UTF-8", "us-ascii ansi_x3.4-1968"},
    {"utf-16", "UTF-16", "utf16"},
    {"cp437", "CP437", "ibm437 437"},
    {"cp1252", "CP1252", "windows-1252"},
    {"latin1", "ISO-8859-1", "iso-8859-1 iso8859-1 latin-1"},
    {"latin9", "ISO-8859-15", "iso-8859-15 iso8859-15 latin-9"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const Alias* FindAlias(std::string_view name) {
  std::string lower = Lower(name);
  for (const Alias& a : kAliases) {
    if (lower == a.name) return &a;
    std::string_view others = a.others;
    while (!others.empty()) {
      size_t blank = others.find(' ');
      if (others.substr(0, blank) == lower) return &a;
      if (blank == std::string_view::npos) break;
      others.remove_prefix(blank + 1);
    }
  }
  return nullptr;
}

}  // namespace

std::string EncodingName(std::string_view name) {
  const Alias* alias = FindAlias(name);
  return alias ? std::string(alias->name) : Lower(name);
}

std::unique_ptr<TextDecoder> TextDecoder::For(std::string_view encoding) {
  const Alias* alias = FindAlias(encoding);
  // A name outside the table goes to iconv as given, not lower-cased.
  std::string from = alias ? std::string(alias->iconv) : std::string(encoding);
  if (from == "UTF-8") return std::unique_ptr<TextDecoder>(new TextDecoder(kNoConversion));
  iconv_t cd = iconv_open("UTF-8", from.c_str());
  if (cd == kNoConversion) return nullptr;
  return std::unique_ptr<TextDecoder>(new TextDecoder(cd));
}

TextDecoder::~TextDecoder() {
  if (cd_ != kNoConversion) iconv_close(cd_);
}

void TextDecoder::Decode(std::string_view bytes, std::string* utf8) {
  if (!started_) {
    pending_.append(bytes);
    // One or two bytes that may begin a mark are held: "\xEF" waits, while "a" starts the text at
    // once.
    if (pending_.size() < 3 && std::string_view("\xEF\xBB\xBF").starts_with(pending_)) return;
    started_ = true;
    if (pending_.starts_with("\xEF\xBB\xBF")) pending_.erase(0, 3);
    std::string first;
    // Moved out first, since the call below may append its bytes to pending_; with started_ set it
    // goes no deeper.
    first.swap(pending_);
    Decode(first, utf8);
    return;
  }
  if (cd_ == kNoConversion) {
    utf8->append(bytes);
    return;
  }
  pending_.append(bytes);
  char* in = pending_.data();
  size_t in_left = pending_.size();
  char out[4096];
  while (in_left > 0) {
    char* out_ptr = out;
    size_t out_left = sizeof out;
    size_t done = iconv(cd_, &in, &in_left, &out_ptr, &out_left);
    utf8->append(out, out_ptr);
    // E2BIG means only that `out` is full: the next turn goes on with it emptied.
    if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL) break;  // a character cut off: wait for the rest
    utf8->append(kReplacement);  // EILSEQ: one byte that is no character
    ++in;
    --in_left;
  }
  // Only the in_left bytes not yet converted stay, to be completed by the next piece.
  pending_.erase(0, pending_.size() - in_left);
}

void TextDecoder::Finish(std::string* utf8) {
  if (!started_) {
    started_ = true;
    std::string rest;
    rest.swap(pending_);
    // Held bytes that never became a mark are text: a lone "\xEF" in latin1 is "ï".
    if (rest != "\xEF\xBB\xBF" && !rest.empty()) Decode(rest, utf8);
  }
  if (!pending_.empty()) utf8->append(kReplacement);
  pending_.clear();
}

}  // namespace quillaby
