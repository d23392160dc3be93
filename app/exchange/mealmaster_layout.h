// The columns of a MealMaster ingredient line, and what counts as a
// quantity and as a unit code there; reader and writer share them.
#ifndef QUILLABY_APP_EXCHANGE_MEALMASTER_LAYOUT_H_
#define QUILLABY_APP_EXCHANGE_MEALMASTER_LAYOUT_H_

#include <string_view>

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

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_MEALMASTER_LAYOUT_H_
