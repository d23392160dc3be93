#include "app/exchange/jsonld.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "app/exchange/json_string.h"
#include "app/exchange/jsonld_nodes.h"
#include "app/exchange/recipe_fitting.h"
#include "app/exchange/text_encoding.h"
#include "app/exchange/utf8_piece_stream.h"
#include "services/base/cp437.h"
#include "services/base/text.h"

namespace quillaby {

namespace {

using Json = nlohmann::json;

constexpr size_t kPiece = 64 * 1024;

// Line numbers of offsets met in increasing order, counting each byte once.
class LineCounter {
 public:
  explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}
  int At(size_t offset) {
    offset = std::min(offset, bytes_.size());
    line_ += static_cast<int>(std::count(bytes_.begin() + counted_, bytes_.begin() + offset, '\n'));
    counted_ = offset;
    return line_;
  }

 private:
  std::string_view bytes_;
  size_t counted_ = 0;
  int line_ = 1;
};

size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && std::tolower(static_cast<unsigned char>(hay[i + k])) == needle[k])
      ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

// The UTF-8 of an entity's name, or nothing for one we do not know.
std::string_view NamedEntity(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> kEntities[] = {
      {"amp", "&"},    {"lt", "<"},     {"gt", ">"},     {"quot", "\""},  {"apos", "'"},
      {"nbsp", " "},   {"deg", "°"},    {"frac12", "½"}, {"frac14", "¼"}, {"frac34", "¾"},
      {"ndash", "–"},  {"mdash", "—"},  {"lsquo", "‘"},  {"rsquo", "’"},  {"ldquo", "“"},
      {"rdquo", "”"},  {"hellip", "…"}, {"times", "×"},  {"eacute", "é"}, {"egrave", "è"},
      {"agrave", "à"}, {"ccedil", "ç"}, {"uuml", "ü"},   {"ouml", "ö"},   {"auml", "ä"},
      {"szlig", "ß"},  {"ntilde", "ñ"}, {"iuml", "ï"}};
  for (const auto& [n, text] : kEntities) {
    if (n == name) return text;
  }
  return {};
}

constexpr size_t kLongestEntity = 10;  // from the '&' to the ';'

// Whether a text has nothing PlainText would change, as most have: no tag,
// entity, line end or tab, no blank at its end, nor at its start where
// those are dropped.
bool IsPlain(std::string_view text, bool keep_leading) {
  if (!text.empty() && ((!keep_leading && text.front() == ' ') || text.back() == ' ')) {
    return false;
  }
  for (char c : text) {
    if (c == '<' || c == '&' || c == '\n' || c == '\r' || c == '\t') return false;
  }
  return true;
}

// HTML entities decoded, tags dropped; still UTF-8. White space that holds
// a line end, a tab or a tag is a page's layout and becomes one blank; a
// run of blanks alone is the text's own ("Stir.  Then") and stays. The end
// is trimmed, and the start too, but for blanks alone when `keep_leading`.
// One pass: the next '>' is looked for only once the last one found is
// behind, and a ';' only within an entity's length, so no byte is read
// more than a few times.
std::string PlainText(std::string_view html, bool keep_leading) {
  if (IsPlain(html, keep_leading)) return std::string(html);
  std::string out;
  size_t blanks = 0;    // the white space not yet written: its blanks
  bool layout = false;  // ... and whether it holds more than blanks
  auto text = [&](std::string_view piece) {
    if (!out.empty()) {
      out.append(layout ? 1 : blanks, ' ');
    } else if (keep_leading && !layout) {
      out.append(blanks, ' ');
    }
    blanks = 0;
    layout = false;
    out.append(piece);
  };
  size_t next_close = 0;  // the first '>' after the last tag seen, or npos
  for (size_t i = 0; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<' && i + 1 < html.size() &&
        (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/')) {
      if (next_close != std::string_view::npos && next_close <= i) next_close = html.find('>', i);
      if (next_close != std::string_view::npos) {
        i = next_close;
        layout = true;
        continue;
      }
    } else if (c == '&') {
      size_t end = html.substr(0, i + kLongestEntity + 1).find(';', i);
      if (end != std::string_view::npos) {
        std::string_view name = html.substr(i + 1, end - i - 1);
        std::string decoded;
        if (name.size() > 1 && name[0] == '#') {
          bool hex = name[1] == 'x' || name[1] == 'X';
          std::string digits(name.substr(hex ? 2 : 1));
          char* stop = nullptr;
          long code = std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
          if (!digits.empty() && *stop == '\0' && code > 0 && code <= 0x10FFFF &&
              !(code >= 0xD800 && code <= 0xDFFF)) {
            cp437::AppendUtf8(static_cast<char32_t>(code), decoded);
          }
        } else {
          decoded = std::string(NamedEntity(name));
        }
        if (!decoded.empty()) {
          text(decoded);
          i = end;
          continue;
        }
      }
    }
    if (c == ' ') {
      ++blanks;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      layout = true;
    } else {
      text(std::string_view(&html[i], 1));
    }
  }
  return out;
}

