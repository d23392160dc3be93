/*
 * Checks the JSON-LD writer against literal text and the JSON library's own dump, and the reader
 * against the fields, lines and errors it should give for documents and web pages. The writing
 * tests pass a Recipe through JsonLdRecipes and compare bytes. The reading tests mostly go through
 * Read, which gathers the outcome of a whole text in one JsonResult; two of them call ReadJsonLd
 * with a source of pieces and a sink, to see where pieces are cut and when a recipe is handed
 * over. Some go on into FitRecipe, to check which field a text lands in and which losses are
 * reported.
 */
#include "app/exchange/jsonld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/exchange/recipe_fitting.h"
#include "app/exchange/text_encoding.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

// Ingredient slots 1 and 2 stay unset, so the expected lists of just two ingredients also show
// that blank slots are passed over. Texts here are in code page 437, while the expected JSON is
// UTF-8.
Recipe Sample(int number) {
  Recipe r;
  r.number = number;
  r.code = "SALA";
  r.category = "Salads";
  r.sub_category = "Summer";
  r.name = "Salade ni\x87oise";  // code page 437 ç
  r.author = "Ann";
  r.ingredients[0] = "4 tomatoes";
  r.ingredients[3] = "1 tin tuna";
  r.instructions[0] = "Arrange.";
  return r;
}

