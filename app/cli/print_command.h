// `quillaby print [SELECTION | N...] [--layout card|page|cookbook]
// [--paper letter|a4|a5|card|card5x3] [--cards 6x4|5x3]
// [--scale FACTOR | --servings N] [--output FILE]`: the recipes of RECIPE.DBF in the current
// directory typeset as a PDF (services/printer/typeset_pdf.h): index cards, a page each, or a
// cookbook of them all.
//
// The recipes are those numbered N... in that order, or those the selection
// names in recipe number order (--numbers FROM-TO or N, --code CODE,
// --category TEXT, --sub-category TEXT, --name TEXT: prefixes, letter case
// ignored, all of them holding), or every recipe. The paper is
// QUILLABY_PAPER's or the system's unless given (cards on fanfold paper go
// on Letter); cards are 6 x 4 in, or 5 x 3 in with --cards 5x3 or on
// card5x3 paper. The PDF goes to FILE, replacing it; else where
// QUILLABY_PRINTER sends PDFs: a *.pdf name, numbered (cards.pdf,
// cards-2.pdf, ...), or the command of "pdf|command"; else to cards.pdf,
// numbered the same way, so no printout replaces another. The file appears
// whole or not at all.
#ifndef QUILLABY_APP_CLI_PRINT_COMMAND_H_
#define QUILLABY_APP_CLI_PRINT_COMMAND_H_

#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "platform/file_system.h"

namespace quillaby {

// Its declaration is in app/cli/commands.cc. 0 done (the file written named
// on standard output), 1 failure (one line on standard error), 2 usage error.
int RunPrintCommand(FileSystem& fs, const CommandArguments& arguments);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_PRINT_COMMAND_H_
