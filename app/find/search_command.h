// `quillaby search [SELECTION] TERM...`: the recipes that match every term
// (search_query.h) and the rest of the selection, one line each: number,
// code, name, and where the terms were found ("ingredient: 3 leeks,
// sliced"), the matching words in bold on a terminal. Recipes whose name
// matches come first, then those matched in an ingredient, then the rest,
// each group in recipe number order.
#ifndef QUILLABY_APP_FIND_SEARCH_COMMAND_H_
#define QUILLABY_APP_FIND_SEARCH_COMMAND_H_

#include "app/find/command_output.h"
#include "app/find/recipe_selection.h"
#include "platform/file_system.h"

namespace quillaby {

struct SearchOptions {
  RecipeSelection selection;  // its query holds the terms
  CommandOutput output;
};

// kFound, kNothingFound, or kTrouble with one line on standard error.
int RunSearchCommand(FileSystem& fs, const SearchOptions& options);

// One recipe's line (without its newline).
std::string SearchResultLine(const Recipe& recipe, const std::vector<MatchedText>& found,
                             bool bold);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_SEARCH_COMMAND_H_
