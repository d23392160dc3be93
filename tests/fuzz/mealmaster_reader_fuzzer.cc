// Fuzzes the MealMaster reader through the line splitter, fed in two pieces,
// and the fitting of every recipe it finds: any bytes must give recipes or
// an error, never a crash or a read out of bounds; a recipe written back
// must read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/exchange/line_splitter.h"
#include "app/exchange/mealmaster_reader.h"
#include "app/exchange/mealmaster_writer.h"
#include "app/exchange/recipe_fitting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillaby;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MealMasterReader reader([](ExchangeRecipe&& recipe) {
    std::string text = MealMasterRecipe(FitRecipe(recipe).recipe);
    MealMasterReader again([](ExchangeRecipe&&) { return true; });
    LineSplitter lines(kMealMasterMaxLine,
                       [&again](std::string_view line, int n) { return again.AddLine(line, n); });
    if (!lines.Feed(text) || !lines.Finish() || !again.Finish() || again.recipes() != 1) {
      __builtin_trap();  // what the writer writes must read back as one recipe
    }
    return true;
  });
  LineSplitter lines(1024,
                     [&reader](std::string_view line, int n) { return reader.AddLine(line, n); });
  const size_t half = size / 2;
  if (lines.Feed(bytes.substr(0, half)) && lines.Feed(bytes.substr(half)) && lines.Finish()) {
    (void)reader.Finish();
  }
  return 0;
}