TEST(JsonLdTest, WritesTheRecipePropertiesInAFixedOrder) {
  std::string one = JsonLdRecipes({Sample(3)});
  EXPECT_EQ(one,
            "{\n"
            "  \"@context\": \"https://schema.org\",\n"
            "  \"@type\": \"Recipe\",\n"
            "  \"identifier\": \"3\",\n"
            "  \"name\": \"Salade ni\xC3\xA7oise\",\n"
            "  \"author\": {\n"
            "    \"@type\": \"Person\",\n"
            "    \"name\": \"Ann\"\n"
            "  },\n"
            "  \"recipeCategory\": [\n"
            "    \"Salads\",\n"
            "    \"Summer\"\n"
            "  ],\n"
            "  \"keywords\": \"SALA\",\n"
            "  \"recipeIngredient\": [\n"
            "    \"4 tomatoes\",\n"
            "    \"1 tin tuna\"\n"
            "  ],\n"
            "  \"recipeInstructions\": [\n"
            "    {\n"
            "      \"@type\": \"HowToStep\",\n"
            "      \"text\": \"Arrange.\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
  // In pieces, as the whole array's own dump writes it.
  for (size_t n : {0, 2, 3}) {
    // One is not among the sizes, because a single recipe is written as a bare object and not as
    // an array.
    std::vector<Recipe> recipes;
    // The explicit array() matters for n = 0: a default-made value would be null and dump as
    // "null" instead of "[]".
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (size_t i = 0; i < n; ++i) {
      recipes.push_back(Sample(static_cast<int>(i) + 1));
      // Each recipe is written alone and parsed back with the ordered type, which keeps the keys
      // in the order written; the plain json type would sort them and the dumps would differ.
      array.push_back(nlohmann::ordered_json::parse(JsonLdRecipes({recipes.back()})));
    }
    EXPECT_EQ(JsonLdRecipes(recipes), array.dump(2) + "\n") << n;
  }
  auto many = nlohmann::json::parse(JsonLdRecipes({Sample(1), Sample(2)}));
  ASSERT_TRUE(many.is_array());
  EXPECT_EQ(many[1]["identifier"], "2");
  EXPECT_EQ(nlohmann::json::parse(JsonLdRecipes({})), nlohmann::json::array());
  // Blanks at the end of a text go, and an author of blanks alone leaves out its key. No
  // recipeCategory appears here, though the same unset categories with the code "cake" do give one
  // in CategoryListsKeepTheirEmptyPlaces.
  Recipe blank;
  blank.number = 4;
  blank.code = "MISC";
  blank.name = "Toast   ";
  blank.author = "   ";
  EXPECT_EQ(JsonLdRecipes({blank}),
            "{\n  \"@context\": \"https://schema.org\",\n  \"@type\": \"Recipe\",\n"
            "  \"identifier\": \"4\",\n  \"name\": \"Toast\",\n  \"keywords\": \"MISC\"\n}\n");
}

// The recipe as the JSON library builds it, dumped with its own layout and
// escaping: the reference the writer's bytes are checked against.
nlohmann::ordered_json ReferenceObject(const Recipe& r) {
  // Trims only the right side, so blanks a text begins with must survive into the JSON.
  auto text = [](const std::string& s) { return Cp437ToUtf8(TrimRight(s)); };
  nlohmann::ordered_json o;
  o["@context"] = "https://schema.org";
  o["@type"] = "Recipe";
  o["identifier"] = std::to_string(r.number);
  if (!TrimRight(r.name).empty()) o["name"] = text(r.name);
  if (!TrimRight(r.author).empty()) {
    o["author"] = {{"@type", "Person"}, {"name", text(r.author)}};
  }
  std::vector<std::string> categories = CategoryPlaces(r);
  // A single filled place is a bare text, but a single empty one must be an array holding "": the
  // reader takes an empty text alone as no place at all.
  if (categories.size() == 1 && !categories[0].empty()) {
    o["recipeCategory"] = text(categories[0]);
  } else {
    // Looking up a missing key makes it null, and push_back turns null into an array. With no
    // places the loop does not run, so the key stays out; ingredients and instructions below rely
    // on the same.
    for (const std::string& c : categories) o["recipeCategory"].push_back(text(c));
  }
  if (!TrimRight(r.code).empty()) o["keywords"] = text(r.code);
  for (const std::string& i : IngredientTexts(r)) o["recipeIngredient"].push_back(text(i));
  std::vector<std::string> paragraphs;
  InstructionParagraphs(r, &paragraphs);
  for (const std::string& p : paragraphs) {
    // The inner braces are pairs that begin with a string, so the library builds an object from
    // them and not an array of arrays. The paragraph is converted as it comes, without the
    // trimming the other texts get.
    o["recipeInstructions"].push_back({{"@type", "HowToStep"}, {"text", Cp437ToUtf8(p)}});
  }
  return o;
}

TEST(JsonLdTest, WritesAwkwardTextsAsTheLibraryDumpsThem) {
  // Some spellings guard the bytes themselves. A hex escape swallows all hex digits after it, so
  // the "e" after \x82 is written \x65. The text with a NUL needs its length, 8, or it would end
  // after "nul".
  const std::string awkward[] = {
      "say \"when\"",
      "C:\\RECIPES\\SOUP",
      "\\\"",
      "tab\there",
      "line\r\nend",
      std::string("nul\0byte", 8),
      "\x01\x07\x08\x0c\x1b\x1f\x7f",
      "\xC9\xCD\xBB\xBA\xBC\xC8\xC4\xB3",          // box characters
      "cr\x82me br\x81l\x82\x65 \x9C 3\xF8 \xAB",  // accents, pound, degree, half
      "  blanks before",
      "/slash/ and </script>",
  };
  Recipe full = Sample(7);
  for (const std::string& s : awkward) {
    Recipe r = full;
    // The same text goes through each kind of field, since the writer puts them in different JSON
    // shapes: bare texts, list elements and nested objects.
    r.name = s;
    r.author = s;
    r.category = s;
    // The added "!" keeps the sub-category different from the category.
    r.sub_category = s + "!";
    r.code = s;
    r.ingredients[5] = s;
    r.instructions[1] = "Then.";  // a step of its own, as is the next
    r.instructions[2] = s;
    std::string expected = ReferenceObject(r).dump(2);
    EXPECT_EQ(JsonLdRecipes({r}), expected + "\n") << s;
    // Two objects in braces become an array, since neither is a pair starting with a string. The
    // plain recipe comes first, so the awkward one is also checked at the deeper indent and after
    // a separator.
    nlohmann::ordered_json array = {ReferenceObject(full), ReferenceObject(r)};
    EXPECT_EQ(JsonLdRecipes({full, r}), array.dump(2) + "\n") << s;
  }
  // Blank fields left out, and CAT, SUB_CAT and CODE in each of their forms.
  const std::string codes[] = {"", "SOUP", "cake"};
  const std::string categories[] = {"", "Soups  "};
  // Three codes, two categories and two sub-categories make twelve recipes. "Soups  " has blanks
  // at its end, so the trimming of categories is covered too.
  for (const std::string& code : codes) {
    for (const std::string& category : categories) {
      for (const std::string& sub_category : categories) {
        Recipe r;
        r.number = 12;
        r.code = code;
        r.category = category;
        r.sub_category = sub_category;
        r.author = "   ";
        EXPECT_EQ(JsonLdRecipes({r}), ReferenceObject(r).dump(2) + "\n")
            << code << "/" << category << "/" << sub_category;
      }
    }
  }
}

// What one read gave, with ok false until the reader says otherwise.
struct JsonResult {
  std::vector<ExchangeRecipe> recipes;
  ReadError error;
  bool ok = false;
  int transliterated = 0;
};

// Starts from a fresh result, so no recipe, count or error of an earlier read can show up in a
// later check.
JsonResult Read(const std::string& text) {
  JsonResult r;
  r.ok = ReadJsonLd(text, &r.recipes, &r.transliterated, &r.error);
  return r;
}

TEST(JsonLdTest, ReadsWhatItWrites) {
  JsonResult r = Read(JsonLdRecipes({Sample(1), Sample(2)}));
  ASSERT_TRUE(r.ok) << r.error.message;
  ASSERT_EQ(r.recipes.size(), 2u);
  const ExchangeRecipe& e = r.recipes[0];
  EXPECT_EQ(e.title, "Salade ni\x87oise");
  EXPECT_EQ(e.author, "Ann");
  // The code is written as keywords and comes back as the last category, after those of
  // recipeCategory.
  EXPECT_EQ(e.categories, (std::vector<std::string>{"Salads", "Summer", "SALA"}));
  EXPECT_EQ(e.ingredients, (std::vector<std::string>{"4 tomatoes", "1 tin tuna"}));
  EXPECT_EQ(e.paragraphs, std::vector<std::string>{"Arrange."});
  // The ç has a place of its own in code page 437, so bringing it back from UTF-8 does not count
  // as a transliteration.
  EXPECT_EQ(r.transliterated, 0);
}

TEST(JsonLdTest, CategoryListsKeepTheirEmptyPlaces) {
  // The empty places tell which field a text came from: ["","Winter"] puts Winter in the
  // sub-category, which a lone "Winter" could not say. BBQ, and the pair CAKE and German, are
  // followed by one more empty place, and must still return to the fields they left.
  struct Case {
    std::string code, category, sub_category;
    std::string written;  // "recipeCategory" and "keywords"
  } cases[] = {
      {"SOUP", "", "Winter", R"("recipeCategory":["","Winter"],"keywords":"SOUP")"},
      {"", "Soups", "", R"("recipeCategory":["Soups",""])"},
      {"", "", "", R"("recipeCategory":["",""])"},
      {"", "", "BBQ", R"("recipeCategory":["","BBQ",""])"},
      {"cake", "", "", R"("recipeCategory":[""],"keywords":"cake")"},
      {"cake", "CAKE", "German", R"("recipeCategory":["CAKE","German",""],"keywords":"cake")"},
  };
  for (const Case& c : cases) {
    Recipe r;
    r.code = c.code;
    r.category = c.category;
    r.sub_category = c.sub_category;
    // Parsing and dumping without an indent takes out the layout, so the expected fragment can be
    // looked for as one run of text. The ordered type keeps recipeCategory right before keywords,
    // as the fragments need.
    std::string text = nlohmann::ordered_json::parse(JsonLdRecipes({r})).dump();
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
    JsonResult read = Read(text);
    ASSERT_EQ(read.recipes.size(), 1u);
    Recipe back = FitRecipe(read.recipes[0]).recipe;
    EXPECT_EQ(back.code, c.code) << text;
    EXPECT_EQ(back.category, c.category) << text;
    EXPECT_EQ(back.sub_category, c.sub_category) << text;
  }
  // A text that is empty holds no place, as pages write it.
  JsonResult page = Read(R"({"@type": "Recipe", "recipeCategory": "", "keywords": "cake, tea,"})");
  // The empty recipeCategory adds nothing, and the comma that ends the keywords leaves no empty
  // third category behind it.
  ASSERT_EQ(page.recipes.size(), 1u);
  EXPECT_EQ(page.recipes[0].categories, (std::vector<std::string>{"cake", "tea"}));
}

TEST(JsonLdTest, ReadsTheFormsWebPagesUse) {
  std::string page =
      "<!DOCTYPE html>\n<html><head>\n"
      "<script type=\"text/javascript\">var x = {\"@type\": \"Recipe\"};</script>\n"
      "<script type=\"application/ld+json\">\n"
      "{\"@context\": \"https://schema.org\", \"@graph\": [\n"
      "  {\"@type\": \"WebPage\", \"name\": \"Not a recipe\"},\n"
      "  {\"@type\": [\"Recipe\", \"NewsArticle\"], \"name\": \"Fish &amp; chips\",\n"
      "   \"author\": [{\"@type\": \"Person\", \"name\": \"Bo\"}, \"Cy\"],\n"
      "   \"recipeCategory\": [\"Main course\"], \"keywords\": \"fish, fried\",\n"
      "   \"recipeYield\": 4,\n"
      "   \"recipeIngredient\": [\"500 g cod\", \"1 \\u20ac of potatoes\"],\n"
      "   \"recipeInstructions\": [\n"
      "     {\"@type\": \"HowToSection\", \"name\": \"Fish\", \"itemListElement\": [\n"
      "       {\"@type\": \"HowToStep\", \"text\": \"<p>Batter the fish.</p>\"}]},\n"
      "     \"Fry&#160;it.\"]}\n"
      "]}\n"
      "</script></head><body></body></html>\n";
  JsonResult r = Read(page);
  ASSERT_TRUE(r.ok) << r.error.message;
  ASSERT_EQ(r.recipes.size(), 1u);
  const ExchangeRecipe& e = r.recipes[0];
  EXPECT_EQ(e.line, 4);
  EXPECT_EQ(e.title, "Fish & chips");
  // A Person object and a bare text may stand in one list; both names are taken, joined by ", ".
  EXPECT_EQ(e.author, "Bo, Cy");
  EXPECT_EQ(e.categories, (std::vector<std::string>{"Main course", "fish", "fried"}));
  EXPECT_EQ(e.yield, "4");
  EXPECT_EQ(e.ingredients, (std::vector<std::string>{"500 g cod", "1 EUR of potatoes"}));
  // The section's name becomes a paragraph ending in a colon, ahead of its steps. The entity
  // &#160; turns into \xFF, the no-break blank of code page 437.
  EXPECT_EQ(e.paragraphs, (std::vector<std::string>{"Fish:", "Batter the fish.", "Fry\xFFit."}));
  // Only the euro sign counts: code page 437 has none, so it is spelled EUR. The no-break blank
  // has a byte there and is not counted.
  EXPECT_EQ(r.transliterated, 1);

  // The same properties in their plainest forms, in a bare document instead of a page: author and
  // instructions are single texts, not objects or lists.
  r = Read(
      "{\"@type\": \"Recipe\", \"name\": \"Plain\", \"author\": \"Di\","
      " \"recipeInstructions\": \"Just cook it.\"}");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.recipes.size(), 1u);
  EXPECT_EQ(r.recipes[0].author, "Di");
  EXPECT_EQ(r.recipes[0].paragraphs, std::vector<std::string>{"Just cook it."});
}

