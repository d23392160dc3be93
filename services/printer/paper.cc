/*
 * Looks up paper sizes by name and picks the default, trying the environment, then libpaper, then
 * Letter.
 */
#include "services/printer/paper.h"

#include <paper.h>

#include <cstdlib>

#include "services/base/text.h"

namespace quillaby {
namespace {

constexpr double kInch = 72;
constexpr double kInset = 0.25 * kInch;

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
  const std::string upper = UpperText(name);
  if (upper == "LETTER")
    return Paper{"letter", 8.5 * kInch, 11 * kInch, kInset, kInset, 11 * kInch};
  if (upper == "A4") {
    return Paper{"a4", 210 / 25.4 * kInch, 297 / 25.4 * kInch, kInset, kInset, 11 * kInch};
  }
  if (upper == "FANFOLD") {
    // The left origin is the 0.5 in strip plus the inset: 36 + 18 = 54 points.
    return Paper{"fanfold", 9.5 * kInch, 11 * kInch, 0.5 * kInch + kInset, kInset, 11 * kInch};
  }
  if (upper == "CARD") return Paper{"card", 6 * kInch, 4 * kInch, kInset, kInset, 27 * 9.0};
  return std::nullopt;
}

Paper DefaultPaper() {
  const char* chosen = std::getenv("QUILLABY_PAPER");
  if (chosen != nullptr) {
    if (std::optional<Paper> paper = PaperNamed(chosen)) return *paper;
  }
  std::optional<Paper> system;
  if (paperinit() == 0) {
    if (char* name = systempapername()) {
      std::string text(name);
      // The name is allocated for the caller, so it is copied and freed here.
      std::free(name);
      // PaperNamed also knows fanfold and card, which are not accepted as the system's paper.
      if (text == "letter" || text == "a4") system = PaperNamed(text);
    }
    paperdone();
  }
  return system ? *system : *PaperNamed("letter");
}

}  // namespace quillaby
