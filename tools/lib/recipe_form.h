// The report form of the index listing, data/RECIPE.FRM, as supplied with the
// program (its contents are listed in services/tables/FORMATS.md).
#ifndef QUILLABY_TOOLS_LIB_RECIPE_FORM_H_
#define QUILLABY_TOOLS_LIB_RECIPE_FORM_H_

#include <string>

#include "platform/file_system.h"
#include "services/base/status.h"
#include "services/tables/frm_file.h"

namespace quillaby {

FrmForm RecipeForm();
// Writes RECIPE.FRM into `directory`.
Status WriteRecipeForm(FileSystem& fs, const std::string& directory);

}  // namespace quillaby

#endif  // QUILLABY_TOOLS_LIB_RECIPE_FORM_H_
