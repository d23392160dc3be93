// JsonLdNodes: the Recipe nodes of a JSON-LD document, read with the JSON
// library's event (SAX) parser so that only the part of the tree still
// needed is held, never the whole document: a file of many recipes is read
// in about the memory of one.
//
// A Recipe node (an object whose "@type" is "Recipe" or a list holding it)
// goes to the sink as soon as its closing brace is read, wherever it sits,
// unless it lies inside a node already known to be a Recipe: then it is a
// part of that one. An element of an array is let go once read, if it was a
// Recipe or if no object around it can still turn out to be one (an object
// whose "@type" has not come yet may). Every other node with a text "@id"
// and more than that is remembered by its "name" alone, which is all a
// reference to it ({"@id": ...} alone) is read for.
//
// Errors name the line: invalid UTF-8 (from the stream), a syntax error,
// nesting deeper than the given depth.
#ifndef QUILLABY_APP_EXCHANGE_JSONLD_NODES_H_
#define QUILLABY_APP_EXCHANGE_JSONLD_NODES_H_

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "app/exchange/read_error.h"
#include "app/exchange/utf8_piece_stream.h"

namespace quillaby {

class JsonLdNodes {
 public:
  using Json = nlohmann::json;
  // Gets each Recipe node; returning false stops the reading.
  using RecipeSink = std::function<bool(const Json& recipe)>;

  JsonLdNodes(int max_depth, RecipeSink sink) : max_depth_(max_depth), sink_(std::move(sink)) {}

  // Reads one document to the end of `text`, which starts on line
  // `first_line` of its file. False on an error (error() says which) or
  // when the sink said so (error() is then empty).
  bool Read(Utf8PieceStream& text, int first_line);

  // The "name" of the node read so far with this "@id" (a null value for
  // one without a name); nullptr for an id not seen yet.
  const Json* NameOf(const std::string& id) const;

  const ReadError& error() const { return error_; }

 private:
  class Sax;

  int max_depth_;
  RecipeSink sink_;
  std::unordered_map<std::string, Json> names_;  // by "@id"
  ReadError error_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_JSONLD_NODES_H_
