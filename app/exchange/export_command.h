// `quillaby export [--format mealmaster|jsonld|csv] [--encoding cp437|utf-8]
// [--output FILE] [SELECTION]`: writes the recipes of RECIPE.DBF in the
// current directory, in recipe number order, all of them or those the
// selection takes, to standard output or FILE. MealMaster is code page 437 unless UTF-8 is
// asked for; JSON-LD and CSV are UTF-8.
#ifndef QUILLABY_APP_EXCHANGE_EXPORT_COMMAND_H_
#define QUILLABY_APP_EXCHANGE_EXPORT_COMMAND_H_

#include <functional>
#include <string>
#include <vector>

#include "app/model/recipe.h"
#include "platform/file_system.h"

namespace quillaby {

struct ExportOptions {
  std::string format = "mealmaster";  // mealmaster, jsonld or csv
  bool utf8 = false;                  // MealMaster in UTF-8 (the others always are)
  std::string output;                 // empty for standard output
  // The recipes to write (the reading commands' selection); every one when
  // not set.
  std::function<bool(const Recipe&)> selected;
};

// 0 done, 1 failure or no recipe selected (one line on standard error;
// then nothing is written).
int RunExportCommand(FileSystem& fs, const ExportOptions& options);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_EXPORT_COMMAND_H_
