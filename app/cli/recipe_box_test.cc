/*
 * Checks how a recipe box is chosen and filled on a real scratch tree, then repeats the filling on
 * a fake disk where chosen changes fail. On the scratch tree, tests that open a box start from the
 * fixture's prepared settings, change what their case needs, and look at the disk as well as the
 * returned box where a side effect could go unnoticed. Settings persist through the loops inside a
 * test, so each pass sets again the fields and directories it depends on. The fault test builds a
 * new disk for each run instead.
 */
#include "app/cli/recipe_box.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "gtest/gtest.h"
#include "platform/file_system_fake.h"
#include "platform/file_system_linux.h"
#include "platform/temporary_name.h"
#include "tests/lib/scratch_directory.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison as long as the expected text is not empty.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes missing parent directories first and replaces what an existing file held. The temporary
// stream closes at the end of its statement, so the file is complete before the code under test
// runs.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Entries go by their own names, so a symbolic link counts even when it leads nowhere. A missing
// directory throws, which fails the test.
std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A scratch tree: cwd/, home/, templates/ holding the three supplied files.
class RecipeBoxTest : public ::testing::Test {
 protected:
  // Leaves home/ and missing/ uncreated: the default box has to make its parents, and the template
  // search has to pass over a directory that is not there before it reaches templates/.
  void SetUp() override {
    fs::create_directories(root_ / "cwd");
    for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"}) {
      Write(root_ / "templates" / name, std::string("template ") + name);
    }
    settings_.current_directory = (root_ / "cwd").string();
    settings_.home = (root_ / "home").string();
    settings_.template_directories = {(root_ / "missing").string(), (root_ / "templates").string()};
    // The scratch tree belongs to the effective user, so the ownership check passes unless a test
    // changes this.
    settings_.user = geteuid();
  }

  LinuxFileSystem files_;
  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  // Must stay declared after scratch_, because members are initialised in declaration order.
  const fs::path root_ = scratch_.path();
  RecipeBoxSettings settings_;
};

TEST_F(RecipeBoxTest, ARecipeDirectoryIsUsedAsItIs) {
  // Any one of the three names, in any case, makes it a recipe directory;
  // a CONFIG.MEM alone keeps the missing RECIPE.DBF for the program to report.
  for (const char* name : {"recipe.dbf", "TempDir.Dbf", "CONFIG.MEM"}) {
    SCOPED_TRACE(name);
    // A file left from the pass before would make the directory qualify whatever the name under
    // test.
    fs::remove_all(root_ / "cwd");
    Write(root_ / "cwd" / name, "mine");
    // The next choice in rank: if the current directory were not recognised, the box would be made
    // here and the last check of the pass would find it.
    settings_.data_dir = (root_ / "data").string();
    RecipeBox box;
    std::string error;
    ASSERT_TRUE(OpenRecipeBox(files_, settings_, &box, &error)) << error;
    EXPECT_EQ(box.directory, settings_.current_directory);
    EXPECT_EQ(box.filled_from, "");
    EXPECT_EQ(Names(root_ / "cwd"), std::set<std::string>{name});
    EXPECT_FALSE(fs::exists(root_ / "data"));
  }
}

