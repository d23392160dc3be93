// SortKeys: the order of an index's entries, by the bytes of their keys and,
// among equal keys, by record number. A stable radix sort on the first
// eight key bytes does most of the work in a few passes over the entries
// whatever their order; runs that share those bytes but not the rest are
// then sorted on the whole key.
#ifndef QUILLABY_SERVICES_TABLES_KEY_SORT_H_
#define QUILLABY_SERVICES_TABLES_KEY_SORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillaby {

// `*keys` holds the keys of records 1..n, `width` bytes each, in record
// order; they are put in index order where they are, and `*recnos` gets
// the record number of each.
void SortKeys(std::string* keys, size_t width, std::vector<uint32_t>* recnos);

// `*keys` holds the keys of records 1..n in record order; they are put in
// the order of `recnos` (each of 1..n once) where they are.
void ArrangeKeys(std::string* keys, size_t width, const std::vector<uint32_t>& recnos);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_KEY_SORT_H_
