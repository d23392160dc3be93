#include "services/tables/key_sort.h"

#include <algorithm>
#include <cstring>

namespace quillaby {

namespace {

struct Item {
  uint64_t head;   // the first eight key bytes, as a big-endian number
  uint32_t index;  // the record number less one
};

// The most distinct values counted as few among n keys: a small share of
// the keys, and never so many that their table leaves the cache.
size_t FewValues(size_t n) { return std::clamp<size_t>(n / 8, 16, 4096); }

// Sorts by head, keeping the order of equal heads, when there are few
// distinct heads (categories, codes): each head is replaced by its rank
// among them, and one counting pass puts the items in order. Returns false,
// with the items untouched, when there are more than FewValues().
bool SortByFewHeads(std::vector<Item>* items) {
  const size_t most = FewValues(items->size());
  int slot_bits = 1;
  while ((size_t{1} << slot_bits) < 2 * most) ++slot_bits;
  const size_t slots = size_t{1} << slot_bits;
  std::vector<uint64_t> slot_head(slots);
  std::vector<uint32_t> slot_id(slots, UINT32_MAX);
  std::vector<uint64_t> heads;  // by id
  std::vector<uint32_t> ids(items->size());
  for (size_t i = 0; i < items->size(); ++i) {
    const uint64_t head = (*items)[i].head;
    size_t slot = (head * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits);
    while (slot_id[slot] != UINT32_MAX && slot_head[slot] != head) slot = (slot + 1) & (slots - 1);
    if (slot_id[slot] == UINT32_MAX) {
      if (heads.size() == most) return false;
      slot_head[slot] = head;
      slot_id[slot] = static_cast<uint32_t>(heads.size());
      heads.push_back(head);
    }
    ids[i] = slot_id[slot];
  }
  std::vector<uint32_t> by_rank(heads.size());
  for (uint32_t id = 0; id < by_rank.size(); ++id) by_rank[id] = id;
  std::sort(by_rank.begin(), by_rank.end(),
            [&heads](uint32_t a, uint32_t b) { return heads[a] < heads[b]; });
  std::vector<uint32_t> start(heads.size() + 1, 0);  // first position of each id
  for (uint32_t id : ids) ++start[id];
  uint32_t at = 0;
  for (uint32_t id : by_rank) {
    const uint32_t count = start[id];
    start[id] = at;
    at += count;
  }
  std::vector<Item> sorted(items->size());
  for (size_t i = 0; i < items->size(); ++i) sorted[start[ids[i]]++] = (*items)[i];
  items->swap(sorted);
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

// Within a run of equal heads the keys are usually equal through and
// through (many records share a category); only runs that are not are
// sorted again on the rest of the key. Returns at least the number of
// distinct keys.
size_t SortTails(std::vector<Item>* order, const char* base, size_t width) {
  const size_t rest = width - 8;
  auto tail = [base, width](const Item& item) { return base + size_t{item.index} * width + 8; };
  size_t distinct = 0;
  for (size_t start = 0; start < order->size();) {
    size_t end = start + 1;
    bool same = true;
    while (end < order->size() && (*order)[end].head == (*order)[start].head) {
      same = same && std::memcmp(tail((*order)[end]), tail((*order)[start]), rest) == 0;
      ++end;
    }
    if (same) {
      ++distinct;
    } else {
      std::sort(order->begin() + static_cast<std::ptrdiff_t>(start),
                order->begin() + static_cast<std::ptrdiff_t>(end),
                [&tail, rest](const Item& a, const Item& b) {
                  int c = std::memcmp(tail(a), tail(b), rest);
                  return c != 0 ? c < 0 : a.index < b.index;
                });
      distinct += end - start;
    }
    start = end;
  }
  return distinct;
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

// Puts the keys in the items' order when they are few and distinct: one
// copy of each run of equal keys is set aside, then the keys are written out
// in order, front to back.
void WriteKeysFromCopies(const std::vector<Item>& order, char* base, size_t width) {
  std::string copies;
  std::vector<size_t> lengths;
  for (size_t i = 0; i < order.size(); ++i) {
    const char* key = base + size_t{order[i].index} * width;
    if (i > 0 && order[i].head == order[i - 1].head &&
        (width <= 8 || std::memcmp(key, copies.data() + copies.size() - width, width) == 0)) {
      ++lengths.back();
    } else {
      copies.append(key, width);
      lengths.push_back(1);
    }
  }
  char* to = base;
  for (size_t run = 0; run < lengths.size(); ++run) {
    for (size_t k = 0; k < lengths[run]; ++k, to += width) {
      std::memcpy(to, copies.data() + run * width, width);
    }
  }
}

}  // namespace

void SortKeys(std::string* keys, size_t width, std::vector<uint32_t>* recnos) {
  const size_t n = width == 0 ? 0 : keys->size() / width;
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
  const bool few_heads = SortByFewHeads(&order);
  if (!few_heads) RadixSortByHead(&order);
  const size_t distinct = width > 8 ? SortTails(&order, base, width) : few_heads ? 0 : n;
  recnos->resize(n);
  for (size_t i = 0; i < n; ++i) (*recnos)[i] = order[i].index + 1;
  if (distinct > FewValues(n)) {
    PermuteKeys(&order, base, width);
    return;
  }
  WriteKeysFromCopies(order, base, width);
}

void ArrangeKeys(std::string* keys, size_t width, const std::vector<uint32_t>& recnos) {
  std::vector<Item> order(recnos.size());
  for (size_t i = 0; i < recnos.size(); ++i) order[i] = {0, recnos[i] - 1};
  PermuteKeys(&order, keys->data(), width);
}

}  // namespace quillaby
