// The structure of TEMPDIR.DBF (RECIPE.DBF's is in app/model/recipe.h)
// and the writer of an empty table of a given structure.
#ifndef QUILLABY_TOOLS_LIB_RECIPE_SCHEMA_H_
#define QUILLABY_TOOLS_LIB_RECIPE_SCHEMA_H_

#include <string>
#include <vector>

#include "app/model/recipe.h"
#include "platform/file_system.h"
#include "services/base/status.h"
#include "services/tables/dbf_table.h"

namespace quillaby {

// The date the supplied tables carry in their header, so that the generated
// files are the same on every day they are made.
inline constexpr DbfDate kSuppliedTableDate = {1986, 9, 29};

// One field, DATAPATH, wide enough for a long Linux working directory.
std::vector<FieldInfo> TempdirFields();

// Writes an empty table of that structure (code page 437) at `path`.
Status WriteEmptyTable(FileSystem& fs, const std::string& path,
                       const std::vector<FieldInfo>& fields);

// Writes RECIPE.DBF and TEMPDIR.DBF into `directory`.
Status WriteSuppliedTables(FileSystem& fs, const std::string& directory);

}  // namespace quillaby

#endif  // QUILLABY_TOOLS_LIB_RECIPE_SCHEMA_H_