// Small pages in the shapes the big recipe sites write.
TEST(JsonLdTest, ReadsRecipesWhereverPagesPutThem) {
  // The author here is only a reference, to a Person node that stands earlier in the graph. The
  // reference in isPartOf leads to a node without a name and must do no harm.
  const std::string yoast =
      "<html><script type=\"application/ld+json\">{\"@context\": \"https://schema.org\","
      " \"@graph\": [\n"
      "  {\"@type\": \"WebPage\", \"@id\": \"https://x.example/soup#webpage\"},\n"
      "  {\"@type\": \"Person\", \"@id\": \"https://x.example/#/person/1\", \"name\": \"Ann "
      "Cook\"},\n"
      "  {\"@type\": \"Recipe\", \"name\": \"Leek soup\",\n"
      "   \"author\": {\"@id\": \"https://x.example/#/person/1\"},\n"
      "   \"isPartOf\": {\"@id\": \"https://x.example/soup#webpage\"},\n"
      "   \"recipeYield\": [\"4\", \"4 servings\"], \"prepTime\": \"PT15M\",\n"
      "   \"cookTime\": \"PT1H\", \"totalTime\": \"PT1H15M\", \"recipeCuisine\": [\"French\"],\n"
      "   \"description\": \"A winter soup.\",\n"
      "   \"recipeIngredient\": [\"2 leeks\"],\n"
      "   \"recipeInstructions\": [{\"@type\": \"HowToSection\", \"name\": \"Soup\",\n"
      "     \"itemListElement\": [{\"@type\": \"HowToStep\", \"text\": \"Simmer.\"}]}]}\n"
      "]}</script></html>";
  const std::string nested =
      "{\"@context\": \"https://schema.org\", \"@type\": \"WebPage\",\n"
      " \"mainEntity\": {\"@type\": \"ItemList\", \"itemListElement\": [\n"
      "   {\"@type\": \"ListItem\", \"item\": {\"@type\": [\"Recipe\"], \"name\": \"Bread\",\n"
      "     \"author\": [{\"@type\": \"Person\", \"name\": \"Bo\"}], \"recipeYield\": \"1 loaf\","
      "     \"totalTime\": \"P1DT2H\"}},\n"
      "   {\"@type\": \"ListItem\", \"item\": {\"@type\": \"Recipe\", \"name\": \"Butter\"}}]}}";
  JsonResult r = Read(yoast);
  ASSERT_TRUE(r.ok) << r.error.message;
  ASSERT_EQ(r.recipes.size(), 1u);
  // This has to be a copy: r is assigned again below, which would leave a reference into its old
  // recipes dangling, and soup is still needed after that.
  const ExchangeRecipe soup = r.recipes[0];
  EXPECT_EQ(soup.author, "Ann Cook");
  // Of the two texts in the list, "4" and "4 servings", the one that says more comes out.
  EXPECT_EQ(soup.yield, "4 servings");
  EXPECT_EQ(soup.paragraphs, (std::vector<std::string>{"Soup:", "Simmer."}));
  using Extras = std::vector<std::pair<std::string, std::string>>;
  // The three durations are gathered into one sentence: PT15M gives "Prep 15 min", PT1H "cook 1 h"
  // and PT1H15M "total 1 h 15 min".
  EXPECT_EQ(soup.extras, (Extras{{"times", "Prep 15 min, cook 1 h, total 1 h 15 min."},
                                 {"cuisine", "Cuisine: French."},
                                 {"description", "A winter soup."}}));
  FittedRecipe fitted = FitRecipe(soup);
  EXPECT_EQ(fitted.recipe.instructions[0], "Soup:");
  // The yield and the extras have no field of their own in the fitted recipe, so they follow the
  // steps as sentences.
  EXPECT_EQ(InstructionText(fitted.recipe),
            "Soup: Simmer. Yield: 4 servings. Prep 15 min, cook 1 h, total 1 h 15 min. "
            "Cuisine: French. A winter soup.");
  EXPECT_TRUE(fitted.losses.empty());

  r = Read(nested);
  ASSERT_TRUE(r.ok) << r.error.message;
  // Neither recipe is at the top: each is the item of a ListItem, inside the mainEntity of a
  // WebPage.
  ASSERT_EQ(r.recipes.size(), 2u);
  EXPECT_EQ(r.recipes[0].title, "Bread");
  EXPECT_EQ(r.recipes[0].author, "Bo");
  // With no other duration before it, the total opens the sentence and takes the capital. P1DT2H
  // reads as one day and two hours.
  EXPECT_EQ(r.recipes[0].extras, (Extras{{"times", "Total 1 day 2 h."}}));
  EXPECT_EQ(r.recipes[1].title, "Butter");

  // No room left: the instructions first, then what fits, the rest reported.
  ExchangeRecipe full = soup;
  int room = 0;
  for (int i = 0; i < kRecipeInstructionLines; ++i) room += InstructionWidth(i);
  // Of the 25 characters left, a blank and "Yield: 4 servings." take 19. The 6 that remain are too
  // few even for "A winter soup.", which needs 14, so the three extras are reported as lost.
  full.paragraphs = {std::string(static_cast<size_t>(room) - 25, 'x')};  // and the yield
  fitted = FitRecipe(full);
  EXPECT_EQ(fitted.losses,
            (std::vector<std::string>{
                "times not kept, no room left: \"Prep 15 min, cook 1 h, total 1 h 15 min.\"",
                "cuisine not kept, no room left: \"Cuisine: French.\"",
                "description not kept, no room left: \"A winter soup.\""}));
}

