#include "services/printer/glyph_table.h"

#include "services/base/cp437.h"

namespace quillaby {

bool GlyphTable::Find(uint8_t byte, unsigned long* glyph) {
  if (state_[byte] == State::kUnknown) {
    state_[byte] = lookup_(cp437::ToUnicode(byte), &glyph_[byte]) ? State::kFound : State::kMissing;
  }
  *glyph = glyph_[byte];
  return state_[byte] == State::kFound;
}

}  // namespace quillaby
