/*
 * Decides which directory is the recipe box and, when allowed, makes a new one from the installed
 * templates. ChooseBox takes the --dir option first, then the current directory if it already
 * holds recipes, then the directory named by the settings. OpenRecipeBox checks that choice and
 * fills a box that has no marker file yet, while FindRecipeBox only accepts one that exists.
 * Helpers returning int give 0 or an errno value; those with an `error` argument return false and
 * put the message there.
 */
#include "app/cli/recipe_box.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/file_writer.h"
#include "services/base/path_text.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

// Any one of these makes a directory count as a recipe directory. HoldsName compares them with
// upper-cased entries, so they must be written in capitals.
constexpr const char* kMarkers[] = {"RECIPE.DBF", "TEMPDIR.DBF", "CONFIG.MEM"};
constexpr const char* kTemplates[] = {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"};
// One mebibyte; CopyTemplate holds the whole file in memory and refuses a larger one before
// allocating for it.
constexpr uint64_t kLargestTemplate = 1 << 20;

// Unset and empty variables both come back empty, so the callers treat them alike.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string Mode(uint32_t permissions) {
  char text[8];
  // The mask keeps the set-id and sticky bits along with the permissions, at most four octal
  // digits, as in 0700.
  std::snprintf(text, sizeof text, "%04o", permissions & 07777);
  return text;
}

// Whether `names` hold `name` in any letter case.
bool HoldsName(const std::vector<std::string>& names, const char* name) {
  for (const std::string& entry : names) {
    if (UpperText(entry) == name) return true;
  }
  return false;
}

bool HoldsTemplates(FileSystem& fs, const std::string& directory) {
  for (const char* name : kTemplates) {
    FileStatus status;
    // The names must match exactly here, unlike in HoldsName, and a directory bearing one of them
    // does not count.
    if (fs.Stat(JoinPath(directory, name), &status) != 0 || status.is_directory) return false;
  }
  return true;
}

// The box named by the settings when the current directory is not used.
bool BoxDirectory(const RecipeBoxSettings& settings, std::string* directory, std::string* error) {
  // The first usable setting wins. A relative XDG_DATA_HOME is passed over in favour of HOME.
  if (!settings.data_dir.empty()) {
    *directory = settings.data_dir;
  } else if (settings.xdg_data_home.starts_with('/')) {
    *directory = JoinPath(settings.xdg_data_home, "quillaby");
  } else if (!settings.home.empty()) {
    *directory = JoinPath(settings.home, ".local/share/quillaby");
  } else {
    *error = "HOME is not set, so there is no recipe box; name a directory with --dir DIR";
    return false;
  }
  return true;
}

// Makes `directory` and the parents it lacks.
int CreateDirectories(FileSystem& fs, const std::string& directory) {
  FileStatus status;
  // An existing directory ends the recursion; anything else in its place is an error.
  if (fs.Stat(directory, &status) == 0) return status.is_directory ? 0 : ENOTDIR;
  const std::string parent = DirectoryOfPath(directory);
  // A path that is its own parent has nothing above it to make, which stops the recursion there.
  if (parent != directory) {
    if (int err = CreateDirectories(fs, parent)) return err;
  }
  const int err = fs.CreateDirectory(directory);
  // Another process may have made the directory since the Stat above, and that serves just as
  // well.
  return err == EEXIST ? 0 : err;
}

// Copies one template in under a temporary name and links it under its
// own: a file or link already there (planted, or made meanwhile) is never
// written through or replaced. *made says whether this call made it.
int CopyTemplate(FileSystem& fs, const std::string& from, const std::string& to, bool* made) {
  std::unique_ptr<FileHandle> in;
  if (int err = fs.Open(from, FileSystem::Access::kRead, &in)) return err;
  uint64_t size = 0;
  if (int err = in->Size(&size)) return err;
  if (size > kLargestTemplate) return EFBIG;
  std::string bytes(static_cast<size_t>(size), '\0');
  size_t got = 0;
  if (int err = in->ReadAt(0, bytes.data(), bytes.size(), &got)) return err;
  bytes.resize(got);
  std::unique_ptr<FileWriter> writer;
  int err = FileWriter::ForNewName(fs, to, &writer);
  if (err == 0) err = writer->Append(bytes);
  if (err == 0) err = writer->Publish(to);
  *made = writer && writer->placed();
  // A file already there is no failure, but *made is then false, so the caller will not delete a
  // file it did not create.
  return err == EEXIST ? 0 : err;
}

bool FillBox(FileSystem& fs, const std::string& directory, const std::vector<std::string>& names,
             const RecipeBoxSettings& settings, RecipeBox* box, std::string* error) {
  std::string templates;
  for (const std::string& candidate : settings.template_directories) {
    // One directory must supply all three templates; they are not gathered from several. The first
    // that does is used.
    if (HoldsTemplates(fs, candidate)) {
      templates = candidate;
      break;
    }
  }
  if (templates.empty()) {
    *error = "cannot make the recipe box " + directory +
             ": the supplied RECIPE.DBF, TEMPDIR.DBF and RECIPE.FRM are not installed";
    if (!settings.template_directories.empty()) {
      *error += " (looked in " + settings.template_directories.front() + ")";
    }
    return false;
  }
  // Comes after the search for templates, so a missing installation does not leave an empty
  // directory behind.
  if (int err = CreateDirectories(fs, directory)) {
    *error = "cannot make the recipe box " + directory + ": " + std::strerror(err);
    return false;
  }
  // All or none: the templates copied before a failure are taken out again,
  // so a half-made box is not taken for a recipe directory next time.
  std::vector<std::string> copied;
  for (const char* name : kTemplates) {
    // A directory holding only recipe.frm has no marker and gets here; it keeps its own file and
    // receives the other two.
    if (HoldsName(names, name)) continue;
    const std::string to = JoinPath(directory, name);
    bool made = false;
    const int err = CopyTemplate(fs, JoinPath(templates, name), to, &made);
    // Recorded before err is examined, so that a file placed by a call that still failed is
    // removed as well.
    if (made) copied.push_back(to);
    if (err != 0) {
      *error = "cannot copy " + JoinPath(templates, name) + " to " + to + ": " + std::strerror(err);
      // Only files made by this call are taken out; directories created above stay.
      for (const std::string& path : copied) static_cast<void>(fs.Remove(path));
      return false;
    }
  }
  box->filled_from = templates;
  return true;
}

