#include "services/tables/key_sort.h"

#include <algorithm>
#include <cstring>

namespace quillaby {

namespace {

struct Item {
  uint64_t head;   // the first eight key bytes, as a big-endian number
  uint32_t index;  // the record number less one
};

// The most distinct keys counted as few among n keys of `width` bytes: a
// small share of the keys, and never so many that one copy of each, and
// their table, leave the processor's cache.
size_t FewKeys(size_t n, size_t width) {
  return std::clamp<size_t>(n / 8, 16, std::min<size_t>(16384, (size_t{1} << 20) / width));
}

uint64_t HashKey(const char* key, size_t width) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ width;
  size_t at = 0;
  for (; at + 8 <= width; at += 8) {
    uint64_t word;
    std::memcpy(&word, key + at, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  uint64_t last = 0;
  std::memcpy(&last, key + at, width - at);
  h = (h ^ last) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// Sorts when the keys take few distinct values (categories, codes): one
// pass front to back finds each key's value in a small table of them, the
// values are sorted, one counting pass puts the records in order, and the
// keys are written out from one copy of each value. Returns false, with
// nothing changed, when there are more than FewKeys().
bool SortFewKeys(std::string* keys, size_t width, std::vector<uint32_t>* recnos) {
  const size_t n = keys->size() / width, most = FewKeys(n, width);
  int slot_bits = 1;
  while ((size_t{1} << slot_bits) < 2 * most) ++slot_bits;
  const size_t slots = size_t{1} << slot_bits;
  std::vector<uint32_t> slot_value(slots, UINT32_MAX);
  std::string values;  // one copy of each, in the order first met
  std::vector<uint32_t> value_of(n);
  const char* base = keys->data();
  for (size_t i = 0; i < n; ++i) {
    const char* key = base + i * width;
    size_t slot = HashKey(key, width) >> (64 - slot_bits);
    uint32_t v;
    while ((v = slot_value[slot]) != UINT32_MAX &&
           std::memcmp(values.data() + size_t{v} * width, key, width) != 0) {
      slot = (slot + 1) & (slots - 1);
    }
    if (v == UINT32_MAX) {
      v = static_cast<uint32_t>(values.size() / width);
      if (v == most) return false;
      slot_value[slot] = v;
      values.append(key, width);
    }
    value_of[i] = v;
  }
  const size_t count = values.size() / width;
  std::vector<uint32_t> in_order(count);
  for (uint32_t v = 0; v < count; ++v) in_order[v] = v;
  std::sort(in_order.begin(), in_order.end(), [&values, width](uint32_t a, uint32_t b) {
    return std::memcmp(values.data() + a * width, values.data() + b * width, width) < 0;
  });
  std::vector<uint32_t> start(count, 0);  // first position of each value
  for (uint32_t v : value_of) ++start[v];
  uint32_t at = 0;
  for (uint32_t v : in_order) {
    const uint32_t c = start[v];
    start[v] = at;
    at += c;
  }
  recnos->resize(n);
  for (size_t i = 0; i < n; ++i) (*recnos)[start[value_of[i]]++] = static_cast<uint32_t>(i + 1);
  char* to = keys->data();
  for (size_t r = 0, placed = 0; r < count; ++r) {
    const uint32_t v = in_order[r];
    const char* value = values.data() + size_t{v} * width;
    for (; placed < start[v]; ++placed, to += width) std::memcpy(to, value, width);
  }
  return true;
}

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

// Within a run of equal heads the keys are often equal through and through;
// only runs that are not are sorted again on the rest of the key.
void SortTails(std::vector<Item>* order, const char* base, size_t width) {
  const size_t rest = width - 8;
  auto tail = [base, width](const Item& item) { return base + size_t{item.index} * width + 8; };
  for (size_t start = 0; start < order->size();) {
    size_t end = start + 1;
    bool same = true;
    while (end < order->size() && (*order)[end].head == (*order)[start].head) {
      same = same && std::memcmp(tail((*order)[end]), tail((*order)[start]), rest) == 0;
      ++end;
    }
    if (!same) {
      std::sort(order->begin() + static_cast<std::ptrdiff_t>(start),
                order->begin() + static_cast<std::ptrdiff_t>(end),
                [&tail, rest](const Item& a, const Item& b) {
                  int c = std::memcmp(tail(a), tail(b), rest);
                  return c != 0 ? c < 0 : a.index < b.index;
                });
    }
    start = end;
  }
}

// Puts the keys in the items' order where they are: each key moves along
// its cycle of the permutation, so that no key is ever held twice.
void PermuteKeys(std::vector<Item>* order, char* base, size_t width) {
  std::string held(width, '\0');
  for (size_t start = 0; start < order->size(); ++start) {
    if ((*order)[start].index == start) continue;
    std::memcpy(held.data(), base + start * width, width);
    size_t to = start;
    while ((*order)[to].index != start) {
      const size_t from = (*order)[to].index;
      std::memcpy(base + to * width, base + from * width, width);
      (*order)[to].index = static_cast<uint32_t>(to);  // moved: points at itself
      to = from;
    }
    std::memcpy(base + to * width, held.data(), width);
    (*order)[to].index = static_cast<uint32_t>(to);
  }
}

}  // namespace

void SortKeys(std::string* keys, size_t width, std::vector<uint32_t>* recnos) {
  const size_t n = width == 0 ? 0 : keys->size() / width;
  if (n == 0) {
    recnos->clear();
    return;
  }
  if (SortFewKeys(keys, width, recnos)) return;
  char* base = keys->data();
  const size_t head_bytes = std::min<size_t>(8, width);
  std::vector<Item> order(n);
  for (size_t i = 0; i < n; ++i) {
    unsigned char bytes[8] = {};
    std::memcpy(bytes, base + i * width, head_bytes);
    uint64_t head = 0;
    for (unsigned char b : bytes) head = head << 8 | b;
    order[i] = {head, static_cast<uint32_t>(i)};
  }
  RadixSortByHead(&order);
  if (width > 8) SortTails(&order, base, width);
  recnos->resize(n);
  for (size_t i = 0; i < n; ++i) (*recnos)[i] = order[i].index + 1;
  PermuteKeys(&order, base, width);
}

void ArrangeKeys(std::string* keys, size_t width, const std::vector<uint32_t>& recnos) {
  std::vector<Item> order(recnos.size());
  for (size_t i = 0; i < recnos.size(); ++i) order[i] = {0, recnos[i] - 1};
  PermuteKeys(&order, keys->data(), width);
}

}  // namespace quillaby