// White space with a line end, a tab or a tag in it is a page's layout and
// becomes one blank; blanks alone are the text's own. A JSON document keeps
// those a text begins with, as the exports write a field's; a web page's
// are its layout too.
TEST(JsonLdTest, StepsBeginLinesOfTheirOwnWhileAllFitSo) {
  // A page's steps, each `words` words long.
  auto page = [](int steps, int words) {
    std::string json = "{\"@type\": \"Recipe\", \"name\": \"Stew\", \"recipeInstructions\": [";
    std::vector<std::string> texts;
    for (int i = 0; i < steps; ++i) {
      // The number in front makes each step's beginning recognisable among lines that otherwise
      // hold the same word over and over.
      std::string text = std::to_string(i + 1) + ".";
      for (int w = 0; w < words; ++w) text += " stir";
      texts.push_back(text);
      json +=
          std::string(i > 0 ? ", " : "") + "{\"@type\": \"HowToStep\", \"text\": \"" + text + "\"}";
    }
    return std::pair(json + "]}", texts);
  };
  // A step of 20 words is 102 characters long, "1." and 20 times " stir", and spreads over two
  // lines. Four such steps take eight lines, and every second one begins with "stir".
  struct Case {
    int steps;
    int words;
    std::vector<std::string> starts;  // how RECIPE1, RECIPE2, ... begin
  } cases[] = {
      {8, 3, {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. "}},
      {4, 20, {"1. ", "stir", "2. ", "stir", "3. ", "stir", "4. ", "stir"}},
      // Twelve steps do not fit a line each: run together, as they all fit.
      {12, 3, {"1. stir stir stir 2. stir", "stir"}},
  };
  for (const Case& c : cases) {
    auto [json, texts] = page(c.steps, c.words);
    JsonResult r = Read(json);
    ASSERT_TRUE(r.ok) << r.error.message;
    ASSERT_EQ(r.recipes.size(), 1u);
    FittedRecipe fitted = FitRecipe(r.recipes[0]);
    EXPECT_TRUE(fitted.losses.empty()) << c.steps;
    // However the steps are laid out in lines, the whole text must be the steps joined by single
    // blanks, so nothing is lost or doubled.
    std::string joined;
    for (const std::string& t : texts) joined += (joined.empty() ? "" : " ") + t;
    EXPECT_EQ(InstructionText(fitted.recipe), joined) << c.steps;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_TRUE(fitted.recipe.instructions[i].starts_with(c.starts[i]))
          << c.steps << ": " << fitted.recipe.instructions[i];
    }
  }
}

TEST(JsonLdTest, OnlyLayoutWhiteSpaceIsCollapsed) {
  // The contents are spelled as JSON, so "\\n" in the source is an escape that becomes a line end
  // only when the JSON is parsed. The two results differ only for a text that begins with plain
  // blanks.
  struct Case {
    std::string json;  // a JSON string's contents
    std::string in_document;
    std::string in_page;
  } cases[] = {
      {"Stir.  Then cool.", "Stir.  Then cool.", "Stir.  Then cool."},
      {"Stir. \\n   Then\\tcool. ", "Stir. Then cool.", "Stir. Then cool."},
      {"\\n      Preheat the oven.\\n    ", "Preheat the oven.", "Preheat the oven."},
      {"  Preheat  the oven.  ", "  Preheat  the oven.", "Preheat  the oven."},
      {" \\t Indented", "Indented", "Indented"},
      {"<p>  Mix</p>  <p>Bake</p>", "Mix Bake", "Mix Bake"},
      {"Fish  &amp;  chips", "Fish  &  chips", "Fish  &  chips"},
      {"   ", "", ""},
  };
  for (const Case& c : cases) {
    std::string recipe = "{\"@type\": \"Recipe\", \"recipeInstructions\": \"" + c.json + "\"}";
    JsonResult document = Read(recipe);
    JsonResult page =
        Read("<html><script type=\"application/ld+json\">" + recipe + "</script></html>");
    ASSERT_TRUE(document.ok && page.ok) << c.json;
    auto text = [](const JsonResult& r) {
      // A text of layout alone gives no paragraph, which is shown here as "". A missing recipe
      // makes at(0) throw, so the test fails there.
      return r.recipes.at(0).paragraphs.empty() ? "" : r.recipes.at(0).paragraphs[0];
    };
    EXPECT_EQ(text(document), c.in_document) << c.json;
    EXPECT_EQ(text(page), c.in_page) << c.json;
  }
}

// The shapes that once made the reader rescan to the end for every '&',
// '<' or script, at a size where that showed; read once, they must still
// give the texts and lines they always gave.
TEST(JsonLdTest, ReadsTheLongShapesAsTheShortOnes) {
  const size_t n = 200000;
  auto recipe = [](const std::string& instructions) {
    return "{\"@type\": \"Recipe\", \"name\": \"R\", \"recipeInstructions\": \"" + instructions +
           "\"}";
  };
  // Only a complete entity or tag is taken out. In the second case the last '&' joins "amp;" and
  // the others stay, leaving n in all. "&amp" without its semicolon and a '<' with no '>' after it
  // stay text, while "<a<a<a>" goes as one tag.
  struct Case {
    std::string instructions;
    std::string read;
  } cases[] = {
      {std::string(n, '&'), std::string(n, '&')},
      {std::string(n, '&') + "amp;", std::string(n - 1, '&') + "&"},
      {"<a" + std::string(n, 'a'), "<a" + std::string(n, 'a')},
      {std::string(n, '<') + "b", std::string(n, '<') + "b"},
      {"<b>one</b> &amp two &amp; <i>three<a<a", "one &amp two & three<a<a"},
      {"<a<a<a>x<b y", "x<b y"},
  };
  for (const Case& c : cases) {
    JsonResult r = Read(recipe(c.instructions));
    ASSERT_TRUE(r.ok) << r.error.message;
    ASSERT_EQ(r.recipes.size(), 1u);
    EXPECT_EQ(r.recipes[0].paragraphs, std::vector<std::string>{c.read})
        << c.instructions.substr(0, 40);
  }

  std::string page = "<html><head>\n";
  std::string filler;
  // Scripts that hold an empty object give no recipe but must still be passed over and their lines
  // counted.
  for (int i = 0; i < 3000; ++i) filler += "<script type=\"application/ld+json\">{}</script>\n";
  page += filler + "<script type=\"application/ld+json\">\n" + recipe("One") + "</script>\n";
  page += filler + "<SCRIPT type=\"application/ld+json\">" + recipe("Two") + "</SCRIPT>\n";
  JsonResult r = Read(page);
  ASSERT_TRUE(r.ok) << r.error.message;
  ASSERT_EQ(r.recipes.size(), 2u);
  EXPECT_EQ(r.recipes[0].line, 3002);
  EXPECT_EQ(r.recipes[1].line, 6004);
  EXPECT_EQ(r.recipes[1].paragraphs, std::vector<std::string>{"Two"});
  JsonResult bad = Read(page + "<script type=\"application/ld+json\">\n\n{]</script>");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error.line, 6007);
}

