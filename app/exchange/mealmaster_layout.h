// The columns of a MealMaster ingredient line, what counts as a quantity and
// as a unit code there, and the list of the Categories line; reader and
// writer share them.
#ifndef QUILLABY_APP_EXCHANGE_MEALMASTER_LAYOUT_H_
#define QUILLABY_APP_EXCHANGE_MEALMASTER_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace quillaby {

inline constexpr size_t kMmQuantityWidth = 7;     // columns 1-7, right-aligned
inline constexpr size_t kMmUnitColumn = 8;        // columns 9-10 (0-based 8)
inline constexpr size_t kMmTextColumn = 11;       // column 12
inline constexpr size_t kMmTextWidth = 28;        // columns 12-39
inline constexpr size_t kMmRightColumn = 41;      // column 42: the right ingredient
inline constexpr size_t kMmDirectionsWidth = 75;  // columns 3-77

// A unit code: x, sm, md, lg, cn, pk, pn, dr, ds, ct, bn, sl, ea, t, ts, T,
// tb, fl, c, pt, qt, ga, oz, lb, ml, cb, cl, dl, l, mg, cg, dg, g, kg.
bool IsMealMasterUnit(std::string_view text);

// A quantity: digits with ".", "/" or "-" inside ("2", "1.5", "1/2", "2-3"),
// optionally a whole number, a blank and a fraction ("1 1/2").
bool IsMealMasterQuantity(std::string_view text);

// The Categories line's list: the categories joined by ", ", a comma inside
// one doubled ("Soups,, stews" is one category; a reader that splits at
// each comma sees an empty category between its two halves). An empty
// category keeps its place ("Soups," ends in one), blanks after the last
// comma left off.
std::string MealMasterCategoryList(const std::vector<std::string>& categories);

// The categories of a Categories line's list, blanks around each taken
// off, empty places kept ("Soups," gives "Soups" and ""); none for "".
std::vector<std::string> MealMasterCategories(std::string_view list);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_MEALMASTER_LAYOUT_H_
