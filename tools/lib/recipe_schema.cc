#include "tools/lib/recipe_schema.h"

namespace quillaby {

std::vector<FieldInfo> RecipeFields() {
  std::vector<FieldInfo> f = {{"NUMBER", 'N', 4, 0}, {"CODE", 'C', 4, 0},
                              {"CAT", 'C', 50, 0},   {"SUB_CAT", 'C', 50, 0},
                              {"NAME", 'C', 50, 0},  {"BY", 'C', 40, 0}};
  for (int i = 1; i <= 16; ++i) f.push_back({"I" + std::to_string(i), 'C', i <= 8 ? 39 : 34, 0});
  for (int i = 1; i <= 8; ++i) f.push_back({"RECIPE" + std::to_string(i), 'C', i == 1 ? 71 : 79, 0});
  f.push_back({"TEST", 'C', 1, 0});
  return f;
}

std::vector<FieldInfo> TempdirFields() { return {{"DATAPATH", 'C', 254, 0}}; }

Status WriteEmptyTable(FileSystem& fs, const std::string& path, const std::vector<FieldInfo>& fields) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return DbfTable::Create(fs, path, name, fields, kSuppliedTableDate);
}

Status WriteSuppliedTables(FileSystem& fs, const std::string& directory) {
  Status s = WriteEmptyTable(fs, directory + "/RECIPE.DBF", RecipeFields());
  if (!s.ok()) return s;
  return WriteEmptyTable(fs, directory + "/TEMPDIR.DBF", TempdirFields());
}

}  // namespace quillaby