TEST(JsonLdTest, BadDocumentsAreErrorsNamingTheLine) {
  // The byte C3 opens a character of two bytes, but 28 cannot continue one. A page without a
  // script has no place to point at, so its line is 0.
  struct Case {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"{\n\"name\": \"a\",\n\"x\": \xC3\x28\n}", 3, "invalid UTF-8"},
      {std::string(100000, '[') + std::string(100000, ']'), 1, "JSON nested deeper than 64 levels"},
      {"<html><body>no data</body></html>", 0, "a web page without an application/ld+json script"},
  };
  for (const Case& c : cases) {
    JsonResult r = Read(c.text);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_EQ(r.error.line, c.line) << c.message;
    EXPECT_EQ(r.error.message, c.message);
  }
  // The number is well formed but far beyond the range of a double, which the library reports as
  // an error of its own; its wording is passed on in the brackets.
  JsonResult huge = Read("[\n3333333e33333333333]");
  EXPECT_FALSE(huge.ok);
  EXPECT_EQ(huge.error.message, "not valid JSON (number overflow parsing '3333333e33333333333')");
  JsonResult r = Read("{\n  \"name\": \"a\",\n  \"x\": tru\n}");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.line, 3);
  // Only the beginning is compared, as the rest is the JSON library's wording.
  EXPECT_TRUE(r.error.message.starts_with("not valid JSON (")) << r.error.message;
}

