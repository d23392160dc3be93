#include "app/exchange/jsonld_nodes.h"

#include <istream>
#include <vector>

namespace quillaby {

namespace {

using Json = nlohmann::json;

bool IsRecipeType(const Json& type) {
  if (type.is_string()) return type.get_ref<const std::string&>() == "Recipe";
  if (type.is_array()) {
    for (const Json& t : type) {
      if (IsRecipeType(t)) return true;
    }
  }
  return false;
}

// "not valid JSON (...)" with the library's reason, without its prefix.
std::string Reason(const std::exception& e) {
  std::string what = e.what();
  if (what.starts_with("[json.exception.")) what.erase(0, what.find("] ") + 2);
  if (what.starts_with("parse error")) what.erase(0, what.find(": ") + 2);
  return "not valid JSON (" + what + ")";
}

}  // namespace

// The parser's events, building the part of the tree still needed.
class JsonLdNodes::Sax {
 public:
  Sax(JsonLdNodes& nodes, Utf8PieceStream& text, int first_line)
      : nodes_(nodes), text_(text), first_line_(first_line) {}

  bool null() { return Scalar(Json()); }
  bool boolean(bool value) { return Scalar(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Scalar(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Scalar(Json(value)); }
  bool number_float(Json::number_float_t value, const std::string&) { return Scalar(Json(value)); }
  bool string(std::string& value) { return Scalar(Json(std::move(value))); }
  bool binary(Json::binary_t&) { return true; }  // never in JSON text

  bool start_object(size_t) { return Open(Json::object()); }
  bool start_array(size_t) { return Open(Json::array()); }

  bool key(std::string& name) {
    if (too_deep_ > 0) return true;
    Frame& top = open_.back();
    top.at_type = name == "@type";
    member_ = &(*top.value)[std::move(name)];
    return true;
  }

  bool end_object() {
    if (too_deep_ > 0) {
      --too_deep_;
      return true;
    }
    Frame frame = Close();
    const Json& node = *frame.value;
    bool handed = false;
    if (frame.recipe) {
      // After nesting too deep the document is an error: no recipe goes on.
      if (open_recipes_ == 0) {
        if (!was_too_deep_ && !nodes_.sink_(node)) return false;
        handed = true;
      }
    } else if (auto id = node.find("@id"); id != node.end() && id->is_string() && node.size() > 1) {
      auto name = node.find("name");
      nodes_.names_.emplace(id->get_ref<const std::string&>(), name == node.end() ? Json() : *name);
    }
    Closed(frame.value, handed);
    return true;
  }

  bool end_array() {
    if (too_deep_ > 0) {
      --too_deep_;
      return true;
    }
    Frame frame = Close();
    Closed(frame.value, false);
    return true;
  }

  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    nodes_.error_ = {first_line_ + text_.LineAt(position == 0 ? 0 : position - 1) - 1, Reason(e)};
    return false;
  }

  // Whether a value was nested deeper than allowed.
  bool was_too_deep() const { return was_too_deep_; }

 private:
  struct Frame {
    Json* value;
    bool at_type = false;  // the member being read is "@type"
    bool type_known = false;
    bool recipe = false;
  };

  // Whether an open object is, or may still turn out to be, a Recipe.
  static bool MayBeRecipe(const Frame& f) {
    return f.value->is_object() && (!f.type_known || f.recipe);
  }

  // Where a new value goes: the root, the end of the array, or the member
  // whose key was read last.
  Json* Place(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& top = *open_.back().value;
    if (top.is_array()) {
      top.push_back(std::move(value));
      return &top.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  bool Scalar(Json&& value) {
    if (too_deep_ > 0) return true;
    Json* placed = Place(std::move(value));
    Closed(placed, false);
    return true;
  }

  // Past the depth allowed, the rest of the document is only checked to
  // be JSON, so that a syntax error in it is the error, as is one before.
  bool Open(Json&& container) {
    if (too_deep_ > 0 || static_cast<int>(open_.size()) >= nodes_.max_depth_) {
      ++too_deep_;
      was_too_deep_ = true;
      return true;
    }
    open_.push_back({Place(std::move(container))});
    if (MayBeRecipe(open_.back())) ++open_may_be_recipes_;
    return true;
  }

  Frame Close() {
    Frame frame = open_.back();
    open_.pop_back();
    if (MayBeRecipe(frame)) --open_may_be_recipes_;
    if (frame.recipe) --open_recipes_;
    return frame;
  }

  // After a value is read whole: the "@type" it may be, and letting go of
  // an array element nothing needs any more.
  void Closed(Json* value, bool handed) {
    if (open_.empty()) return;
    Frame& parent = open_.back();
    if (parent.value->is_object()) {
      if (parent.at_type) {
        if (MayBeRecipe(parent)) --open_may_be_recipes_;
        if (parent.recipe) --open_recipes_;
        parent.type_known = true;
        parent.recipe = IsRecipeType(*value);
        if (MayBeRecipe(parent)) ++open_may_be_recipes_;
        if (parent.recipe) ++open_recipes_;
      }
    } else if (value->is_structured() && (handed || open_may_be_recipes_ == 0)) {
      parent.value->erase(parent.value->size() - 1);
    }
  }

  JsonLdNodes& nodes_;
  Utf8PieceStream& text_;
  int first_line_;
  Json root_;
  std::vector<Frame> open_;  // the arrays and objects being read, outermost first
  Json* member_ = nullptr;
  int open_may_be_recipes_ = 0;
  int open_recipes_ = 0;
  int too_deep_ = 0;  // the containers open past the depth allowed
  bool was_too_deep_ = false;
};

bool JsonLdNodes::Read(Utf8PieceStream& text, int first_line) {
  error_ = {};
  Sax sax(*this, text, first_line);
  std::istream in(&text);
  bool read = Json::sax_parse(in, &sax);
  // A line that is not UTF-8, wherever it is, is the error, not what the
  // parser made of the text before it (which may end at a NUL byte): the
  // same error whatever the pieces. The sink stopping stops the reading.
  if (read || !error_.message.empty()) text.CheckRest();
  if (!text.error().message.empty()) {
    error_ = {first_line + text.error().line - 1, text.error().message};
    return false;
  }
  if (read && sax.was_too_deep()) {
    error_ = {first_line, "JSON nested deeper than " + std::to_string(max_depth_) + " levels"};
    return false;
  }
  return read;
}

const Json* JsonLdNodes::NameOf(const std::string& id) const {
  auto it = names_.find(id);
  return it == names_.end() ? nullptr : &it->second;
}

}  // namespace quillaby
