/*
 * Creates the supplied tables without records, stamping each with the same fixed date so that
 * their bytes can be compared between runs.
 */
#include "tools/lib/recipe_schema.h"

namespace quillaby {

std::vector<FieldInfo> TempdirFields() { return {{"DATAPATH", 'C', 254, 0}}; }

Status WriteEmptyTable(FileSystem& fs, const std::string& path,
                       const std::vector<FieldInfo>& fields) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return DbfTable::Create(fs, path, name, fields, kSuppliedTableDate);
}

// RECIPE.DBF goes first; if it fails, TEMPDIR.DBF is not attempted.
Status WriteSuppliedTables(FileSystem& fs, const std::string& directory) {
  Status s = WriteEmptyTable(fs, directory + "/RECIPE.DBF", RecipeFields());
  if (!s.ok()) return s;
  return WriteEmptyTable(fs, directory + "/TEMPDIR.DBF", TempdirFields());
}

}  // namespace quillaby
