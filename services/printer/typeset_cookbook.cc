/*
 * Draws a whole cookbook on one PDF surface: title page, contents, recipes, then an index by name
 * and by main ingredient. The contents come before the recipes but need their page numbers, so the
 * list is first walked without drawing to count its pages, then rebuilt with the real numbers and
 * drawn. One sorted order of the entries is shared by the contents, the bookmarks, the recipe
 * pages and the index, and a recipe's number comes from its place in it. Links and bookmarks name
 * pages by number, so the parts must be drawn in just this sequence.
 */
#include "services/printer/typeset_cookbook.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/printer/typeset_recipe.h"
#include "services/printer/typeset_sheets.h"

namespace quillaby {
namespace {

constexpr double kGrey = 0.35;

// A line of the contents or the index.
struct ListLine {
  enum Kind { kHeading, kSubheading, kEntry } kind = kEntry;
  std::string text;
  int page = 0;  // the entry's page
};

// Case-folded, so the order is the same under every locale.
std::string SortKey(const std::string& text) {
  char* folded = g_utf8_casefold(text.data(), static_cast<gssize>(text.size()));
  // The folded text is GLib's own allocation, so it is copied before being freed.
  std::string result(folded);
  g_free(folded);
  return result;
}

struct IndexEntry {
  std::string key;
  std::string name;
  int page = 0;
  // Names that differ only in case have equal keys; page order then decides between them.
  bool operator<(const IndexEntry& other) const {
    return key != other.key ? key < other.key : page < other.page;
  }
};

// These stand in for empty text only where it is shown. Sort keys are made from the raw text, so
// recipes without a code come first, not under N.
std::string Chapter(const std::string& code) { return code.empty() ? "No code" : code; }
std::string Named(const std::string& name) { return name.empty() ? "(no name)" : name; }

// Lists of lines in columns, page after page; the same walk counts the
// pages and draws them, so the count is the pages drawn.
class ListPages {
 public:
  ListPages(const TextSetter& text, const Paper& paper) : text_(text), paper_(paper) {
    // Paper narrower than 8 in (576 pt) gets one column of 9 pt text, wider paper two columns of
    // 9.5 pt. The line pitch follows the size: 9.5 * 1.45 = 13.775 pt.
    const bool small = paper.width < 8 * 72;
    size_ = small ? 9 : 9.5;
    margin_ = small ? 0.6 * 72 : 0.8 * 72;
    columns_ = small ? 1 : 2;
    pitch_ = size_ * 1.45;
  }

  // The pages `lines` take under `title`; when `first_page` is not 0,
  // draws them, numbered from it, and calls `footer` for each.
  int Walk(const std::string& title, const std::vector<ListLine>& lines, int first_page,
           const std::function<void(int page)>& footer) const {
    // A counting walk never calls `footer`, so it may be null then.
    const bool draw = first_page > 0;
    const double gutter = 18;
    // On paper 612 pt wide the margins are 57.6 pt, which leaves (612 - 115.2 - 18) / 2 = 239.4 pt
    // for each column.
    const double column_width = (paper_.width - 2 * margin_ - (columns_ - 1) * gutter) / columns_;
    const double bottom = paper_.height - kPageFooter - margin_ / 2;
    const double title_height = size_ * 3.5;
    int pages = 1;
    int column = 0;
    // Only the first column starts below the title; next_column puts the later ones at the top
    // margin.
    double y = margin_ + title_height;
    if (draw) DrawTitle(title);
    const auto next_column = [&] {
      if (++column == columns_) {
        if (draw) {
          // `pages` already counts the page being closed, hence the - 1. The footer has to go on
          // before cairo_show_page, which ends the page.
          footer(first_page + pages - 1);
          cairo_show_page(text_.cr());
        }
        ++pages;
        column = 0;
      }
      y = margin_;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
      const ListLine& line = lines[i];
      const double before = line.kind == ListLine::kHeading      ? size_ * 0.9
                            : line.kind == ListLine::kSubheading ? size_ * 0.3
                                                                 : 0;
      // A heading is never the last line of a column.
      const double needed = before + pitch_ * (line.kind == ListLine::kEntry ? 1 : 2);
      if (y + needed > bottom) next_column();
      // The gap above a heading is dropped at the top of a column. Under the title y is already
      // past the margin, so the gap stays there.
      if (y > margin_) y += before;
      if (draw) DrawLine(line, margin_ + column * (column_width + gutter), y, column_width);
      y += pitch_;
    }
    // The page in progress is closed here, full or not. An empty list thus still draws its title
    // on one page, as `pages` starting at 1 says.
    if (draw) {
      footer(first_page + pages - 1);
      cairo_show_page(text_.cr());
    }
    return pages;
  }

 private:
  void DrawTitle(const std::string& title) const {
    cairo_set_source_rgb(text_.cr(), 0, 0, 0);
    Layout layout = text_.Set(title, Face::kSerifBold, size_ * 2);
    text_.Draw(layout.get(), margin_, margin_);
  }

