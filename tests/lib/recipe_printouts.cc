/*
 * Makes sample recipes, stores them in the RECIPE table and builds the lines a printout of them
 * should have. PrintedRecipe links the two sides: WriteRecipes puts its fields into the table,
 * while the line builders lay out the same fields without reading the table. Fit and Number4 give
 * the fields their fixed widths, so the builders' columns hold whatever the length of the text.
 */
#include "tests/lib/recipe_printouts.h"

#include <gtest/gtest.h>

#include "services/tables/work_area.h"
#include "tests/lib/status_matchers.h"

namespace quillaby {

std::string Fit(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

PrintedRecipe Sample(int number, const std::string& cat) {
  PrintedRecipe r;
  r.number = number;
  r.code = "MEAT";
  r.cat = cat;
  r.sub_cat = "BEEF";
  r.name = "Pot roast no. " + std::to_string(number);
  r.by = "A. Cook";
  for (int i = 0; i < 16; ++i) r.ingredients[i] = "ingredient " + std::to_string(i + 1);
  for (int i = 0; i < 8; ++i) r.lines[i] = "Step " + std::to_string(i + 1) + " of the method.";
  return r;
}

// Appends to the table already in the scenario's directory. With blank set, the records are added
// but left unfilled. A failed ASSERT_OK leaves only this function, so the calling test carries on
// after it.
void WriteRecipes(Scenario& s, const std::vector<PrintedRecipe>& recipes, bool blank) {
  WorkArea area(s.rt->files());
  ASSERT_OK(area.Use("RECIPE"));
  for (const PrintedRecipe& r : recipes) {
    ASSERT_OK(area.AppendBlank());
    if (blank) continue;
    ASSERT_OK(area.Replace("NUMBER", Value::Number(r.number)));
    ASSERT_OK(area.Replace("CODE", Value::Character(r.code)));
    ASSERT_OK(area.Replace("CAT", Value::Character(r.cat)));
    ASSERT_OK(area.Replace("SUB_CAT", Value::Character(r.sub_cat)));
    ASSERT_OK(area.Replace("NAME", Value::Character(r.name)));
    ASSERT_OK(area.Replace("BY", Value::Character(r.by)));
    for (int i = 0; i < 16; ++i) {
      ASSERT_OK(area.Replace("I" + std::to_string(i + 1), Value::Character(r.ingredients[i])));
    }
    for (int i = 0; i < 8; ++i) {
      ASSERT_OK(area.Replace("RECIPE" + std::to_string(i + 1), Value::Character(r.lines[i])));
    }
  }
  // Both indexes are built after the last record is in, so they cover all of them.
  ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
  ASSERT_OK(area.IndexOn("CAT", "REC-SORT"));
  ASSERT_OK(area.Close());
}

// Pads on the left, so 45 becomes "  45"; n may have at most four digits.
std::string Number4(int n) {
  std::string text = std::to_string(n);
  return std::string(4 - text.size(), ' ') + text;
}

// Every line between the two rules is 80 characters with the bar last: the category line, for
// example, is 16 + 50 + 12 + 2. A changed field width needs the opposite change in the blanks
// beside it.
std::vector<std::string> CardLines(const PrintedRecipe& r) {
  const std::string rule(79, '=');
  std::vector<std::string> l;
  l.push_back(rule);
  l.push_back("                    Recipe Printout" + std::string(43, ' ') + " |");
  l.push_back("Recipe No.  " + Number4(r.number) + "   CODE-- " + Fit(r.code, 4) +
              std::string(48, ' ') + " |");
  l.push_back("Main Category-- " + Fit(r.cat, 50) + std::string(12, ' ') + " |");
  l.push_back("Sub-Category--- " + Fit(r.sub_cat, 50) + std::string(12, ' ') + " |");
  l.push_back("Recipe Name---- " + Fit(r.name, 50) + std::string(12, ' ') + " |");
  l.push_back("Ingredient's: " + std::string(64, ' ') + " |");
  // Written apart from the loop because 9 has one digit: the extra blank before it keeps the
  // right-hand ingredients in line with those of 10-16.
  l.push_back("1 " + Fit(r.ingredients[0], 39) + "  9 " + Fit(r.ingredients[8], 34) + "|");
  for (int n = 2; n <= 8; ++n) {
    l.push_back(std::to_string(n) + " " + Fit(r.ingredients[n - 1], 39) + " " +
                std::to_string(n + 8) + " " + Fit(r.ingredients[n + 7], 34) + "|");
  }
  l.push_back(" Author of recipe:  " + Fit(r.by, 40) + std::string(19, ' ') + "|");
  l.push_back("Recipe: " + std::string(71, ' ') + "|");
  // The first line of the method is cut at 71 characters, the other seven at 79.
  l.push_back(Fit(r.lines[0], 71) + std::string(8, ' ') + "|");
  for (int n = 1; n < 8; ++n) l.push_back(Fit(r.lines[n], 79) + "|");
  l.push_back(rule);
  return l;
}

std::vector<std::string> TwelveCpiLines(const PrintedRecipe& r) {
  const std::string rule(79, '=');
  std::vector<std::string> l;
  l.push_back(rule);
  l.push_back("                    Recipe Printout");
  l.push_back("Recipe No.  " + Number4(r.number) + "   CODE-- " + Fit(r.code, 4));
  l.push_back("Main Category-- " + Fit(r.cat, 50));
  l.push_back("Sub-Category--- " + Fit(r.sub_cat, 50));
  l.push_back("Recipe Name---- " + Fit(r.name, 50));
  l.push_back("Ingredient's: " + std::string(64, ' '));
  // With a single blank before the 9, the right-hand ingredient starts in column 44 here and in
  // column 45 on the lines below, unlike on the card.
  l.push_back("1 " + Fit(r.ingredients[0], 39) + " 9 " + Fit(r.ingredients[8], 34));
  for (int n = 2; n <= 8; ++n) {
    l.push_back(std::to_string(n) + " " + Fit(r.ingredients[n - 1], 39) + " " +
                std::to_string(n + 8) + " " + Fit(r.ingredients[n + 7], 34));
  }
  l.push_back(" Author of recipe:  " + Fit(r.by, 40));
  l.push_back("Recipe: ");
  l.push_back(Fit(r.lines[0], 71));
  for (int n = 1; n < 8; ++n) l.push_back(Fit(r.lines[n], 79));
  l.push_back(rule);
  return l;
}

std::string IndexLine(const PrintedRecipe& r) {
  return Number4(r.number) + " " + Fit(r.code, 4) + " " + Fit(r.cat, 30) + " " + Fit(r.name, 40);
}

}  // namespace quillaby
