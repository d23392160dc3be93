// The two recipe printouts of the print menu: framed cards at condensed pitch
// (choice 1) and unframed blocks at 12 characters per inch (choice 2), both
// 26-line blocks at 8 lines per inch, three to a page. Entered from PRINT1
// with the recipe table open in recipe-number order and the selection's
// filter installed; its variables (CHECK, LINE, M_LINE) are PRINT1's.
//
// Leaves console output on, printer output off, the printer margin at 0 and
// the output device on the screen; the closing form feed is always sent.
// Printer write failures are reported by the console.
#ifndef QUILLABY_APP_PRINTING_RECIPE_PRINTOUT_H_
#define QUILLABY_APP_PRINTING_RECIPE_PRINTOUT_H_

#include <string_view>

#include "services/runtime/runtime.h"

namespace quillaby {

enum class PrintoutFormat { kCard, kTwelveCpi };

void PrintRecipes(Runtime& rt, PrintoutFormat format);

// Sends the control string held in the variable `name` through the line
// output, with no line start. A string that is a lone escape byte (the stored
// OKIDATA CPI16RES) goes out as byte 30, that printer's code for leaving
// condensed printing: a lone escape would swallow the form feed after it.
void SendControl(Runtime& rt, std::string_view name);

}  // namespace quillaby

#endif  // QUILLABY_APP_PRINTING_RECIPE_PRINTOUT_H_