  void DrawLine(const ListLine& line, double x, double y, double width) const {
    cairo_t* cr = text_.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (line.kind != ListLine::kEntry) {
      const Face face = line.kind == ListLine::kHeading ? Face::kSansBold : Face::kSerifItalic;
      Layout layout = text_.Set(line.text, face, size_, width, true);
      text_.Draw(layout.get(), x, y);
      return;
    }
    // The page number is set first because its width decides how much room is left for the name.
    Layout page = text_.Set(std::to_string(line.page), Face::kSerif, size_);
    const double page_width = TextSetter::Width(page.get());
    const double indent = size_;
    Layout name =
        text_.Set(line.text, Face::kSerif, size_, width - indent - page_width - size_, true);
    // The link covers the full column width and line pitch, so the blank between name and number
    // can be clicked too. Lines of the contents point at pages that are not drawn yet.
    const std::string link = "rect=[" + std::to_string(x) + " " + std::to_string(y) + " " +
                             std::to_string(width) + " " + std::to_string(pitch_) +
                             "] page=" + std::to_string(line.page);
    cairo_tag_begin(cr, CAIRO_TAG_LINK, link.c_str());
    text_.Draw(name.get(), x + indent, y);
    text_.Draw(page.get(), x + width - page_width, y);
    cairo_tag_end(cr, CAIRO_TAG_LINK);
  }

