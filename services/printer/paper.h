// The paper a job is rendered on. Sizes are in points (1/72 in). The origin
// is the printable area's top left, 0.25 in inside the paper edge (inside the
// tractor strips on fanfold); the form length is how far the paper moves
// from one top of form to the next: 11 in on Letter, A4 and fanfold, as the
// printouts expect, and on the 6 x 4 in card one card block with its gap
// (27 lines at 8 LPI), so that each recipe of the card printout lands on a
// card of its own, as on tractor-fed card stock.
#ifndef QUILLABY_SERVICES_PRINTER_PAPER_H_
#define QUILLABY_SERVICES_PRINTER_PAPER_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillaby {

struct Paper {
  std::string name;  // letter, a4, fanfold, card
  double width = 0;
  double height = 0;
  double left = 0;  // origin of the printable area
  double top = 0;
  double form_length = 0;
};

// The paper called `name` (letter, a4, fanfold, card; any case), if any.
std::optional<Paper> PaperNamed(std::string_view name);

// The paper for the program's print jobs: QUILLABY_PAPER when it names one,
// else the system's paper (libpaper: PAPERSIZE, /etc/papersize) when it is
// Letter or A4, else Letter.
Paper DefaultPaper();

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PAPER_H_
