/*
 * Typesets made-up recipes into PDFs and reads them back with command-line tools to check text,
 * fonts, page sizes, links and failures. The recipe builders feed Job, which fills the paper size,
 * the contents entries and the callback that hands out recipes by index. Typeset writes the result
 * to a scratch file, and RawText or PagesText turns it back into text. Fields lists what a recipe
 * must show, and ExpectInOrder looks for that list in the text, so the order in Fields is the
 * drawing order the tests demand.
 */
#include "services/printer/typeset_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>
#include <vector>

#include "services/base/cp437.h"
#include "tests/lib/pdf_tools.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"

namespace quillaby {
namespace {

TypesetRecipe FullRecipe() {
  TypesetRecipe recipe;
  recipe.number = 1234;
  recipe.code = "SOUP";
  recipe.category = "Soups and stews";
  recipe.sub_category = "Winter suppers";
  recipe.name = "Beef and Barley Stew";
  recipe.author = "Margaret Hollis";
  const char* foods[] = {"stewing beef, cubed",
                         "flour",
                         "oil",
                         "onions, chopped",
                         "carrots, sliced",
                         "pearl barley",
                         "beef stock",
                         "parsley",
                         "salt",
                         "pepper",
                         "bay leaves",
                         "celery ribs, sliced",
                         "tomato paste",
                         "garlic cloves",
                         "thyme sprigs",
                         "potatoes, peeled and quartered"};
  for (int i = 0; i < 16; ++i) {
    // Every amount is different, "1 c" to "16 c", so an ingredient out of place breaks the order
    // that ExpectInOrder checks.
    recipe.ingredients.push_back({std::to_string(i + 1) + " c", foods[i]});
  }
  // Eight full instruction lines' worth, 79 characters each.
  recipe.paragraphs = {
      "Toss the beef in the flour. Brown it in the oil in a heavy pot, a few pieces at "
      "a time, and set it aside. Add the onions, carrots and celery and cook until soft, "
      "about ten minutes, stirring now and then so nothing catches on the bottom.",
      "Stir in the barley, tomato paste, garlic and stock with the bay leaves and thyme. "
      "Return the beef, cover and simmer for two hours, until the beef is tender and the "
      "barley has swelled. Add the potatoes for the last forty minutes. Season with the "
      "salt and pepper, take out the bay leaves and scatter with parsley to serve it hot."};
  return recipe;
}

// Leaves the sub-category empty, so Fields expects "DESS · Desserts" with no separator after it.
// The text mixes accents, fractions, box lines and card suits to try characters beyond ASCII in
// each part of the card.
TypesetRecipe AccentedRecipe() {
  TypesetRecipe recipe;
  recipe.number = 42;
  recipe.code = "DESS";
  recipe.category = "Desserts";
  recipe.name = "Crème brûlée à l'ancienne";
  recipe.author = "Señora Müller";
  recipe.ingredients = {{"½ c", "crème fraîche"}, {"¼ ts", "vanilla, ground"}};
  recipe.paragraphs = {"Bake at 150° ╔═╗ ║ ╚═╝ ░▒▓ ☺♥♦♣♠ ß ñ ü Ç æ Å ±"};
  return recipe;
}

// Keeps the ingredients of FullRecipe but makes the instructions too long for one card. Twelve
// sentences in each of six paragraphs give 72, the number CardsFillTheSheetsOfEachPaper counts to
// see that none was lost at the break.
TypesetRecipe LongRecipe() {
  TypesetRecipe recipe = FullRecipe();
  recipe.number = 77;
  recipe.name = "Long Braise";
  std::string paragraph;
  for (int i = 0; i < 12; ++i) paragraph += "Baste the meat again and turn it over gently. ";
  recipe.paragraphs = std::vector<std::string>(6, paragraph);
  return recipe;
}

// Sizes are in points, 72 to the inch, so "card" at 432 by 288 is 6 by 4 inches. A paper name that
// is not in the table leaves the width and height as TypesetJob sets them.
TypesetJob Job(TypesetLayout layout, const std::string& paper, std::vector<TypesetRecipe> recipes) {
  TypesetJob job;
  job.layout = layout;
  job.paper.name = paper;
  const struct {
    const char* name;
    double width, height;
  } sizes[] = {{"letter", 612, 792},
               {"a4", 595.28, 841.89},
               {"a5", 419.53, 595.28},
               {"card", 432, 288},
               {"card5x3", 360, 216}};
  for (const auto& size : sizes) {
    if (paper == size.name) {
      job.paper.width = size.width;
      job.paper.height = size.height;
    }
  }
  job.box_name = "The Hollis Kitchen";
  job.date = "28 December 2026";
  // The entries repeat what the recipes hold and must keep the same order, since the callback
  // below finds a recipe by its index. The first ingredient stands as the main one, blank when
  // there is none.
  for (const TypesetRecipe& r : recipes) {
    job.entries.push_back(
        {r.number, r.code, r.category, r.name, r.ingredients.empty() ? "" : r.ingredients[0].text});
  }
  // Captures the recipes by value: the job is used after this function's parameter is gone.
  job.recipe = [recipes](size_t index, TypesetRecipe* recipe) {
    *recipe = recipes[index];
    return Status();
  };
  return job;
}

// Writes the job's PDF as `name` in the scratch directory.
std::string Typeset(const ScratchDirectory& scratch, const std::string& name,
                    const TypesetJob& job) {
  std::string pdf;
  StringSink sink(&pdf);
  // Does not stop on a failure: the file is still written with whatever reached the sink, and the
  // caller's own checks then fail on it. Tests that expect an error call WriteTypesetPdf
  // themselves.
  EXPECT_OK(WriteTypesetPdf(job, sink));
  WriteFileBytes(scratch.Path(name), pdf);
  return scratch.Path(name);
}

// The text layer in drawing order, blanks run together.
std::string RawText(const std::string& pdf) {
  std::string text;
  RunForOutput("pdftotext -raw '" + pdf + "' -", &text);
  // Form feeds count as white space here, so page breaks vanish too and a list of fields can be
  // followed across pages. PagesText keeps them where the page matters.
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string Squeezed(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// Each of `fields` in `text`, each after the one before.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& fields) {
  // Each search starts past the previous match, so a value listed twice must be in the text twice.
  // The text must come in already squeezed, as only the fields are squeezed here.
  size_t at = 0;
  for (const std::string& field : fields) {
    const size_t found = text.find(Squeezed(field), at);
    // A fatal failure leaves only this helper, not the test that called it, so the caller goes on
    // to its next check.
    ASSERT_NE(found, std::string::npos) << "\"" << field << "\" after offset " << at << " of\n"
                                        << text;
    at = found + field.size();
  }
}

// The text of each page, split at poppler's form feeds.
std::vector<std::string> PagesText(const std::string& pdf) {
  std::string text;
  RunForOutput("pdftotext -raw '" + pdf + "' -", &text);
  std::vector<std::string> pages(1);
  for (char c : text) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
  // string, which is dropped. Empty output gives no pages at all.
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

// Gives the name, number, codes, author, ingredients and paragraphs in the order they are drawn.
// Empty parts are left out rather than expected as blanks.
std::vector<std::string> Fields(const TypesetRecipe& recipe) {
  std::vector<std::string> fields = {recipe.name, "No. " + std::to_string(recipe.number)};
  std::string meta;
  for (const std::string& part : {recipe.code, recipe.category, recipe.sub_category}) {
    // The separator goes in only once something is there, so a recipe without a code starts with
    // its category: "Winter", not " · Winter".
    if (!part.empty()) meta += (meta.empty() ? "" : " · ") + part;
  }
  if (!meta.empty()) fields.push_back(meta);
  if (!recipe.author.empty()) fields.push_back(recipe.author);
  for (const TypesetIngredient& ingredient : recipe.ingredients) {
    fields.push_back(ingredient.amount);
    fields.push_back(ingredient.text);
  }
  for (const std::string& paragraph : recipe.paragraphs) fields.push_back(paragraph);
  return fields;
}

TEST(TypesetWriterTest, CardGivesBackEveryFieldInOrderInEmbeddedFaces) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  for (const TypesetRecipe& recipe : {FullRecipe(), AccentedRecipe()}) {
    SCOPED_TRACE(recipe.name);
    const std::string pdf =
        Typeset(scratch, "card.pdf", Job(TypesetLayout::kCard, "card", {recipe}));
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.page_sizes, std::vector<std::string>{"432 x 288 pts"});
    ExpectInOrder(RawText(pdf), Fields(recipe));
    const std::vector<std::string> fonts = PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    // The flags gather over all the fonts, as one font can satisfy only one of them: the card must
    // use both a serif and a sans face.
    bool serif = false;
    bool sans = false;
    for (const std::string& font : fonts) {
      EXPECT_NE(font.find(" yes "), std::string::npos) << font;  // embedded
      serif = serif || font.find("DejaVuSerif") != std::string::npos;
      sans = sans || font.find("DejaVuSans") != std::string::npos;
    }
    EXPECT_TRUE(serif && sans);
  }
}

// How many cards a sheet holds, and that a recipe too long for one card
// goes on to a second marked as continued, in the next place on the sheet.
TEST(TypesetWriterTest, CardsFillTheSheetsOfEachPaper) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  // A recipe with nothing but a number still takes a card of its own and is headed "(no name)".
  const TypesetRecipe blank = [] {
    TypesetRecipe r;
    r.number = 9;
    return r;
  }();
  const std::vector<TypesetRecipe> three = {FullRecipe(), blank, AccentedRecipe()};
  struct Case {
    const char* paper;
    std::vector<TypesetRecipe> recipes;
    int pages;
    const char* size;
    bool small_cards = false;
  };
  const std::vector<TypesetRecipe> five = {FullRecipe(), blank, AccentedRecipe(), FullRecipe(),
                                           blank};
  // The page counts are the cards divided by the places on a sheet, rounded up. Three cards at two
  // to a letter sheet need 2 pages, and five small ones at two to an a5 sheet need 3. The long
  // recipe takes two cards, so with a full one after it there are three, again 2 letter sheets.
  const Case cases[] = {
      {"letter", three, 2, "612 x 792 pts"},
      {"a4", three, 2, "595.28 x 841.89 pts"},
      {"a5", three, 3, "419.53 x 595.28 pts"},
      {"card", three, 3, "432 x 288 pts"},
      {"card5x3", three, 3, "360 x 216 pts"},
      {"card", {LongRecipe()}, 2, "432 x 288 pts"},
      {"letter", {LongRecipe(), FullRecipe()}, 2, "612 x 792 pts"},
      {"letter", five, 2, "612 x 792 pts", true},  // four 5 x 3 cards upright to a sheet
      {"a4", five, 2, "595.28 x 841.89 pts", true},
      {"a5", five, 3, "419.53 x 595.28 pts", true},  // two
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " " + std::to_string(c.recipes.size()));
    TypesetJob job = Job(TypesetLayout::kCard, c.paper, c.recipes);
    job.small_cards = c.small_cards;
    const std::string pdf = Typeset(scratch, "cards.pdf", job);
    const PdfInfo info = ReadPdfInfo(pdf);
    EXPECT_EQ(info.pages, c.pages);
    // One size is expected for each page, so a last sheet that is only partly filled must still
    // have the full paper size.
    EXPECT_EQ(info.page_sizes, std::vector<std::string>(c.pages, c.size));
    const std::string text = RawText(pdf);
    std::vector<std::string> names;
    for (const TypesetRecipe& recipe : c.recipes) {
      names.push_back(recipe.name.empty() ? "(no name)" : recipe.name);
      // The note closing the first card must come before the heading of the second, and both
      // before the next recipe's name.
      if (recipe.name == "Long Braise") {
        names.push_back("continued on the next card");
        names.push_back("Long Braise (continued)");
      }
    }
    ExpectInOrder(text, names);
    if (c.recipes[0].name == "Long Braise") {  // not a sentence lost between the cards
      for (const char* word : {"Baste", "gently."}) {
        const std::regex pattern(word);
        // The first and the last word of the repeated sentence are counted apart, so a sentence
        // cut at either end shows up. FullRecipe, which shares a sheet with the long one in one
        // case, has neither word.
        EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                std::sregex_iterator()),
                  72);
      }
    }
  }
}