// The directory the settings choose, in *directory; *current is whether it
// is the current directory, taken because it is a recipe directory.
bool ChooseBox(FileSystem& fs, const RecipeBoxSettings& settings, std::string* directory,
               bool* current, std::string* error) {
  *current = false;
  // The option wins even when the current directory is a recipe directory, and *current stays
  // false for it, so OpenRecipeBox still makes its checks.
  if (!settings.dir_option.empty()) {
    *directory = JoinPath(settings.current_directory, settings.dir_option);
  } else if (IsRecipeDirectory(fs, settings.current_directory)) {
    *directory = settings.current_directory;
    *current = true;
    return true;
  } else if (!BoxDirectory(settings, directory, error)) {
    return false;
  }
  *directory = NormalPath(*directory);
  return true;
}

}  // namespace

RecipeBoxSettings RecipeBoxSettingsFromEnvironment(FileSystem& fs, const std::string& dir_option,
                                                   const std::string& executable) {
  RecipeBoxSettings settings;
  // If the path cannot be resolved, "." still refers to the same directory.
  if (fs.CanonicalPath(".", &settings.current_directory) != 0) settings.current_directory = ".";
  settings.dir_option = dir_option;
  settings.data_dir = Environment("QUILLABY_DATA_DIR");
  settings.xdg_data_home = Environment("XDG_DATA_HOME");
  settings.home = Environment("HOME");
  settings.user = fs.UserId();
  if (!executable.empty()) {
    const std::string bin = DirectoryOfPath(executable);
    // For /usr/bin/quillaby this gives /usr/share/quillaby, and the next line
    // /usr/bin/share/quillaby. FillBox tries them in this order.
    settings.template_directories.push_back(JoinPath(DirectoryOfPath(bin), "share/quillaby"));
    settings.template_directories.push_back(JoinPath(bin, "share/quillaby"));
  }
  return settings;
}

bool IsRecipeDirectory(FileSystem& fs, const std::string& directory) {
  std::vector<std::string> names;
  // A directory that cannot be listed counts as not being a recipe directory.
  if (fs.List(directory, &names) != 0) return false;
  for (const char* name : kMarkers) {
    if (HoldsName(names, name)) return true;
  }
  return false;
}

bool OpenRecipeBox(FileSystem& fs, const RecipeBoxSettings& settings, RecipeBox* box,
                   std::string* error) {
  *box = RecipeBox{};
  std::string directory;
  bool current = false;
  if (!ChooseBox(fs, settings, &directory, &current, error)) return false;
  box->directory = directory;
  box->is_current_directory = current;
  // The current directory was taken because it holds a marker, so it needs no filling, and its
  // owner is not checked.
  if (current) return true;
  FileStatus status;
  std::vector<std::string> names;
  // With ENOENT or ENOTDIR there is no directory yet: the checks are skipped and FillBox gets an
  // empty `names`. If a file blocks the path, CreateDirectories reports it.
  if (int err = fs.Stat(directory, &status); err != ENOENT && err != ENOTDIR) {
    if (err != 0) {
      *error = "cannot use the recipe box " + directory + ": " + std::strerror(err);
      return false;
    }
    if (!status.is_directory) {
      *error = "the recipe box " + directory + " is not a directory";
      return false;
    }
    // Another user could plant files or links in it, or read ours.
    if (status.owner != settings.user) {
      *error = "the recipe box " + directory + " belongs to another user (user id " +
               std::to_string(status.owner) + "); name a box of your own with --dir DIR";
      return false;
    }
    // A box that cannot be listed may hold recipes: it is never taken as new.
    if (int list_error = fs.List(directory, &names)) {
      *error = "cannot read the recipe box " + directory + " (mode " + Mode(status.permissions) +
               "): " + std::strerror(list_error);
      return false;
    }
    // A box with a marker is used as it stands and filled_from stays empty. A directory without
    // one, even if it holds other files, goes on to be filled.
    for (const char* name : kMarkers) {
      if (HoldsName(names, name)) return true;
    }
  }
  return FillBox(fs, directory, names, settings, box, error);
}

bool FindRecipeBox(FileSystem& fs, const RecipeBoxSettings& settings, RecipeBox* box,
                   std::string* error) {
  *box = RecipeBox{};
  std::string directory;
  bool current = false;
  if (!ChooseBox(fs, settings, &directory, &current, error)) return false;
  // Creates nothing. *box is filled in only after this test, so on failure the caller has an empty
  // RecipeBox.
  if (!current && !IsRecipeDirectory(fs, directory)) {
    *error =
        "no recipe box " + directory + " (the program makes it when started without a command)";
    return false;
  }
  box->directory = directory;
  box->is_current_directory = current;
  return true;
}

}  // namespace quillaby
