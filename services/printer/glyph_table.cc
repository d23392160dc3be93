/*
 * Asks the font about one byte and records failure as well as success.
 */
#include "services/printer/glyph_table.h"

#include "services/base/cp437.h"

namespace quillaby {

void GlyphTable::LookUp(uint8_t byte) {
  state_[byte] = lookup_(cp437::ToUnicode(byte), &glyph_[byte]) ? State::kFound : State::kMissing;
}

}  // namespace quillaby