// cwd/ stays empty, so the current directory never qualifies. Some rows also set a lower-ranked
// source to show that it loses: with data and xdg both given, the box is data.
TEST_F(RecipeBoxTest, ElsewhereTheBoxIsChosenAndFilledFromTheTemplates) {
  struct Case {
    const char* what;
    std::string dir_option, data_dir, xdg_data_home;
    fs::path expected;
  } cases[] = {
      {"the default", "", "", "", root_ / "home/.local/share/quillaby"},
      {"XDG_DATA_HOME", "", "", (root_ / "xdg").string(), root_ / "xdg/quillaby"},
      {"a relative XDG_DATA_HOME is ignored", "", "", "xdg", root_ / "home/.local/share/quillaby"},
      {"QUILLABY_DATA_DIR", "", (root_ / "data").string(), (root_ / "xdg").string(),
       root_ / "data"},
      {"--dir, relative to the current directory", "../box/", (root_ / "data").string(), "",
       root_ / "box"},
      {"--dir, absolute", (root_ / "abs").string(), "", "", root_ / "abs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A box left by an earlier row would already be a recipe directory and would not be filled;
    // the default and the relative XDG_DATA_HOME rows share one box.
    for (const char* made : {"home", "xdg", "data", "box", "abs"}) fs::remove_all(root_ / made);
    settings_.dir_option = c.dir_option;
    settings_.data_dir = c.data_dir;
    settings_.xdg_data_home = c.xdg_data_home;
    RecipeBox box;
    std::string error;
    ASSERT_TRUE(OpenRecipeBox(files_, settings_, &box, &error)) << error;
    // Compared as text, so the path must come back normalised: "../box/" seen from cwd/ becomes
    // the scratch root plus /box, without dots or a final slash.
    EXPECT_EQ(box.directory, c.expected.string());
    EXPECT_EQ(box.filled_from, (root_ / "templates").string());
    EXPECT_EQ(Names(c.expected),
              (std::set<std::string>{"RECIPE.DBF", "RECIPE.FRM", "TEMPDIR.DBF"}));
    EXPECT_EQ(Read(c.expected / "TEMPDIR.DBF"), "template TEMPDIR.DBF");
    EXPECT_TRUE(fs::is_empty(root_ / "cwd"));

    // The second time it is a recipe directory: used, not filled again.
    Write(c.expected / "RECIPE.DBF", "my recipes");
    ASSERT_TRUE(OpenRecipeBox(files_, settings_, &box, &error)) << error;
    // box still holds the result of the first call, so this also checks that the old template path
    // is cleared.
    EXPECT_EQ(box.filled_from, "");
    EXPECT_EQ(Read(c.expected / "RECIPE.DBF"), "my recipes");
  }
}

TEST_F(RecipeBoxTest, DirWinsOverARecipeDirectoryAndKeepsWhatIsThere) {
  Write(root_ / "cwd/RECIPE.DBF", "here");
  Write(root_ / "box/recipe.frm", "my form");  // not a recipe directory yet
  settings_.dir_option = (root_ / "box").string();
  RecipeBox box;
  std::string error;
  ASSERT_TRUE(OpenRecipeBox(files_, settings_, &box, &error)) << error;
  EXPECT_EQ(box.directory, (root_ / "box").string());
  EXPECT_EQ(Names(root_ / "box"),
            (std::set<std::string>{"RECIPE.DBF", "TEMPDIR.DBF", "recipe.frm"}));
  EXPECT_EQ(Read(root_ / "box/recipe.frm"), "my form");
}

// The last row puts the box below a regular file, so making it fails and the system's own text,
// "Not a directory", ends the message.
TEST_F(RecipeBoxTest, FailuresAreOneLine) {
  Write(root_ / "file", "x");
  struct Case {
    const char* what;
    std::string dir_option, home;
    std::vector<std::string> templates;
    std::string error;
  } cases[] = {
      {"no home", "", "", settings_.template_directories,
       "HOME is not set, so there is no recipe box; name a directory with --dir DIR"},
      {"not a directory", (root_ / "file").string(), settings_.home, settings_.template_directories,
       "the recipe box " + (root_ / "file").string() + " is not a directory"},
      {"no templates",
       "",
       settings_.home,
       {(root_ / "missing").string()},
       "cannot make the recipe box " + (root_ / "home/.local/share/quillaby").string() +
           ": the supplied RECIPE.DBF, TEMPDIR.DBF and RECIPE.FRM are not installed (looked in " +
           (root_ / "missing").string() + ")"},
      {"cannot be created", (root_ / "file/box").string(), settings_.home,
       settings_.template_directories,
       "cannot make the recipe box " + (root_ / "file/box").string() + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings_.dir_option = c.dir_option;
    settings_.home = c.home;
    settings_.template_directories = c.templates;
    RecipeBox box;
    std::string error;
    EXPECT_FALSE(OpenRecipeBox(files_, settings_, &box, &error));
    EXPECT_EQ(error, c.error);
  }
  // The row without templates would have its box under home/; the failed attempt must not leave
  // even the parent directories behind.
  EXPECT_FALSE(fs::exists(root_ / "home"));
}

// The binary's directory is /opt/q/bin, so one level above gives /opt/q/share/quillaby and beside
// it gives /opt/q/bin/share/quillaby. The order matters, because the first directory holding all
// the templates is used.
TEST_F(RecipeBoxTest, TemplatesAreFoundBesideAndAboveTheBinary) {
  LinuxFileSystem files;
  setenv("QUILLABY_DATA_DIR", "/some/box", 1);
  RecipeBoxSettings settings =
      RecipeBoxSettingsFromEnvironment(files, "--dir value", "/opt/q/bin/quillaby");
  // The environment belongs to the whole process, so the variable goes as soon as the settings are
  // read and later tests do not inherit it.
  unsetenv("QUILLABY_DATA_DIR");
  EXPECT_EQ(settings.data_dir, "/some/box");
  EXPECT_EQ(settings.dir_option, "--dir value");
  EXPECT_EQ(settings.template_directories,
            (std::vector<std::string>{"/opt/q/share/quillaby", "/opt/q/bin/share/quillaby"}));
}

// The disk as a user who may write in a directory but not list it (mode
// 0300) finds it; root lists everything, so the refusal is played here.
class UnlistableDirectory : public LinuxFileSystem {
 public:
  // The match is by exact text: a path spelled differently from this one gets the real listing.
  explicit UnlistableDirectory(std::string directory) : directory_(std::move(directory)) {}
  int List(const std::string& directory, std::vector<std::string>* names) override {
    // Failure is returned as an errno value; EACCES is the source of the expected "Permission
    // denied".
    return directory == directory_ ? EACCES : LinuxFileSystem::List(directory, names);
  }

 private:
  std::string directory_;
};

TEST_F(RecipeBoxTest, ABoxThatCannotBeListedIsAnErrorNeverANewBox) {
  Write(root_ / "box/RECIPE.DBF", "my recipes");
  // Owner write (0200) plus execute (0100) is the 0300 quoted in the expected message.
  fs::permissions(root_ / "box", fs::perms::owner_write | fs::perms::owner_exec);
  settings_.dir_option = (root_ / "box").string();
  UnlistableDirectory files((root_ / "box").string());
  RecipeBox box;
  std::string error;
  EXPECT_FALSE(OpenRecipeBox(files, settings_, &box, &error));
  EXPECT_EQ(error, "cannot read the recipe box " + (root_ / "box").string() +
                       " (mode 0300): Permission denied");
  // Names has to list the directory itself, so reading is allowed again first. The checks above do
  // not end the test when they fail, so this line is still reached.
  fs::permissions(root_ / "box", fs::perms::owner_all);
  EXPECT_EQ(Names(root_ / "box"), std::set<std::string>{"RECIPE.DBF"});
  EXPECT_EQ(Read(root_ / "box/RECIPE.DBF"), "my recipes");
}

TEST_F(RecipeBoxTest, APlantedNameOrLinkIsNeverWrittenThrough) {
  // Another user who may write in the new box's directory plants the name
  // the copy used to go through, and a link under a template's name.
  Write(root_ / "secret", "root's own");
  fs::create_directories(root_ / "box");
  fs::create_symlink(root_ / "secret", root_ / "box/.RECIPE.DBF.partial");
  // The name is taken although its target is missing. A test for existence that follows links
  // would call it free.
  fs::create_symlink(root_ / "nothing", root_ / "box/RECIPE.FRM");  // leads nowhere
  settings_.dir_option = (root_ / "box").string();
  RecipeBox box;
  std::string error;
  ASSERT_TRUE(OpenRecipeBox(files_, settings_, &box, &error)) << error;
  EXPECT_EQ(Read(root_ / "secret"), "root's own");
  EXPECT_FALSE(fs::exists(root_ / "nothing"));
  EXPECT_EQ(Read(root_ / "box/RECIPE.DBF"), "template RECIPE.DBF");
  EXPECT_EQ(Read(root_ / "box/TEMPDIR.DBF"), "template TEMPDIR.DBF");
  // Both planted links are still there, the two tables are new, and no temporary file remains.
  EXPECT_EQ(Names(root_ / "box"), (std::set<std::string>{".RECIPE.DBF.partial", "RECIPE.DBF",
                                                         "RECIPE.FRM", "TEMPDIR.DBF"}));
}

TEST_F(RecipeBoxTest, ABoxOfAnotherUserIsRefused) {
  Write(root_ / "box/RECIPE.DBF", "theirs");
  settings_.dir_option = (root_ / "box").string();
  // Gives the effect of a foreign owner without changing the owner on disk, which needs
  // privileges. The directory really belongs to geteuid(), so that is the id the message names.
  settings_.user = geteuid() + 1;  // the program runs as someone else
  RecipeBox box;
  std::string error;
  EXPECT_FALSE(OpenRecipeBox(files_, settings_, &box, &error));
  EXPECT_EQ(error, "the recipe box " + (root_ / "box").string() +
                       " belongs to another user (user id " + std::to_string(geteuid()) +
                       "); name a box of your own with --dir DIR");
}

// Each change to the disk fails in turn while a new box is made: it is
// made whole, or holds none of the templates (and no temporary file); on a
// disk that stays broken from then on, what is there is whole.
TEST(RecipeBoxFaultTest, ANewBoxIsWholeOrHoldsNoneOfTheTemplates) {
  using Kind = FakeFileSystem::Kind;
  const std::map<std::string, std::string> templates = {
      {"RECIPE.DBF", "recipe table"}, {"TEMPDIR.DBF", "tempdir"}, {"RECIPE.FRM", "form"}};
  RecipeBoxSettings settings;
  settings.current_directory = ".";
  settings.dir_option = "box";
  settings.template_directories = {"templates"};
  // arm runs once the templates are in place and just before the box is opened, so that faults and
  // counts concern the making of the box and not the setup.
  auto make_box = [&](FakeFileSystem& fs, const std::function<void()>& arm) {
    fs.MakeDirectory("templates");
    for (const auto& [name, bytes] : templates) fs.SetFile("templates/" + name, bytes);
    arm();
    RecipeBox box;
    std::string error;
    return OpenRecipeBox(fs, settings, &box, &error);
  };
  FakeFileSystem clean;
  int changes = 0;
  // Takes the count at arming away from the count at the end: 4 and 12 would give 8 changes.
  ASSERT_TRUE(make_box(clean, [&] { changes = -clean.Count(Kind::kChange); }));
  changes += clean.Count(Kind::kChange);
  // Keeps the loops below from testing too little: 7 changes mean 2 x 3 x 7 = 42 runs.
  ASSERT_GE(changes, 7);
  int runs = 0, whole = 0, none = 0;
  for (bool persistent : {false, true}) {
    for (auto fault : {FakeFileSystem::Fault::kNoSpace, FakeFileSystem::Fault::kIo,
                       FakeFileSystem::Fault::kShortWrite}) {
      for (int n = 1; n <= changes; ++n) {
        SCOPED_TRACE("change " + std::to_string(n) + (persistent ? " on" : ""));
        FakeFileSystem fs;
        const bool made = make_box(fs, [&] {
          if (persistent) {
            fs.FailFrom(Kind::kChange, n, fault);
          } else {
            fs.FailCall(Kind::kChange, n, fault);
          }
        });
        ++runs;
        int present = 0;
        for (const auto& [path, bytes] : fs.Files()) {
          if (!path.starts_with("box/")) continue;
          const std::string name = path.substr(4);
          // A temporary file that could not be removed once linked in is a
          // second name of a template, for the start-up clean-up.
          if (IsTemporaryName(name)) {
            bool second_name = false;
            for (const auto& [t, template_bytes] : templates)
              second_name |= bytes == template_bytes;
            // After a single failure a leftover temporary file must hold a complete template. On a
            // disk that stays broken it may hold less.
            EXPECT_TRUE(second_name || persistent) << name;
            continue;
          }
          ASSERT_EQ(templates.count(name), 1u) << name;
          EXPECT_EQ(bytes, templates.at(name)) << name;
          ++present;
        }
        // Success may be reported although a change failed, but then all three templates must be
        // there.
        if (made) {
          EXPECT_EQ(present, 3);
          ++whole;
        } else if (!persistent) {
          // After a single failure the disk works again, so templates already linked in must be
          // taken out. Under a persistent fault that may be impossible, and only the contents of
          // each template are checked.
          EXPECT_EQ(present, 0);
        }
        // A persistent fault can stop the work between two templates. Such a run adds to neither
        // counter, so whole plus none may be less than runs.
        none += !made && present == 0;
      }
    }
  }
  std::printf("new box: %d failed calls, %d made whole, %d left without a template\n", runs, whole,
              none);
}

}  // namespace
}  // namespace quillaby
