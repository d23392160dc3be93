// Fuzzes the JSON-LD reader (JSON documents and web pages) and the fitting of
// the recipes it finds: any bytes must give recipes or an error naming a
// line, never a crash, a deep recursion or a read out of bounds. Read again
// in small pieces, as the import reads a file, they must give the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/exchange/jsonld.h"
#include "app/exchange/recipe_fitting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillaby;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<ExchangeRecipe> recipes;
  int transliterated = 0;
  ReadError error;
  const bool ok = ReadJsonLd(bytes, &recipes, &transliterated, &error);
  for (const ExchangeRecipe& r : recipes) (void)FitRecipe(r);

  const size_t piece_size = 1 + size % 7;
  size_t at = 0;
  auto next = [&] {
    std::string_view piece = bytes.substr(std::min(at, size), piece_size);
    at += piece.size();
    return std::string(piece);
  };
  std::vector<std::string> titles;
  auto keep = [&titles](ExchangeRecipe&& r) {
    titles.push_back(r.title);
    return true;
  };
  int pieces_transliterated = 0;
  ReadError pieces_error;
  const bool pieces_ok = ReadJsonLd(next, keep, &pieces_transliterated, &pieces_error);
  if (pieces_ok != ok || pieces_error.line != error.line || pieces_error.message != error.message) {
    std::abort();
  }
  if (ok) {
    if (titles.size() != recipes.size() || pieces_transliterated != transliterated) std::abort();
    for (size_t i = 0; i < titles.size(); ++i) {
      if (titles[i] != recipes[i].title) std::abort();
    }
  }
  return 0;
}
