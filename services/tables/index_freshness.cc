/*
 * Keeps, for each table and field edited, the set of index files that followed the edits. Edited
 * narrows that set and Rebuilt adds an index back. Fresh looks for evidence against an index and
 * answers true when nothing is recorded.
 */
#include "services/tables/index_freshness.h"

namespace quillaby {

void IndexFreshness::Edited(const std::string& table, int field,
                            const std::vector<std::string>& open) {
  std::map<int, std::set<std::string>>& fields = kept_[table];
  auto found = fields.find(field);
  if (found == fields.end()) {
    fields[field] = std::set<std::string>(open.begin(), open.end());
    return;
  }
  // Edits with {A, B} open and then {A} leave {A}; a later edit with B open does not bring B back,
  // only Rebuilt does.
  std::erase_if(found->second, [&open](const std::string& index) {
    for (const std::string& o : open) {
      if (o == index) return false;
    }
    return true;
  });
}

void IndexFreshness::Rebuilt(const std::string& table, const std::string& index) {
  built_for_[index] = table;
  for (auto& [field, kept] : kept_[table]) kept.insert(index);
}

bool IndexFreshness::Fresh(const std::string& table, const std::string& index, int field) const {
  auto built = built_for_.find(index);
  if (built != built_for_.end() && built->second != table) return false;
  auto fields = kept_.find(table);
  if (fields == kept_.end()) return true;
  // Records added or renumbered count against an index whatever its key field.
  for (int f : {field, kEveryField}) {
    auto kept = fields->second.find(f);
    if (kept != fields->second.end() && kept->second.count(index) == 0) return false;
  }
  return true;
}

std::string CanonicalPath(FileSystem& fs, const std::string& path) {
  std::string canonical;
  return fs.CanonicalPath(path, &canonical) == 0 ? canonical : path;
}

}  // namespace quillaby
