// IndexFreshness: what a work area has seen happen to its tables and index
// files in this process, to tell whether an index file's keys can still be
// taken for the records' key fields. Only the entries (record numbers) of
// an index are checked when it is opened; its keys go stale when a record's
// key field changes while the index is not open, or when it was built for
// another table. Files are named by their canonical paths.
//
// What happened outside this process (another program editing the table
// between two runs) is not known here; the program builds its indexes anew
// at start-up.
#ifndef QUILLABY_SERVICES_TABLES_INDEX_FRESHNESS_H_
#define QUILLABY_SERVICES_TABLES_INDEX_FRESHNESS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

class IndexFreshness {
 public:
  // Stands for every field: records added, removed or renumbered.
  static constexpr int kEveryField = -1;

  // Field `field` (its number in the table) of some record of `table`
  // changed while the index files `open` were open and kept up to date.
  void Edited(const std::string& table, int field, const std::vector<std::string>& open);
  // `index` was written from the records of `table` (INDEX ON, PACK, ZAP).
  void Rebuilt(const std::string& table, const std::string& index);
  // Whether the keys of `index`, on field `field` of `table`, are the
  // fields of the records as far as this process knows.
  bool Fresh(const std::string& table, const std::string& index, int field) const;

 private:
  // Per table and field edited: the index files open at every edit of the
  // field since they were last rebuilt.
  std::map<std::string, std::map<int, std::set<std::string>>> kept_;
  std::map<std::string, std::string> built_for_;  // index -> table
};

// The canonical form of a path to an existing file, else the path as given.
std::string CanonicalPath(FileSystem& fs, const std::string& path);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_INDEX_FRESHNESS_H_
