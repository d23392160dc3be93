// GlyphTable: the font's glyph for each code page 437 byte, looked up the
// first time the byte is drawn and kept for the rest of the document, so a
// page of text costs no character conversion. A byte whose glyph cannot be
// had is remembered as such: it fails alone, never the characters beside it.
//
// Part of the PDF module, which gives it the lookup through Cairo.
#ifndef QUILLABY_SERVICES_PRINTER_GLYPH_TABLE_H_
#define QUILLABY_SERVICES_PRINTER_GLYPH_TABLE_H_

#include <array>
#include <cstdint>
#include <functional>

namespace quillaby {

class GlyphTable {
 public:
  // The glyph index of a Unicode character; false when there is none.
  using Lookup = std::function<bool(char32_t character, unsigned long* glyph)>;

  explicit GlyphTable(Lookup lookup) : lookup_(std::move(lookup)) {}

  // The glyph of `byte` in `*glyph`; false when it has none. Inline, as it
  // runs for every character drawn.
  bool Find(uint8_t byte, unsigned long* glyph) {
    if (state_[byte] == State::kUnknown) LookUp(byte);
    *glyph = glyph_[byte];
    return state_[byte] == State::kFound;
  }

 private:
  enum class State : uint8_t { kUnknown, kFound, kMissing };
  void LookUp(uint8_t byte);
  Lookup lookup_;
  std::array<State, 256> state_{};
  std::array<unsigned long, 256> glyph_{};
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_GLYPH_TABLE_H_
