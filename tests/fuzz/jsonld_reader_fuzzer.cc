// Fuzzes the JSON-LD reader (JSON documents and web pages) and the fitting of
// the recipes it finds: any bytes must give recipes or an error naming a
// line, never a crash, a deep recursion or a read out of bounds.
#include <cstddef>
#include <cstdint>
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
  if (!ReadJsonLd(bytes, &recipes, &transliterated, &error)) return 0;
  for (const ExchangeRecipe& r : recipes) (void)FitRecipe(r);
  return 0;
}
