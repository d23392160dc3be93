// Colour settings and the SET COLOR TO notation.
//
// The text holds up to four comma-separated items: standard, enhanced,
// border, background. An item is "fg/bg" (bg may be left out: black); each
// side is made of the letters N (black), B (blue), G (green), R (red) and W
// (white), summed as the PC does (GR is amber, BG cyan, RB magenta), in
// either case and any order, with "+" for bright and "*" for blink anywhere
// in the item. "I" is inverse (black on white), "U" underline (blue on a
// colour display, as on the PC), "X" blank (black on black). An empty item
// keeps its slot; an item that cannot be read is ignored and keeps its slot
// too; items past the fourth are ignored. The text "" (or only blanks) resets
// every slot to its default. The border is kept but a terminal has none, and
// the background item is kept but not painted: the standard colour alone
// decides what the screen looks like.
#ifndef QUILLABY_SERVICES_CONSOLE_COLOUR_H_
#define QUILLABY_SERVICES_CONSOLE_COLOUR_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillaby {

struct Colours {
  uint8_t standard = 0x07;  // W/N
  uint8_t enhanced = 0x70;  // I/N
  uint8_t border = 0x00;
  uint8_t background = 0x00;
  bool operator==(const Colours&) const = default;
};

// The attribute byte of one item, or nothing when it cannot be read.
std::optional<uint8_t> ParseColourItem(std::string_view item);

// `current` with the SET COLOR TO text applied.
Colours ApplyColourSpec(std::string_view setting, const Colours& current);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_COLOUR_H_