// Read in pieces of any size, a document gives what it gives read whole:
// characters, lines and the byte order mark cut across pieces included.
TEST(JsonLdTest, PiecesOfAnySizeReadAsTheWhole) {
  const std::string recipes = JsonLdRecipes({Sample(1), Sample(2)});
  // The checks at the end of this test pick these by index, from texts[1] to texts[10], so a new
  // text belongs at the end of the list.
  const std::string texts[] = {
      recipes,
      "\xEF\xBB\xBF" + recipes,
      "{\"@graph\": [\n{\"@type\": \"Recipe\", \"name\": \"\xE2\x82\xAC \xF0\x9F\x98\x80\",\n"
      " \"author\": {\"@id\": \"#p\"}},\n"
      "{\"@type\": \"Person\", \"@id\": \"#p\", \"name\": \"Z\xC3\xBC\"}]}",
      "[\n{\"@type\": \"Recipe\", \"name\": \"a\"},\n\"\xE2\x82\xAC\", \xE2\x82\n]",
      "[\n{\"@type\": \"Recipe\", \"name\": \"a\"},\n\n  tru\n]",
      "[\n1,\n22222222222222\n,\n",
      "{\"a\"\n12\n}",
      "[\n}\n\xFF\n]",
      std::string(70, '[') + "\n}",
      std::string("[]\0\n\xFF", 5),  // the parser ends at a NUL byte
      "\xEF\xBB\xBF  \n<html><script type=\"application/ld+json\">{\"@type\": \"Recipe\"}</script>",
  };
  for (const std::string& text : texts) {
    JsonResult whole = Read(text);
    // In pieces of one byte each character of several bytes is cut at every place it can be; the
    // larger sizes move the cuts elsewhere.
    for (size_t size : {1, 2, 3, 5, 64}) {
      SCOPED_TRACE(text.substr(0, 20) + " in pieces of " + std::to_string(size));
      size_t at = 0;
      auto next = [&] {
        // The last piece may be shorter than size, so at stops exactly at the end of the text.
        // From then on the pieces are empty, which tells the reader that the text is over.
        std::string piece = text.substr(at, size);
        at += piece.size();
        return piece;
      };
      JsonResult pieces;
      auto keep = [&pieces](ExchangeRecipe&& r) {
        pieces.recipes.push_back(std::move(r));
        return true;
      };
      pieces.ok = ReadJsonLd(next, keep, &pieces.transliterated, &pieces.error);
      EXPECT_EQ(pieces.ok, whole.ok);
      EXPECT_EQ(pieces.error.line, whole.error.line);
      EXPECT_EQ(pieces.error.message, whole.error.message);
      if (!whole.ok) continue;  // the recipes before an error may have gone on or not
      EXPECT_EQ(pieces.transliterated, whole.transliterated);
      ASSERT_EQ(pieces.recipes.size(), whole.recipes.size());
      for (size_t i = 0; i < whole.recipes.size(); ++i) {
        EXPECT_EQ(pieces.recipes[i].title, whole.recipes[i].title);
        EXPECT_EQ(pieces.recipes[i].author, whole.recipes[i].author);
        EXPECT_EQ(pieces.recipes[i].no_form, whole.recipes[i].no_form);
      }
    }
  }
  // What those whole reads give.
  EXPECT_EQ(Read(texts[1]).recipes.size(), 2u);
  // The author is a reference to a node that comes after the recipe, and the ü of its name is \x81
  // in code page 437.
  EXPECT_EQ(Read(texts[2]).recipes.at(0).author, "Z\x81");
  EXPECT_EQ(Read(texts[3]).error.line, 3);
  EXPECT_EQ(Read(texts[3]).error.message, "invalid UTF-8");
  EXPECT_EQ(Read(texts[4]).error.line, 4);
  EXPECT_EQ(Read(texts[5]).error.line, 5);
  EXPECT_EQ(Read(texts[6]).error.line, 2);
  EXPECT_EQ(Read(texts[7]).error.line, 3);  // past the syntax error
  EXPECT_EQ(Read(texts[7]).error.message, "invalid UTF-8");
  EXPECT_EQ(Read(texts[8]).error.line, 2);  // a syntax error, not the depth
  EXPECT_EQ(Read(texts[9]).error.line, 2);
  EXPECT_EQ(Read(texts[10]).recipes.size(), 1u);
}