// The text without the blanks it begins with.
std::string TrimmedLeft(std::string text) {
  text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
  return text;
}

// An ISO 8601 duration ("PT1H30M", "P1DT2H") as people write it ("1 h 30
// min", "1 day 2 h"); blank for text that is not one.
std::string Duration(const std::string& iso) {
  if (iso.size() < 3 || iso[0] != 'P') return "";
  static const std::pair<char, const char*> kDateUnits[] = {
      {'Y', "year"}, {'M', "month"}, {'W', "week"}, {'D', "day"}};
  static const std::pair<char, const char*> kTimeUnits[] = {{'H', "h"}, {'M', "min"}, {'S', "s"}};
  std::string out;
  bool in_time = false;
  std::string number;
  for (size_t i = 1; i < iso.size(); ++i) {
    char c = iso[i];
    if (c == 'T') {
      if (!number.empty()) return "";
      in_time = true;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      number.push_back(c);
    } else {
      if (number.empty()) return "";
      const char* unit = nullptr;
      for (const auto& [letter, name] :
           in_time ? std::span<const std::pair<char, const char*>>(kTimeUnits)
                   : std::span<const std::pair<char, const char*>>(kDateUnits)) {
        if (letter == c) unit = name;
      }
      if (!unit) return "";
      std::string value = number;
      while (value.size() > 1 && value[0] == '0') value.erase(0, 1);
      if (value != "0") {
        bool plural = !in_time && value != "1";
        out += (out.empty() ? "" : " ") + value + " " + unit + (plural ? "s" : "");
      }
      number.clear();
    }
  }
  return number.empty() ? out : "";
}

// The recipes of one document, converted as its Recipe nodes are read.
class RecipeCollector {
 public:
  // `keep_leading`: the blanks a text begins with are kept (a JSON
  // document's, as the exports write a field that begins with them), not
  // dropped (a web page's, where they are the page's layout).
  RecipeCollector(int line, bool keep_leading, const JsonLdRecipeSink& sink, int* transliterated)
      : line_(line),
        keep_leading_(keep_leading),
        sink_(sink),
        transliterated_(transliterated),
        nodes_(kJsonMaxDepth, [this](const Json& node) { return Take(node); }) {}

  // Every Recipe node of the document, wherever it sits (the top, arrays,
  // "@graph", "mainEntity" or deeper), in order; references to nodes with
  // an "@id" resolve wherever in the document those are.
  bool CollectAll(Utf8PieceStream& text, ReadError* error) {
    if (!nodes_.Read(text, line_)) {
      *error = nodes_.error();
      return false;
    }
    // The recipes that wait for a node further on: the document is read,
    // so what still does not resolve never will.
    for (const Json& node : waiting_) {
      int transliterated = 0;
      ExchangeRecipe r = Convert(node, &transliterated);
      if (!Hand(std::move(r), transliterated)) return false;
    }
    return true;
  }

 private:
  // A recipe with a reference to a node not read yet waits for the end of
  // the document, and those after it with it, to keep their order.
  bool Take(const Json& node) {
    if (waiting_.empty()) {
      unresolved_ = false;
      int transliterated = 0;
      ExchangeRecipe r = Convert(node, &transliterated);
      if (!unresolved_) return Hand(std::move(r), transliterated);
    }
    waiting_.push_back(node);
    return true;
  }

  bool Hand(ExchangeRecipe&& r, int transliterated) {
    *transliterated_ += transliterated;
    return sink_(std::move(r));
  }

  static const std::string* ReferenceOf(const Json& j) {
    if (j.is_object() && j.size() == 1) {
      if (auto id = j.find("@id"); id != j.end() && id->is_string()) {
        return &id->get_ref<const std::string&>();
      }
    }
    return nullptr;
  }

