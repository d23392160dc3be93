// The recipe box: the directory the program and its commands work in.
//
// A directory that holds any of the program's own files (RECIPE.DBF,
// TEMPDIR.DBF or CONFIG.MEM, in any letter case) is a recipe directory and is
// used as it is, even when some of them are missing (the program then
// reports the missing file as it always has). The choice, first that applies:
//   1. the --dir option;
//   2. the current directory, when it is a recipe directory;
//   3. QUILLABY_DATA_DIR;
//   4. $XDG_DATA_HOME/quillaby (an absolute XDG_DATA_HOME only), else
//      $HOME/.local/share/quillaby.
// A directory chosen by 1, 3 or 4 must belong to the user; one that is not
// yet a recipe directory is created (with its parents) and given the
// supplied templates RECIPE.DBF, TEMPDIR.DBF and RECIPE.FRM, each linked in
// only under a free name, so a file or link that is there is never
// written through or replaced. One that cannot be listed is an error, never
// a new box. CONFIG.MEM is not among the templates: the first start's
// configuration menu writes it.
#ifndef QUILLABY_APP_CLI_RECIPE_BOX_H_
#define QUILLABY_APP_CLI_RECIPE_BOX_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

struct RecipeBoxSettings {
  std::string current_directory;
  std::string dir_option;  // --dir; empty when not given
  std::string data_dir;    // QUILLABY_DATA_DIR
  std::string xdg_data_home;
  std::string home;
  uint32_t user = 0;  // the user the program acts as
  // Where the templates may be; the first holding all of them is used.
  std::vector<std::string> template_directories;
};

struct RecipeBox {
  std::string directory;
  // The template directory when the box was filled just now, else empty.
  std::string filled_from;
  // Whether it is the current directory, taken because it holds the
  // program's files (rather than named or the default box).
  bool is_current_directory = false;
};

// The settings of this process: its environment, and the templates looked
// for in share/quillaby under the install prefix of `executable` (one level
// above its directory) and, for a build tree, share/quillaby beside it.
RecipeBoxSettings RecipeBoxSettingsFromEnvironment(FileSystem& fs, const std::string& dir_option,
                                                   const std::string& executable);

// Whether `directory` holds RECIPE.DBF, TEMPDIR.DBF or CONFIG.MEM in any case.
bool IsRecipeDirectory(FileSystem& fs, const std::string& directory);

// Chooses the recipe box and fills it when it is new. False with `error` set
// (one line, no trailing newline) when there is no home to put it in, it
// cannot be created, read or filled, belongs to another user, or no
// templates are found.
bool OpenRecipeBox(FileSystem& fs, const RecipeBoxSettings& settings, RecipeBox* box,
                   std::string* error);

// Chooses the recipe box as OpenRecipeBox does, for a command that only
// reads it: a box that is not there, or holds none of the program's files,
// is an error naming it, and nothing is made.
bool FindRecipeBox(FileSystem& fs, const RecipeBoxSettings& settings, RecipeBox* box,
                   std::string* error);

}  // namespace quillaby

#endif  // QUILLABY_APP_CLI_RECIPE_BOX_H_