TEST(TypesetWriterTest, PagesHoldOneRecipeEach) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  const std::vector<TypesetRecipe> recipes = {FullRecipe(), AccentedRecipe()};
  for (const char* paper : {"letter", "a4", "a5"}) {
    SCOPED_TRACE(paper);
    const std::string pdf =
        Typeset(scratch, "pages.pdf", Job(TypesetLayout::kPage, paper, recipes));
    const std::vector<std::string> pages = PagesText(pdf);
    // Must stop the test on a mismatch, because the loop below uses the recipe's index to pick the
    // page.
    ASSERT_EQ(pages.size(), recipes.size());
    for (size_t i = 0; i < recipes.size(); ++i)
      ExpectInOrder(Squeezed(pages[i]), Fields(recipes[i]));
  }
}

TEST(TypesetWriterTest, PagesAndCookbooksNeedASheet) {
  // Card papers serve only the card layout. The other two must come back with a database-class
  // error instead of a PDF.
  for (const char* paper : {"card", "card5x3"}) {
    for (TypesetLayout layout : {TypesetLayout::kPage, TypesetLayout::kCookbook}) {
      std::string pdf;
      StringSink sink(&pdf);
      const Status s = WriteTypesetPdf(Job(layout, paper, {FullRecipe()}), sink);
      EXPECT_EQ(s.error_class(), ErrorClass::kDatabase) << paper;
    }
  }
}

