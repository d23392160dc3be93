// Recipes as schema.org Recipe JSON-LD.
//
// Writing: one object per recipe with, in this order, "@context", "@type"
// ("Recipe"), "identifier" (the recipe number), "name", "author" (a Person),
// "recipeCategory" (CategoryPlaces: CAT, or a list), "keywords" (the code),
// "recipeIngredient" and "recipeInstructions" (one HowToStep); UTF-8.
// Several recipes make one array.
//
// Reading: a JSON document, or the application/ld+json scripts of a saved
// web page; Recipe objects are found at the top, in arrays and in "@graph"
// (also with "@type" an array). "author" may be text, a Person or a list of
// them; "recipeCategory" and "keywords" text or lists (an empty text in a
// "recipeCategory" list keeps its place); "recipeInstructions"
// text, a list of texts, HowToSteps or HowToSections of steps. HTML
// entities in texts are decoded and tags dropped; white space holding a
// line end, a tab or a tag is one blank, and a web page's texts lose the
// blanks they begin with, a JSON document's keep them. A reference ({"@id": ...}
// alone) reads as the name of the node with that "@id" elsewhere in the
// document. Invalid UTF-8, a syntax error or nesting deeper than
// kJsonMaxDepth is an error naming the line.
#ifndef QUILLABY_APP_EXCHANGE_JSONLD_H_
#define QUILLABY_APP_EXCHANGE_JSONLD_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/exchange/exchange_recipe.h"
#include "app/exchange/read_error.h"
#include "app/model/recipe.h"

namespace quillaby {

inline constexpr int kJsonMaxDepth = 64;

std::string JsonLdRecipes(const std::vector<Recipe>& recipes);

// The same text a recipe at a time, so that writing many holds only one:
// Append() for each of the `count` recipes in turn, each appended to *out
// (straight, with no copy of its own), then End().
class JsonLdWriter {
 public:
  explicit JsonLdWriter(size_t count) : count_(count) {}
  void Append(const Recipe& recipe, std::string* out);
  std::string End() const;

 private:
  size_t count_;
  size_t written_ = 0;
  std::vector<std::string> paragraphs_;  // of the recipe being written, keeping their room
};

// Whether the bytes look like a web page rather than a JSON document.
bool LooksLikeHtml(std::string_view bytes);

// Gets each recipe as it is read; returning false stops the reading.
using JsonLdRecipeSink = std::function<bool(ExchangeRecipe&& recipe)>;

// The recipes of a JSON document or web page whose UTF-8 text `next` gives
// in pieces (empty ones at its end), each to `sink` in the document's order.
// A JSON document is read a piece at a time and holds about one recipe in
// memory, more only while recipes wait for a node they refer to further on;
// a web page is read whole. False on failure, with *error naming the line
// (its message empty when the sink stopped the reading). *transliterated
// counts the characters code page 437 lacked that were transliterated; each
// recipe names those written as "?".
bool ReadJsonLd(const std::function<std::string()>& next, const JsonLdRecipeSink& sink,
                int* transliterated, ReadError* error);

// The same for a text held whole, the recipes in *recipes.
bool ReadJsonLd(std::string_view bytes, std::vector<ExchangeRecipe>* recipes, int* transliterated,
                ReadError* error);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_JSONLD_H_
