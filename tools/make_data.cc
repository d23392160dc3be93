// make_data DIRECTORY: writes the data files supplied with the program.
#include <cstdio>
#include <string>

#include "platform/file_system_linux.h"
#include "tools/lib/recipe_form.h"
#include "tools/lib/recipe_schema.h"

// Writes both tables and then the report form into the given directory, skipping the form if the
// tables fail. Exits with 2 for wrong usage, 1 for a failed write and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_data DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  quillaby::LinuxFileSystem fs;
  quillaby::Status s = quillaby::WriteSuppliedTables(fs, directory);
  if (s.ok()) s = quillaby::WriteRecipeForm(fs, directory);
  if (!s.ok()) {
    std::fprintf(stderr, "make_data: %s\n", s.Message().c_str());
    return 1;
  }
  return 0;
}
