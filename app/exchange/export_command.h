// `quillaby export [--format mealmaster|jsonld|csv] [--encoding cp437|utf-8]
// [--output FILE] [--numbers FROM-TO] [--code CODE] [--category TEXT]`:
// writes the recipes of RECIPE.DBF in the current directory, in recipe
// number order, all of them or those the selection names (a number range,
// a code, a main category starting with TEXT; letter case ignored), to
// standard output or FILE. MealMaster is code page 437 unless UTF-8 is
// asked for; JSON-LD and CSV are UTF-8.
#ifndef QUILLABY_APP_EXCHANGE_EXPORT_COMMAND_H_
#define QUILLABY_APP_EXCHANGE_EXPORT_COMMAND_H_

#include <optional>
#include <string>
#include <vector>

#include "app/model/recipe.h"
#include "platform/file_system.h"

namespace quillaby {

struct ExportOptions {
  std::string format = "mealmaster";  // mealmaster, jsonld or csv
  bool utf8 = false;                  // MealMaster in UTF-8 (the others always are)
  std::string output;                 // empty for standard output
  int from = 0;
  int to = kRecipeHighestNumber;
  std::optional<std::string> code;
  std::optional<std::string> category;
};

// 0 done, 1 failure or no recipe selected (one line on standard error;
// then nothing is written).
int RunExportCommand(FileSystem& fs, const ExportOptions& options);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_EXPORT_COMMAND_H_
