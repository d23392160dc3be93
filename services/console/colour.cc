/*
 * Parses colour settings into PC attribute bytes. ApplyColourSpec cuts a setting at its commas and
 * gives each item to ParseColourItem, which takes out "+" and "*", splits the rest at the slash
 * and has ParseSide read each half. A failure at any level comes back as nullopt, and the slot
 * concerned then keeps its current colour.
 */
#include "services/console/colour.h"

#include <string>

#include "services/base/text.h"

namespace quillaby {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// One side of an item: its colour bits, and whether it asked for inverse,
// underline or blank. "+" and "*" are taken out by the caller.
struct Side {
  // Bit 0 is blue, bit 1 green and bit 2 red; letters combine, so "BG" is 3 and "W" is all three,
  // 7.
  int colour = 0;
  char special = 0;  // 'I', 'U', 'X' or 0
};

std::optional<Side> ParseSide(std::string_view text) {
  Side side;
  bool any = false;
  for (char c : UpperText(text)) {
    switch (c) {
      case ' ':
        // Skips the line that sets any, so a side of blanks alone is refused, while "N" counts as
        // a colour though it adds no bits.
        continue;
      case 'N':
        break;
      case 'B':
        side.colour |= 1;
        break;
      case 'G':
        side.colour |= 2;
        break;
      case 'R':
        side.colour |= 4;
        break;
      case 'W':
        side.colour |= 7;
        break;
      case 'I':
      case 'U':
      case 'X':
        if (side.special != 0 && side.special != c) return std::nullopt;
        side.special = c;
        break;
      default:
        return std::nullopt;
    }
    any = true;
  }
  if (!any) return std::nullopt;
  // A special letter cannot be mixed with a colour: "RI" is refused.
  if (side.special != 0 && side.colour != 0) return std::nullopt;
  return side;
}

}  // namespace

std::optional<uint8_t> ParseColourItem(std::string_view item) {
  bool bright = false;
  bool blink = false;
  std::string rest;
  // The marks count wherever they stand in the item: "W/B+" brightens the foreground just as
  // "W+/B" does.
  for (char c : item) {
    if (c == '+') {
      bright = true;
    } else if (c == '*') {
      blink = true;
    } else {
      rest.push_back(c);
    }
  }
  std::string_view text = rest;
  size_t slash = text.find('/');
  std::string_view fg_text = text.substr(0, slash);
  std::string_view bg_text = slash == std::string_view::npos ? "N" : text.substr(slash + 1);
  if (bg_text.find('/') != std::string_view::npos) return std::nullopt;
  std::optional<Side> fg = ParseSide(fg_text);
  std::optional<Side> bg = ParseSide(bg_text);
  if (!fg || !bg || bg->special == 'U') return std::nullopt;

  int foreground = fg->colour;
  int background = bg->colour;
  // Inverse on either side wins over the other specials and gives 0x70 before the marks. Underline
  // sets only the foreground, to 1, and keeps the background.
  if (fg->special == 'I' || bg->special == 'I') {
    foreground = 0;
    background = 7;
  } else if (fg->special == 'U') {
    foreground = 1;
  } else if (fg->special == 'X' || bg->special == 'X') {
    foreground = 0;
    background = 0;
  }
  // The foreground is in bits 0-2, brightness in bit 3, the background in bits 4-6 and blink in
  // bit 7. "W+/B" is 7 | 0x10 | 0x08 = 0x1F.
  int attr = foreground | (background << 4);
  if (bright) attr |= 0x08;
  if (blink) attr |= 0x80;
  return static_cast<uint8_t>(attr);
}

Colours ApplyColourSpec(std::string_view setting, const Colours& current) {
  // A blank setting returns the default Colours, not the current ones.
  if (Trim(setting).empty()) return Colours{};
  Colours result = current;
  uint8_t* slots[] = {&result.standard, &result.enhanced, &result.border, &result.background};
  size_t start = 0;
  // Items past the fourth are ignored. In "W+/B,,R" standard becomes 0x1F, enhanced stays as it
  // was and border becomes 0x04.
  for (int slot = 0; slot < 4 && start <= setting.size(); ++slot) {
    size_t comma = setting.find(',', start);
    std::string_view item = Trim(setting.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!item.empty()) {
      if (std::optional<uint8_t> attr = ParseColourItem(item)) *slots[slot] = *attr;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return result;
}

}  // namespace quillaby
