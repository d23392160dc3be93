#include "services/tables/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace quillaby {
namespace {

// The order SortKeys must give: by key bytes (unsigned), then by record number.
void ReferenceSort(const std::string& keys, size_t width, std::string* sorted,
                   std::vector<uint32_t>* recnos) {
  const size_t n = keys.size() / width;
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 1u);
  auto key = [&](uint32_t r) { return std::string_view(keys).substr((r - 1) * width, width); };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return std::lexicographical_compare(
        key(a).begin(), key(a).end(), key(b).begin(), key(b).end(), [](char x, char y) {
          return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
  });
  sorted->clear();
  for (uint32_t r : order) sorted->append(key(r));
  *recnos = order;
}

// `count` keys of `width` bytes drawn from `distinct` random values whose
// bytes come from `alphabet`; `shared` leading bytes are the same in all.
std::string MakeKeys(size_t count, size_t width, size_t distinct, size_t shared,
                     const std::string& alphabet, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::string> values(distinct);
  for (std::string& v : values) {
    v.assign(width, 'S');
    for (size_t b = shared; b < width; ++b) v[b] = alphabet[random() % alphabet.size()];
  }
  std::string keys;
  for (size_t i = 0; i < count; ++i) keys += values[random() % distinct];
  return keys;
}

// Every way through the sort: few and many distinct keys, keys shorter than,
// equal to and longer than eight bytes, keys alike in their first eight bytes
// but not after, bytes above 127, and the sizes at the edges.
TEST(KeySortTest, OrdersAsTheReferenceSortDoes) {
  const std::string letters = "ABab ";
  const std::string high = "\x01\x7f\x80\xe9\xff";
  struct Case {
    const char* what;
    size_t count, width, distinct, shared;
    const std::string& alphabet;
  } cases[] = {
      {"no keys", 0, 50, 1, 0, letters},
      {"one key", 1, 50, 1, 0, letters},
      {"all keys equal", 5000, 50, 1, 0, letters},
      {"categories", 20000, 50, 40, 0, letters},
      {"categories alike in eight bytes", 20000, 50, 40, 8, letters},
      {"names", 20000, 50, 20000, 0, letters},
      {"names alike in eight bytes", 20000, 30, 20000, 8, letters},
      {"numbers", 20000, 8, 9999, 0, high},
      {"more numbers than the few-key table", 40000, 8, 30000, 0, high},
      {"short keys", 20000, 4, 600, 0, high},
      {"long keys with high bytes", 3000, 100, 200, 0, high},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string keys = MakeKeys(c.count, c.width, c.distinct, c.shared, c.alphabet, seed++);
    std::string expected_keys;
    std::vector<uint32_t> expected_recnos;
    ReferenceSort(keys, c.width, &expected_keys, &expected_recnos);
    std::vector<uint32_t> recnos;
    SortKeys(&keys, c.width, &recnos);
    EXPECT_EQ(recnos, expected_recnos);
    EXPECT_TRUE(keys == expected_keys);
  }
}

}  // namespace
}  // namespace quillaby
