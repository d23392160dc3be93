#include "services/tables/key_sort.h"

#include <algorithm>
#include <cstring>

namespace quillaby {

namespace {

struct Item {
  uint64_t head;   // the first eight key bytes, as a big-endian number
  uint32_t index;  // the record number less one
};

// Sorts by head, keeping the order of equal heads: one pass counts every
// byte of every head, then one pass per byte moves the items, skipped for a
// byte that every head has the same.
void RadixSortByHead(std::vector<Item>* items) {
  const size_t n = items->size();
  std::vector<uint32_t> counts(8 * 256, 0);
  for (const Item& item : *items) {
    for (int b = 0; b < 8; ++b) ++counts[b * 256 + ((item.head >> (8 * b)) & 0xFF)];
  }
  std::vector<Item> other;
  for (int b = 0; b < 8; ++b) {
    uint32_t* count = &counts[static_cast<size_t>(b) * 256];
    if (std::find(count, count + 256, n) != count + 256) continue;
    uint32_t at = 0;
    for (int d = 0; d < 256; ++d) {
      const uint32_t c = count[d];
      count[d] = at;
      at += c;
    }
    other.resize(n);
    for (const Item& item : *items) other[count[(item.head >> (8 * b)) & 0xFF]++] = item;
    items->swap(other);
  }
}

}  // namespace

void SortKeys(std::string* keys, size_t width, std::vector<uint32_t>* recnos) {
  const size_t n = width == 0 ? 0 : keys->size() / width;
  char* base = keys->data();
  const size_t head_bytes = std::min<size_t>(8, width);
  std::vector<Item> order(n);
  for (size_t i = 0; i < n; ++i) {
    uint64_t head = 0;
    for (size_t b = 0; b < 8; ++b) {
      head = head << 8 | (b < head_bytes ? static_cast<unsigned char>(base[i * width + b]) : 0);
    }
    order[i] = {head, static_cast<uint32_t>(i)};
  }
  RadixSortByHead(&order);
  // Within a run of equal heads the keys are usually equal through and
  // through (many records share a category); only runs that are not are
  // sorted again on the rest of the key.
  const size_t rest = width - head_bytes;
  auto tail = [base, width, head_bytes](const Item& item) {
    return base + size_t{item.index} * width + head_bytes;
  };
  for (size_t start = 0; rest > 0 && start < n;) {
    size_t end = start + 1;
    bool same = true;
    while (end < n && order[end].head == order[start].head) {
      same = same && std::memcmp(tail(order[end]), tail(order[start]), rest) == 0;
      ++end;
    }
    if (!same) {
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                order.begin() + static_cast<std::ptrdiff_t>(end),
                [&tail, rest](const Item& a, const Item& b) {
                  int c = std::memcmp(tail(a), tail(b), rest);
                  return c != 0 ? c < 0 : a.index < b.index;
                });
    }
    start = end;
  }
  recnos->resize(n);
  for (size_t i = 0; i < n; ++i) (*recnos)[i] = order[i].index + 1;
  // The keys move along each cycle of the permutation, so that they are
  // never held twice; a moved-to position is marked by pointing at itself.
  std::string held(width, '\0');
  for (size_t start = 0; start < n; ++start) {
    if (order[start].index == start) continue;
    std::memcpy(held.data(), base + start * width, width);
    size_t to = start;
    while (order[to].index != start) {
      const size_t from = order[to].index;
      std::memcpy(base + to * width, base + from * width, width);
      order[to].index = static_cast<uint32_t>(to);
      to = from;
    }
    std::memcpy(base + to * width, held.data(), width);
    order[to].index = static_cast<uint32_t>(to);
  }
}

}  // namespace quillaby
