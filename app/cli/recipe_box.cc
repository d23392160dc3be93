#include "app/cli/recipe_box.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "services/base/text.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkers[] = {"RECIPE.DBF", "TEMPDIR.DBF", "CONFIG.MEM"};
constexpr const char* kTemplates[] = {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The entry of `directory` named `name` in any letter case, if there is one.
bool HoldsName(const fs::path& directory, const char* name) {
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (UpperText(it->path().filename().string()) == name) return true;
  }
  return false;
}

bool HoldsTemplates(const std::string& directory) {
  std::error_code ec;
  for (const char* name : kTemplates) {
    if (!fs::is_regular_file(fs::path(directory) / name, ec)) return false;
  }
  return true;
}

// The box named by the settings when the current directory is not used.
bool BoxDirectory(const RecipeBoxSettings& settings, fs::path* directory, std::string* error) {
  if (!settings.data_dir.empty()) {
    *directory = settings.data_dir;
  } else if (fs::path(settings.xdg_data_home).is_absolute()) {
    *directory = fs::path(settings.xdg_data_home) / "quillaby";
  } else if (!settings.home.empty()) {
    *directory = fs::path(settings.home) / ".local/share/quillaby";
  } else {
    *error = "HOME is not set, so there is no recipe box; name a directory with --dir DIR";
    return false;
  }
  return true;
}

// Copies one template in under a temporary name and renames it, so that a
// failed copy never leaves a damaged table behind.
bool CopyTemplate(const fs::path& from, const fs::path& to, std::string* error) {
  fs::path partial = to.parent_path() / ("." + to.filename().string() + ".partial");
  std::error_code ec;
  fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec)
    fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
  if (!ec) fs::rename(partial, to, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    *error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool FillBox(const fs::path& directory, const RecipeBoxSettings& settings, RecipeBox* box,
             std::string* error) {
  std::string templates;
  for (const std::string& candidate : settings.template_directories) {
    if (HoldsTemplates(candidate)) {
      templates = candidate;
      break;
    }
  }
  if (templates.empty()) {
    *error = "cannot make the recipe box " + directory.string() +
             ": the supplied RECIPE.DBF, TEMPDIR.DBF and RECIPE.FRM are not installed";
    if (!settings.template_directories.empty()) {
      *error += " (looked in " + settings.template_directories.front() + ")";
    }
    return false;
  }
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) {
    *error = "cannot make the recipe box " + directory.string() + ": " + ec.message();
    return false;
  }
  for (const char* name : kTemplates) {
    if (HoldsName(directory, name)) continue;
    if (!CopyTemplate(fs::path(templates) / name, directory / name, error)) return false;
  }
  box->filled_from = templates;
  return true;
}

}  // namespace

RecipeBoxSettings RecipeBoxSettingsFromEnvironment(const std::string& dir_option,
                                                   const std::string& executable) {
  RecipeBoxSettings settings;
  std::error_code ec;
  settings.current_directory = fs::current_path(ec).string();
  settings.dir_option = dir_option;
  settings.data_dir = Environment("QUILLABY_DATA_DIR");
  settings.xdg_data_home = Environment("XDG_DATA_HOME");
  settings.home = Environment("HOME");
  if (!executable.empty()) {
    fs::path bin = fs::path(executable).parent_path();
    settings.template_directories.push_back((bin.parent_path() / "share/quillaby").string());
    settings.template_directories.push_back((bin / "share/quillaby").string());
  }
  return settings;
}

bool IsRecipeDirectory(const std::string& directory) {
  for (const char* name : kMarkers) {
    if (HoldsName(directory, name)) return true;
  }
  return false;
}

bool OpenRecipeBox(const RecipeBoxSettings& settings, RecipeBox* box, std::string* error) {
  *box = RecipeBox{};
  fs::path directory;
  if (!settings.dir_option.empty()) {
    directory = fs::path(settings.current_directory) / settings.dir_option;
  } else if (IsRecipeDirectory(settings.current_directory)) {
    box->directory = settings.current_directory;
    return true;
  } else if (!BoxDirectory(settings, &directory, error)) {
    return false;
  }
  directory = directory.lexically_normal();
  if (!directory.has_filename() && directory.has_parent_path()) directory = directory.parent_path();
  box->directory = directory.string();
  std::error_code ec;
  if (fs::exists(directory, ec) && !fs::is_directory(directory, ec)) {
    *error = "the recipe box " + directory.string() + " is not a directory";
    return false;
  }
  if (IsRecipeDirectory(directory.string())) return true;
  return FillBox(directory, settings, box, error);
}

}  // namespace quillaby