  // `hops` counts the references followed, so that a name that refers
  // back to its own node ends.
  std::string Text(const Json& j, int hops = 0) {
    std::string utf8;
    if (const std::string* id = ReferenceOf(j)) {
      const Json* name = nodes_.NameOf(*id);
      if (!name) unresolved_ = true;
      if (!name || hops >= kJsonMaxDepth) return "";
      return Text(*name, hops + 1);
    }
    if (j.is_string()) {
      utf8 = PlainText(j.get_ref<const std::string&>(), keep_leading_);
    } else if (j.is_number()) {
      utf8 = j.dump();
    } else if (j.is_object() && j.contains("name")) {
      return Text(j["name"], hops);
    }
    return Utf8ToCp437(utf8, transliterated_now_, &no_form_);
  }

  // The texts of a text, or of a list of them; blanks around the commas
  // that split a text are dropped, those it begins with are Text's.
  std::vector<std::string> Texts(const Json& j, bool split_commas) {
    std::vector<std::string> out;
    if (j.is_array()) {
      for (const Json& item : j) {
        for (std::string& t : Texts(item, split_commas)) out.push_back(std::move(t));
      }
      return out;
    }
    std::string text = Text(j);
    size_t start = 0;
    while (start <= text.size()) {
      size_t comma = split_commas ? text.find(',', start) : std::string::npos;
      std::string part = text.substr(start, comma == std::string::npos ? comma : comma - start);
      size_t first = start == 0 ? 0 : part.find_first_not_of(' ');
      if (part.find_first_not_of(' ') != std::string::npos)
        out.push_back(part.substr(first, part.find_last_not_of(' ') + 1 - first));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return out;
  }

  void Instructions(const Json& j, std::vector<std::string>* paragraphs) {
    if (j.is_array()) {
      for (const Json& item : j) Instructions(item, paragraphs);
    } else if (j.is_object()) {
      if (auto list = j.find("itemListElement"); list != j.end()) {
        // A section's name heads its steps, as a heading line does.
        if (auto name = j.find("name"); name != j.end()) {
          if (std::string heading = Text(*name); !heading.empty()) {
            paragraphs->push_back(heading.ends_with(":") ? heading : heading + ":");
          }
        }
        Instructions(*list, paragraphs);
      } else if (auto text = j.find("text"); text != j.end()) {
        Instructions(*text, paragraphs);
      } else if (auto name = j.find("name"); name != j.end()) {
        Instructions(*name, paragraphs);
      }
    } else if (std::string text = Text(j); !text.empty()) {
      paragraphs->push_back(std::move(text));
    }
  }

  ExchangeRecipe Convert(const Json& j, int* transliterated) {
    transliterated_now_ = transliterated;
    ExchangeRecipe r;
    r.line = line_;
    auto field = [&j](const char* name) -> const Json& {
      static const Json kNone;
      auto it = j.find(name);
      return it == j.end() ? kNone : *it;
    };
    r.title = Text(field("name"));
    std::vector<std::string> authors = Texts(field("author"), false);
    for (const std::string& a : authors) {
      r.author += r.author.empty() ? a : ", " + TrimmedLeft(a);
    }
    // A list keeps its empty places, which CategoryPlaces writes.
    if (const Json& places = field("recipeCategory"); places.is_array()) {
      for (const Json& place : places) {
        std::vector<std::string> texts = Texts(place, false);
        if (texts.empty()) texts.push_back("");
        for (std::string& t : texts) r.categories.push_back(std::move(t));
      }
    } else {
      r.categories = Texts(places, false);
    }
    for (std::string& k : Texts(field("keywords"), true)) r.categories.push_back(std::move(k));
    // The yield with its unit ("4 servings") where the page gives one.
    std::vector<std::string> yields = Texts(field("recipeYield"), false);
    for (std::string y : yields) {
      y = TrimmedLeft(std::move(y));
      bool unit = y.find_first_not_of("0123456789 .-/") != std::string::npos;
      if (r.yield.empty() ||
          (unit && r.yield.find_first_not_of("0123456789 .-/") == std::string::npos)) {
        r.yield = y;
      }
    }
    std::string times;
    for (const auto& [key, label] : {std::pair{"prepTime", "Prep"}, std::pair{"cookTime", "cook"},
                                     std::pair{"totalTime", "total"}}) {
      std::string duration = Duration(TrimmedLeft(Text(field(key))));
      if (duration.empty()) continue;
      times += (times.empty() ? std::string(label) : ", " + std::string(label)) + " " + duration;
    }
    if (!times.empty()) {
      times[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(times[0])));
      r.extras.push_back({"times", times + "."});
    }
    std::vector<std::string> cuisines = Texts(field("recipeCuisine"), false);
    std::string cuisine;
    for (const std::string& c : cuisines) cuisine += (cuisine.empty() ? "" : ", ") + TrimmedLeft(c);
    if (!cuisine.empty()) r.extras.push_back({"cuisine", "Cuisine: " + cuisine + "."});
    if (std::string description = TrimmedLeft(Text(field("description"))); !description.empty()) {
      r.extras.push_back({"description", description});
    }
    const Json& ingredients =
        j.contains("recipeIngredient") ? field("recipeIngredient") : field("ingredients");
    r.ingredients = Texts(ingredients, false);
    Instructions(field("recipeInstructions"), &r.paragraphs);
    r.no_form = std::move(no_form_);
    no_form_.clear();
    return r;
  }

