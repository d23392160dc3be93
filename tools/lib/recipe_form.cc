/*
 * Defines the index listing's layout in one place and writes it out as a report form file.
 */
#include "tools/lib/recipe_form.h"

namespace quillaby {

FrmForm RecipeForm() {
  FrmForm form;
  form.page_heading = "RECIPE INDEX";
  // Columns print in this order; their widths add up to 78, within the page width of 96.
  form.columns = {
      {4, false, 0, "NUMBER", "No."},
      {4, false, 0, "CODE", "Code"},
      {30, false, 0, "CAT", "Main Category"},
      {40, false, 0, "NAME", "Recipe Name"},
  };
  form.page_width = 96;  // eight inches at 12 characters per inch
  form.lines_per_page = 60;
  form.left_margin = 0;
  form.right_margin = 0;
  return form;
}

Status WriteRecipeForm(FileSystem& fs, const std::string& directory) {
  return WriteFrmFile(fs, directory + "/RECIPE.FRM", RecipeForm());
}

}  // namespace quillaby
