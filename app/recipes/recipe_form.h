// What the recipe screens share: reading the current record's fields for
// display, and the inputs of the entry and the view-and-edit screens (rows 3
// to 23), which are the same form under different headings.
#ifndef QUILLABY_APP_RECIPES_RECIPE_FORM_H_
#define QUILLABY_APP_RECIPES_RECIPE_FORM_H_

#include <string>
#include <string_view>

#include "services/runtime/runtime.h"

namespace quillaby {

// The field of the current record; a missing field is reported and reads "".
Value FieldValue(Runtime& rt, std::string_view name);
// The same, as SAY shows it.
std::string FieldText(Runtime& rt, std::string_view name);

// Labels and input fields of rows 3 to 23, from NUMBER to RECIPE8.
void PlaceRecipeInputs(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_RECIPES_RECIPE_FORM_H_