  int line_;
  bool keep_leading_;
  const JsonLdRecipeSink& sink_;
  int* transliterated_;
  int* transliterated_now_ = nullptr;  // of the recipe being converted
  std::u32string no_form_;             // of the recipe being converted
  bool unresolved_ = false;            // it named a node not read yet
  std::vector<Json> waiting_;
  JsonLdNodes nodes_;
};

// Reads the document that `next` gives in pieces.
bool ReadDocument(const std::function<std::string()>& next, int first_line, bool in_page,
                  const JsonLdRecipeSink& sink, int* transliterated, ReadError* error) {
  Utf8PieceStream text(next);
  return RecipeCollector(first_line, !in_page, sink, transliterated).CollectAll(text, error);
}

// The pieces of a text held whole, a chunk at a time.
std::function<std::string()> PiecesOf(std::string_view text) {
  return [text]() mutable {
    std::string_view piece = text.substr(0, kPiece);
    text.remove_prefix(piece.size());
    return std::string(piece);
  };
}

// A web page is read whole: its scripts are documents of their own.
bool ReadPage(std::string_view bytes, const JsonLdRecipeSink& sink, int* transliterated,
              ReadError* error) {
  size_t line_start = 0;
  for (int line = 1; line_start <= bytes.size(); ++line) {
    size_t end = bytes.find('\n', line_start);
    if (!IsValidUtf8(
            bytes.substr(line_start, end == std::string_view::npos ? end : end - line_start))) {
      *error = {line, "invalid UTF-8"};
      return false;
    }
    if (end == std::string_view::npos) break;
    line_start = end + 1;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  size_t pos = 0;
  int scripts = 0;
  LineCounter lines(bytes);
  while ((pos = FindNoCase(bytes, "<script", pos)) != std::string_view::npos) {
    size_t tag_end = bytes.find('>', pos);
    if (tag_end == std::string_view::npos) break;
    std::string_view tag = bytes.substr(pos, tag_end - pos);
    size_t close = FindNoCase(bytes, "</script", tag_end);
    if (close == std::string_view::npos) close = bytes.size();
    if (FindNoCase(tag, "application/ld+json", 0) != std::string_view::npos) {
      ++scripts;
      std::string_view body = bytes.substr(tag_end + 1, close - tag_end - 1);
      if (!ReadDocument(PiecesOf(body), lines.At(tag_end + 1), true, sink, transliterated, error)) {
        return false;
      }
    }
    pos = close;
  }
  if (scripts == 0) {
    *error = {0, "a web page without an application/ld+json script"};
    return false;
  }
  return true;
}

}  // namespace

std::string JsonLdRecipes(const std::vector<Recipe>& recipes) {
  JsonLdWriter writer(recipes.size());
  std::string out;
  for (const Recipe& r : recipes) writer.Append(r, &out);
  return out + writer.End();
}

