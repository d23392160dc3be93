/*
 * Merges the ingredients of the selected recipes into one list and writes it as text, Markdown or
 * JSON, to standard output or a printer. RunShoppingListCommand reads the recipes and works out a
 * factor for each, then ShoppingListText merges the scaled lines and lays them out. The merged
 * list refers to recipes by their index in the vector, so that order must stay the same from
 * merging to output.
 */
#include "app/find/shopping_list_command.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "app/cooking/shopping_list.h"
#include "app/exchange/text_encoding.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(TrimRight(cp437)); }

// `which` holds indexes into `recipes`, not recipe numbers; the names are joined with "; ".
std::string RecipeNames(const std::vector<Recipe>& recipes, const std::vector<int>& which) {
  std::string names;
  for (int r : which) names += (names.empty() ? "" : "; ") + Utf8(recipes[r].name);
  return names;
}

std::string Json(const std::vector<Recipe>& recipes, const ShoppingList& list) {
  nlohmann::ordered_json json;
  // Made an array at once, so that an empty list is written as [] and not null.
  json["recipes"] = nlohmann::ordered_json::array();
  for (const Recipe& r : recipes) {
    json["recipes"].push_back({{"number", r.number}, {"name", Utf8(r.name)}});
  }
  json["items"] = nlohmann::ordered_json::array();
  for (const ShoppingItem& item : list.items) {
    nlohmann::ordered_json quantities = nlohmann::ordered_json::array();
    for (const ShoppingQuantity& q : item.quantities) {
      nlohmann::ordered_json quantity = {{"amount", q.amount.low}};
      // "up_to" is there for a range alone: 2 to 3 gives amount 2 and up_to 3, a plain 2 just the
      // amount.
      if (q.amount.range()) quantity["up_to"] = q.amount.high;
      // An item counted without a unit has a null pointer here and gets an empty string.
      quantity["unit"] = q.unit ? std::string(q.unit->name) : "";
      quantities.push_back(quantity);
    }
    nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
    for (int r : item.recipes) numbers.push_back(recipes[r].number);
    json["items"].push_back({{"text", Utf8(ShoppingItemText(item))},
                             {"ingredient", Utf8(item.ingredient)},
                             {"quantities", quantities},
                             {"recipes", numbers}});
  }
  json["not_read"] = nlohmann::ordered_json::array();
  for (const UnreadIngredient& u : list.unread) {
    json["not_read"].push_back({{"text", Utf8(u.text)}, {"recipe", recipes[u.recipe].number}});
  }
  // dump throws on bytes that are not UTF-8, which is why the recipe texts above go through Utf8
  // first.
  return json.dump(2) + "\n";
}

}  // namespace

std::string ShoppingListText(const std::vector<Recipe>& recipes, const std::vector<double>& factors,
                             UnitSystem units, ShoppingListFormat format) {
  std::vector<ShoppingRecipe> parts;
  for (size_t i = 0; i < recipes.size(); ++i) {
    ShoppingRecipe part;
    // Read without a bounds check: `factors` needs at least as many entries as `recipes`, in the
    // same order.
    part.factor = factors[i];
    for (const std::string& line : recipes[i].ingredients) part.lines.push_back(line);
    parts.push_back(std::move(part));
  }
  ShoppingList list = MergeShoppingList(parts, units);
  if (format == ShoppingListFormat::kJson) return Json(recipes, list);

  const bool markdown = format == ShoppingListFormat::kMarkdown;
  std::string out = markdown ? "# Shopping list\n\n" : "";
  for (const ShoppingItem& item : list.items) {
    out += std::string(markdown ? "- [ ] " : "") + Utf8(ShoppingItemText(item)) + " (" +
           RecipeNames(recipes, item.recipes) + ")\n";
  }
  // The heading is left out when each line could be read.
  if (!list.unread.empty()) {
    out += markdown ? "\n## Not read, as written\n\n" : "\nNot read, as written:\n";
    for (const UnreadIngredient& u : list.unread) {
      out += std::string(markdown ? "- " : "") + Utf8(u.text) + " (" +
             RecipeNames(recipes, {u.recipe}) + ")\n";
    }
  }
  return out;
}

int RunShoppingListCommand(FileSystem& fs, const ShoppingListOptions& options) {
  std::vector<Recipe> recipes;
  std::string error;
  if (!ReadSelectedRecipes(fs, options.selection, &recipes, &error)) {
    return Trouble("shopping-list", error);
  }
  // Comes before scaling and output, so an empty selection prints nothing, not even a heading.
  if (recipes.empty()) return kNothingFound;
  std::vector<double> factors;
  for (const Recipe& recipe : recipes) {
    double factor = 1;
    // One recipe that cannot be scaled stops the command before anything is written, so no partial
    // list comes out.
    if (!ScaleFactorFor(recipe, options.scaling, &factor, &error)) {
      return Trouble("shopping-list", error);
    }
    factors.push_back(factor);
  }
  std::string text = ShoppingListText(recipes, factors, options.scaling.units, options.format);
  if (!options.printer) {
    if (!WriteOut(text)) return Trouble("shopping-list", "standard output: write error");
    return kFound;
  }
  // The printer takes code page 437 with CR LF line ends, and a form feed
  // ends the page.
  int transliterated = 0;
  std::string bytes;
  std::u32string no_form;
  for (char c : Utf8ToCp437(text, &transliterated, &no_form)) {
    // Done after the conversion, on single bytes: "a\n" becomes "a\r\n".
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  bytes += '\f';
  // The printer services log why a job failed, and keep its bytes.
  if (options.printer->Write(bytes) != 0 || options.printer->EndJob() != 0) {
    return Trouble("shopping-list", "the list was not printed (PRINTER.LOG says why)");
  }
  return kFound;
}

}  // namespace quillaby