  // Both are held by reference and must outlive this object.
  const TextSetter& text_;
  const Paper& paper_;
  double size_;
  double margin_;
  int columns_;
  double pitch_;
};

void DrawTitlePage(const TypesetJob& job, const TextSetter& text) {
  cairo_t* cr = text.cr();
  const double width = job.paper.width * 0.75;
  // The text block takes three quarters of the page width, 459 pt of 612, and starts at 76.5 pt;
  // Pango centres the lines within that block.
  const double x = (job.paper.width - width) / 2;
  double y = job.paper.height * 0.3;
  cairo_set_source_rgb(cr, 0, 0, 0);
  Layout title = text.Set(job.box_name, Face::kSerifBold, 30, width);
  pango_layout_set_alignment(title.get(), PANGO_ALIGN_CENTER);
  text.Draw(title.get(), x, y);
  // The next line is placed by the measured height, so a box name taking several lines pushes the
  // count and date down.
  y += TextSetter::Height(title.get()) + 24;
  const size_t count = job.entries.size();
  cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
  for (const std::string& line :
       {std::to_string(count) + (count == 1 ? " recipe" : " recipes"), job.date}) {
    Layout layout = text.Set(line, Face::kSans, 14, width);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    text.Draw(layout.get(), x, y);
    y += TextSetter::Height(layout.get()) + 6;
  }
  cairo_show_page(cr);
}

}  // namespace

// Pages are drawn through text.cr() while bookmarks go to `pdf`, so both must belong to the same
// document. Card sizes are refused before anything is drawn.
Status DrawCookbook(const TypesetJob& job, const TextSetter& text, cairo_surface_t* pdf) {
  if (job.paper.name == "card" || job.paper.name == "card5x3") {
    return Status::Database("a cookbook prints on letter, a4 or a5");
  }
  cairo_t* cr = text.cr();
  const size_t count = job.entries.size();
  // The book's order: by code, category and name.
  std::vector<size_t> order(count);
  {
    // Keys are folded once per entry instead of at each comparison, and freed before drawing
    // starts. Entries with all three keys equal keep the job's order.
    std::vector<std::array<std::string, 3>> keys(count);
    for (size_t i = 0; i < count; ++i) {
      const TypesetEntry& e = job.entries[i];
      keys[i] = {SortKey(e.code), SortKey(e.category), SortKey(e.name)};
      order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  }
  const ListPages lists(text, job.paper);
  // Pages: the title page, the contents, then recipe k on first_recipe + k.
  std::vector<ListLine> contents;
  // Runs twice, so it starts by clearing the list. Headings come from comparing each entry with
  // the one before it in book order.
  const auto add_contents = [&](int first_recipe) {
    contents.clear();
    for (size_t k = 0; k < count; ++k) {
      const TypesetEntry& e = job.entries[order[k]];
      const TypesetEntry* before = k > 0 ? &job.entries[order[k - 1]] : nullptr;
      if (before == nullptr || before->code != e.code) {
        contents.push_back({ListLine::kHeading, Chapter(e.code), 0});
      }
      // A new code repeats the category even if it has not changed: Soups under code A is followed
      // by a Soups line under code B. An empty category gets no line.
      if (before == nullptr || before->code != e.code || before->category != e.category) {
        if (!e.category.empty()) contents.push_back({ListLine::kSubheading, e.category, 0});
      }
      contents.push_back({ListLine::kEntry, Named(e.name), first_recipe + static_cast<int>(k)});
    }
  };
  // The page numbers are provisional here. The walk breaks pages by the number and kind of lines
  // alone, so the count holds once the real numbers are in.
  add_contents(0);
  const int contents_pages = lists.Walk("Contents", contents, 0, nullptr);
  // Three pages of contents take 2 to 4, so the first recipe is on page 5.
  const int first_recipe = 2 + contents_pages;
  add_contents(first_recipe);

  const auto footer = [&](int page) {
    Layout number = text.Set(std::to_string(page), Face::kSans, 9);
    cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
    text.Draw(number.get(), (job.paper.width - TextSetter::Width(number.get())) / 2,
              job.paper.height - kPageFooter - 4);
  };
  const auto bookmark = [&](int parent, const std::string& title, int page) {
    const std::string link = "page=" + std::to_string(page);
    // The returned id is what lets a chapter's bookmark be the parent of its recipes' bookmarks.
    return cairo_pdf_surface_add_outline(pdf, parent, title.c_str(), link.c_str(),
                                         static_cast<cairo_pdf_outline_flags_t>(0));
  };

  DrawTitlePage(job, text);
  bookmark(CAIRO_PDF_OUTLINE_ROOT, "Contents", 2);
  lists.Walk("Contents", contents, 2, footer);
  contents.clear();
  // clear() alone would keep the memory while the recipes are drawn.
  contents.shrink_to_fit();

  RecipeStyle style = PageStyle(job.paper);
  const double height = job.paper.height - kPageFooter;
  int chapter = 0;
  for (size_t k = 0; k < count; ++k) {
    const int page = first_recipe + static_cast<int>(k);
    const TypesetEntry& e = job.entries[order[k]];
    // The test add_contents uses for its headings, so the outline has the same chapters as the
    // contents.
    if (k == 0 || job.entries[order[k - 1]].code != e.code) {
      chapter = bookmark(CAIRO_PDF_OUTLINE_ROOT, Chapter(e.code), page);
    }
    bookmark(chapter, Named(e.name), page);
    TypesetRecipe recipe;
    // Recipes are fetched one at a time and let go after drawing. A failure ends the book with the
    // earlier pages already on the surface.
    if (Status s = job.recipe(order[k], &recipe); !s.ok()) return s;
    auto setting = std::make_unique<RecipeSetting>(text, recipe, style, job.paper.width, height);
    // The numbering gives a recipe one page, so one that needs more boxes is set again smaller,
    // with size and floor both one below the last floor: from a floor of 6 it tries 5, 4 and 3.
    // `smaller` is a copy, so the next recipe starts at full size again.
    for (RecipeStyle smaller = style; setting->boxes() > 1 && smaller.floor > 3;) {
      smaller.size = smaller.floor = smaller.floor - 1;
      setting = std::make_unique<RecipeSetting>(text, recipe, smaller, job.paper.width, height);
    }
    for (int box = 0; box < setting->boxes(); ++box) {
      setting->Draw(box, 0, 0);
      footer(page);
      cairo_show_page(cr);
    }
  }

  // The index, by name and by main ingredient.
  std::vector<ListLine> index;
  {
    std::vector<IndexEntry> by_name;
    // Each ingredient's name as first seen, and its recipes.
    std::map<std::string, std::pair<std::string, std::vector<IndexEntry>>> by_ingredient;
    for (size_t k = 0; k < count; ++k) {
      const TypesetEntry& e = job.entries[order[k]];
      const IndexEntry entry{SortKey(e.name), Named(e.name), first_recipe + static_cast<int>(k)};
      by_name.push_back(entry);
      if (!e.main_ingredient.empty()) {
        // "Beef" and "beef" fold to one key and share a group, shown in the spelling met first in
        // book order. The map keeps the groups sorted by that key.
        auto& group = by_ingredient[SortKey(e.main_ingredient)];
        if (group.first.empty()) group.first = e.main_ingredient;
        group.second.push_back(entry);
      }
    }
    std::sort(by_name.begin(), by_name.end());
    index.push_back({ListLine::kHeading, "By recipe name", 0});
    for (const IndexEntry& e : by_name) index.push_back({ListLine::kEntry, e.name, e.page});
    if (!by_ingredient.empty()) index.push_back({ListLine::kHeading, "By main ingredient", 0});
    for (auto& [key, group] : by_ingredient) {
      index.push_back({ListLine::kSubheading, group.first, 0});
      // The group was collected in book order, by code first, and is listed by name.
      std::sort(group.second.begin(), group.second.end());
      for (const IndexEntry& e : group.second) index.push_back({ListLine::kEntry, e.name, e.page});
    }
  }
  // With first_recipe at 5 and 40 recipes, the recipes are numbered 5 to 44 and the index starts
  // at 45. Nothing is numbered after it, so it needs no counting walk.
  const int index_page = first_recipe + static_cast<int>(count);
  bookmark(CAIRO_PDF_OUTLINE_ROOT, "Index", index_page);
  lists.Walk("Index", index, index_page, footer);
  return Status();
}

}  // namespace quillaby