void JsonLdWriter::Append(const Recipe& r, std::string* out) {
  ++written_;
  if (count_ != 1) out->append(written_ == 1 ? "[\n" : ",\n");
  // An element of the array is one level in, as the whole array's dump
  // would put it; the layout is that dump's: two blanks a level, ": ",
  // a line for each member.
  size_t base = count_ == 1 ? 0 : 2;
  auto indent = [&](size_t level) { out->append(base + 2 * level, ' '); };
  auto key = [&](std::string_view name) {
    out->append(",\n");
    indent(1);
    out->append("\"").append(name).append("\": ");
  };
  auto field = [](const std::string& text) {
    return std::string_view(text).substr(0, TrimmedLength(text));
  };
  // A list of texts, each on a line of its own.
  auto open_list = [&] { out->append("[\n"); };
  auto item = [&](std::string_view text, bool first) {
    if (!first) out->append(",\n");
    indent(2);
    AppendCp437AsJsonString(text, out);
  };
  auto close_list = [&] {
    out->push_back('\n');
    indent(1);
    out->push_back(']');
  };

  indent(0);
  out->append("{\n");
  indent(1);
  out->append("\"@context\": \"https://schema.org\"");
  key("@type");
  out->append("\"Recipe\"");
  key("identifier");
  out->push_back('"');
  out->append(std::to_string(r.number));
  out->push_back('"');
  // Blank fields are left out: a validator takes "" and an author without
  // a name for errors.
  if (std::string_view name = field(r.name); !name.empty()) {
    key("name");
    AppendCp437AsJsonString(name, out);
  }
  if (std::string_view author = field(r.author); !author.empty()) {
    key("author");
    out->append("{\n");
    indent(2);
    out->append("\"@type\": \"Person\",\n");
    indent(2);
    out->append("\"name\": ");
    AppendCp437AsJsonString(author, out);
    out->push_back('\n');
    indent(1);
    out->push_back('}');
  }
  std::vector<std::string> categories = CategoryPlaces(r);
  if (categories.size() == 1 && !categories[0].empty()) {
    key("recipeCategory");
    AppendCp437AsJsonString(categories[0], out);
  } else if (!categories.empty()) {
    key("recipeCategory");
    open_list();
    for (size_t i = 0; i < categories.size(); ++i) item(categories[i], i == 0);
    close_list();
  }
  // The code last among the categories, where the reading looks for it.
  if (std::string_view code = field(r.code); !code.empty()) {
    key("keywords");
    AppendCp437AsJsonString(code, out);
  }
  bool first = true;
  for (const std::string& ingredient : r.ingredients) {
    std::string_view text = field(ingredient);
    if (text.empty()) continue;
    if (first) {
      key("recipeIngredient");
      open_list();
    }
    item(text, first);
    first = false;
  }
  if (!first) close_list();
  InstructionParagraphs(r, &paragraphs_);
  if (!paragraphs_.empty()) {
    key("recipeInstructions");
    open_list();
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
      if (i > 0) out->append(",\n");
      indent(2);
      out->append("{\n");
      indent(3);
      out->append("\"@type\": \"HowToStep\",\n");
      indent(3);
      out->append("\"text\": ");
      AppendCp437AsJsonString(paragraphs_[i], out);
      out->push_back('\n');
      indent(2);
      out->push_back('}');
    }
    close_list();
  }
  out->push_back('\n');
  indent(0);
  out->push_back('}');
}

std::string JsonLdWriter::End() const {
  if (count_ == 1) return "\n";
  return count_ == 0 ? "[]\n" : "\n]\n";
}

bool LooksLikeHtml(std::string_view bytes) {
  size_t first = bytes.find_first_not_of(" \t\r\n");
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") first = bytes.find_first_not_of(" \t\r\n", 3);
  return first != std::string_view::npos && bytes[first] == '<';
}

bool ReadJsonLd(const std::function<std::string()>& next, const JsonLdRecipeSink& sink,
                int* transliterated, ReadError* error) {
  // Enough of the start to tell a web page from a JSON document.
  std::string head;
  for (std::string piece = next(); !piece.empty(); piece = next()) {
    head += piece;
    size_t after_mark = head.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (head.size() >= 3 && head.find_first_not_of(" \t\r\n", after_mark) != std::string::npos) {
      break;
    }
  }
  if (LooksLikeHtml(head)) {
    for (std::string piece = next(); !piece.empty(); piece = next()) head += piece;
    return ReadPage(head, sink, transliterated, error);
  }
  auto pieces = [&head, &next]() { return head.empty() ? next() : std::exchange(head, {}); };
  return ReadDocument(pieces, 1, false, sink, transliterated, error);
}

bool ReadJsonLd(std::string_view bytes, std::vector<ExchangeRecipe>* recipes, int* transliterated,
                ReadError* error) {
  auto keep = [recipes](ExchangeRecipe&& r) {
    recipes->push_back(std::move(r));
    return true;
  };
  return ReadJsonLd(PiecesOf(bytes), keep, transliterated, error);
}

}  // namespace quillaby