TEST(TypesetWriterTest, FailuresOfTheRecipeSourceAndTheSinkComeBack) {
  TypesetJob job = Job(TypesetLayout::kPage, "a4", {FullRecipe(), AccentedRecipe()});
  job.recipe = [](size_t index, TypesetRecipe* recipe) {
    *recipe = FullRecipe();
    // The first recipe is delivered and the second fails, so the error arises midway through the
    // job. Its message must come back unchanged, file name included.
    return index == 1 ? Status::Dos(kDosReadFault, "RECIPE.DBF") : Status();
  };
  std::string pdf;
  StringSink sink(&pdf);
  EXPECT_EQ(WriteTypesetPdf(job, sink).Message(), "  DOS error 30 RECIPE.DBF");
  struct FullDisk : ByteSink {
    // Refuses the very first write. The errno value does not show in the message: the caller sees
    // a DOS write fault, 29, on "PDF".
    int Write(std::string_view) override { return ENOSPC; }
  } full;
  job = Job(TypesetLayout::kCard, "card", {FullRecipe()});
  EXPECT_EQ(WriteTypesetPdf(job, full).Message(), "  DOS error 29 PDF");
}

// Every byte's glyph, control symbols and box characters included, comes
// back from the text layer (0 and 255 show as blanks).
TEST(TypesetWriterTest, EveryCodePage437CharacterIsDrawn) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  TypesetRecipe recipe;
  recipe.number = 437;
  recipe.name = "Code page";
  std::string all;
  for (int byte = 1; byte < 255; ++byte) {
    if (byte != ' ') cp437::AppendUtf8(cp437::ToUnicode(static_cast<uint8_t>(byte)), all);
    // A blank after bytes 31, 63 and so on up to 223 gives the line breaking somewhere to wrap, as
    // the characters would otherwise form one long word.
    if (byte % 32 == 31) all += ' ';
  }
  recipe.paragraphs = {all};
  const std::string pdf = Typeset(scratch, "cp437.pdf", Job(TypesetLayout::kPage, "a4", {recipe}));
  std::string text;
  ASSERT_TRUE(RunForOutput("pdftotext '" + pdf + "' -", &text));
  // Line breaks fall wherever the page wraps, so all white space is removed from both sides before
  // comparing. That leaves the name, the number and the characters, as this recipe has no codes,
  // author or ingredients.
  text = std::regex_replace(text, std::regex("\\s+"), "");
  EXPECT_EQ(text,
            "Codepage" + std::string("No.437") + std::regex_replace(all, std::regex(" "), ""));
}