// Each recipe of a document goes on as soon as it is read, before the rest
// of the text is asked for, unless it refers to a node further on: then it
// waits for the end, and those after it with it, in order.
TEST(JsonLdTest, HandsEachRecipeOnAsItIsRead) {
  // An empty author leaves two blanks, as in "A  1". In the second case A waits for "#p" and B
  // waits behind it until the fifth request finds the end; "#q" is never defined, so C has no
  // author. In the third, the name that refers to itself gives none, and the inner recipe is not
  // handed on by itself.
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> read;  // each recipe's title, author and the pieces asked for by then
  } cases[] = {
      {{"[{\"@type\": \"Recipe\", \"name\": \"A\"},", " {\"@type\": \"Recipe\", \"name\": \"B\"},",
        " {\"@type\": \"Recipe\", \"name\": \"C\"}]"},
       {"A  1", "B  2", "C  3"}},
      {{"{\"@graph\": [{\"@type\": \"Recipe\", \"name\": \"A\", \"author\": {\"@id\": \"#p\"}},",
        " {\"@type\": \"Recipe\", \"name\": \"B\"},",
        " {\"@type\": \"Person\", \"@id\": \"#p\", \"name\": \"Ann\"},",
        " {\"@type\": \"Recipe\", \"name\": \"C\", \"author\": {\"@id\": \"#q\"}}]}"},
       {"A Ann 5", "B  5", "C  5"}},
      // A name that refers back to its own node, a Recipe inside a Recipe,
      // recipes in list items.
      {{"[{\"@type\": \"Person\", \"@id\": \"#p\", \"name\": {\"@id\": \"#p\"}},",
        " {\"@type\": \"Recipe\", \"name\": \"A\", \"author\": {\"@id\": \"#p\"},",
        " \"hasPart\": {\"@type\": \"Recipe\", \"name\": \"part\"}},",
        " {\"@type\": \"ItemList\", \"itemListElement\": [{\"@type\": \"ListItem\", \"item\":",
        " {\"@type\": \"Recipe\", \"name\": \"B\"}}]}]"},
       {"A  3", "B  5"}},
  };
  for (const Case& c : cases) {
    size_t given = 0;
    // Counts requests, not pieces: the one that meets the end counts too, so a recipe held back to
    // the end of four pieces shows 5.
    auto next = [&] { return ++given <= c.pieces.size() ? c.pieces[given - 1] : std::string(); };
    std::vector<std::string> read;
    auto keep = [&](ExchangeRecipe&& r) {
      read.push_back(r.title + " " + r.author + " " + std::to_string(given));
      return true;
    };
    int transliterated = 0;
    ReadError error;
    EXPECT_TRUE(ReadJsonLd(next, keep, &transliterated, &error)) << error.message;
    EXPECT_EQ(read, c.read) << c.pieces[0];
  }
  // The sink stops the reading: no error of the reader's own, nothing more read.
  std::vector<std::string> pieces = cases[0].pieces;
  size_t given = 0;
  int calls = 0;
  int transliterated = 0;
  ReadError error;
  // The sink agrees to the first recipe and refuses the second. Here given counts only pieces
  // handed out, so 2 shows that the third was not asked for.
  EXPECT_FALSE(ReadJsonLd([&] { return given < pieces.size() ? pieces[given++] : std::string(); },
                          [&](ExchangeRecipe&&) { return ++calls < 2; }, &transliterated, &error));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(given, 2u);
  // The empty message is how a caller tells a stop of its own from a failed read.
  EXPECT_EQ(error.message, "");
}

}  // namespace
}  // namespace quillaby