// Varies the recipes by remainders so that the groups mix. The code changes with each recipe and
// the category every fourth, so the sixteen pairs repeat after 16 recipes, blank code and blank
// category among them.
std::vector<TypesetRecipe> Box(int count) {
  const char* codes[] = {"SOUP", "DESS", "MAIN", ""};
  const char* categories[] = {"Winter", "Baking", "Sunday dinner", ""};
  std::vector<TypesetRecipe> recipes;
  for (int i = 0; i < count; ++i) {
    TypesetRecipe recipe = i % 5 == 0 ? FullRecipe() : AccentedRecipe();
    recipe.number = i + 1;
    recipe.code = codes[i % 4];
    recipe.category = categories[(i / 4) % 4];
    // Steps of 7 through 26 letters put the names out of alphabetical order: A1, H2, O3, V4, C5.
    // The number at the end keeps each name unique.
    recipe.name =
        "Dish " + std::string(1, static_cast<char>('A' + (i * 7) % 26)) + std::to_string(i + 1);
    recipe.ingredients[0].text = i % 3 == 0 ? "Beef" : "Crème fraîche";
    recipes.push_back(recipe);
  }
  return recipes;
}

TEST(TypesetWriterTest, CookbookContentsIndexAndBookmarksLeadToTheRecipes) {
  ScratchDirectory scratch(ScratchDirectory::Mode::kStayPut);
  const std::vector<TypesetRecipe> recipes = Box(60);
  const std::string pdf =
      Typeset(scratch, "book.pdf", Job(TypesetLayout::kCookbook, "a5", recipes));
  const std::vector<std::string> pages = PagesText(pdf);
  const PdfInfo info = ReadPdfInfo(pdf);
  // Pages without text must still be counted, since the rest of the test takes a printed page
  // number as a position in this list.
  ASSERT_EQ(info.pages, static_cast<int>(pages.size()));
  EXPECT_EQ(info.page_sizes, std::vector<std::string>(pages.size(), "419.53 x 595.28 pts"));
  ExpectInOrder(Squeezed(pages[0]), {"The Hollis Kitchen", "60 recipes", "28 December 2026"});

  // Page n (from 1) has its number at its foot, but the title page.
  for (size_t n = 2; n <= pages.size(); ++n) {
    // The white space before the number keeps page 12 from passing for page 2.
    EXPECT_TRUE(std::regex_search(pages[n - 1], std::regex("\\s" + std::to_string(n) + "\\s*$")))
        << "page " << n << ":\n"
        << pages[n - 1];
  }
  // The contents (more than a page of them) and the index give each
  // recipe's page, and the recipe is there.
  std::string contents;
  size_t page = 1;
  // Starts after the title page and stops at the first page with a recipe number. "No code" in the
  // contents does not match, for want of the full stop.
  while (page < pages.size() && pages[page].find("No. ") == std::string::npos) {
    contents += pages[page++];
  }
  EXPECT_GT(page, 2u);
  // From here page numbers count from 1, while positions in `pages` count from 0. With contents on
  // pages 2 and 3, `page` ends at 3 and the first recipe is on page 4. Sixty recipes then fill
  // pages 4 to 63, and the index starts at pages[63], which is page 64.
  const size_t first_recipe = page + 1;
  // At least one page must be left over after the recipes, for the index.
  ASSERT_EQ(pages.size() - first_recipe + 1 > recipes.size(), true);
  std::string index;
  for (size_t p = first_recipe - 1 + recipes.size(); p < pages.size(); ++p) index += pages[p];
  // The recipes without a code come first, under "No code", then the codes in alphabetical order.
  // The categories are sorted inside each code, as the last two under SOUP show.
  ExpectInOrder(Squeezed(contents), {"Contents", "No code", "DESS", "Baking", "MAIN", "SOUP",
                                     "Sunday dinner", "Winter"});
  ExpectInOrder(Squeezed(index),
                {"Index", "By recipe name", "By main ingredient", "Beef", "Crème fraîche"});
  // Indexed by page number, so it has one place more than there are pages and place 0 stays
  // unused.
  std::vector<bool> seen(pages.size() + 1, false);
  for (const TypesetRecipe& recipe : recipes) {
    SCOPED_TRACE(recipe.name);
    for (const std::string* listing : {&contents, &index}) {
      std::smatch found;
      // The blank after the name matters: "Dish H2" is also the start of "Dish H28".
      ASSERT_TRUE(std::regex_search(*listing, found, std::regex(recipe.name + " ([0-9]+)\\n")));
      const size_t n = std::stoul(found[1]);
      // Checked before the subtraction below, which is unsigned and would wrap for a page ahead of
      // the first recipe.
      ASSERT_GE(n, first_recipe);
      ASSERT_LT(n - first_recipe, recipes.size());
      ExpectInOrder(Squeezed(pages[n - 1]), Fields(recipe));
      seen[n] = true;
    }
  }
  // Both listings mark the same page for a recipe, so 60 marks for 60 recipes mean that no two
  // share a page. With the range checked above, they fill it without a gap.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(recipes.size()));

  std::string outline;
  ASSERT_TRUE(RunForOutput("qpdf --json --json-key=outlines '" + pdf + "'", &outline));
  std::vector<std::string> titles = {"Contents", "No code", "DESS", "MAIN", "SOUP"};
  for (const TypesetRecipe& recipe : recipes) titles.push_back(recipe.name);
  titles.push_back("Index");
  for (const std::string& title : titles) {
    // Checks only that the title is there, not its place in the outline.
    EXPECT_NE(outline.find("\"title\": \"" + title + "\""), std::string::npos) << title;
  }
  // A recipe's bookmark leads to its page.
  for (const TypesetRecipe& recipe : recipes) {
    std::smatch found;
    // The page number comes ahead of the title in qpdf's output. Stopping at a closing brace keeps
    // the match from taking the number of a bookmark that has already ended.
    ASSERT_TRUE(std::regex_search(
        outline, found,
        std::regex("\"destpageposfrom1\": ([0-9]+),[^}]*\"title\": \"" + recipe.name + "\"")))
        << recipe.name;
    // Position 0 means the page opens with the recipe's name, so the bookmark leads to its start
    // and not to a page that merely mentions it.
    EXPECT_EQ(pages[std::stoul(found[1]) - 1].find(recipe.name), 0u) << recipe.name;
  }
}

// The program starts without the PDF modules' libraries; they come with
// them, and Pango only with the typesetting module.
TEST(TypesetWriterTest, TheProgramDoesNotLinkPangoOrCairo) {
  struct Case {
    const char* file;
    bool pango;
    bool cairo;
  };
  const Case cases[] = {{QUILLABY_BINARY, false, false},
                        {QUILLABY_PDF_MODULE, false, true},
                        {QUILLABY_TYPESET_MODULE, true, true}};
  for (const Case& c : cases) {
    std::string libraries;
    // ldd also lists libraries pulled in by other libraries, so the program must not reach Pango
    // or Cairo even indirectly.
    ASSERT_TRUE(RunForOutput(std::string("ldd '") + c.file + "'", &libraries));
    const auto links = [&](const char* library) {
      return libraries.find(library) != std::string::npos;
    };
    EXPECT_EQ(links("libpango-1.0.so"), c.pango) << c.file;
    EXPECT_EQ(links("libcairo.so"), c.cairo) << c.file;
    // Fontconfig has no column of its own: it is expected exactly where Cairo is.
    EXPECT_EQ(links("libfontconfig.so"), c.cairo) << c.file;
  }
}

}  // namespace
}  // namespace quillaby
