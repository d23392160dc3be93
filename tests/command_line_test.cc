// The command line of the real program, without a terminal: what it says,
// which directory it works in and where it finds its PDF module.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>

#include "gtest/gtest.h"
#include "tests/lib/scratch_directory.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string output;  // standard output and standard error together
  int status = -1;
};

Outcome Shell(const std::string& command) {
  Outcome run;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ProgramCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(root_ / "empty"); }

  // The program started in `directory` with HOME in the scratch tree and
  // no terminal (it stops where the screen would start).
  Outcome Start(const std::string& directory, const std::string& arguments,
                const std::string& environment = "") {
    return Shell("cd '" + directory + "' && env -u QUILLABY_DATA_DIR -u XDG_DATA_HOME HOME='" +
                 (root_ / "home").string() + "' " + environment + " " + QUILLABY_BINARY + " " +
                 arguments + " < /dev/null");
  }

  ScratchDirectory scratch_{ScratchDirectory::Mode::kStayPut};
  const fs::path root_ = scratch_.path();
};

TEST_F(ProgramCommandLineTest, UsageErrorsAreOneLineWithStatusTwo) {
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--frobnicate", "quillaby: unknown option '--frobnicate' (see quillaby --help)\n"},
      {"recipes.dbf", "quillaby: unknown command 'recipes.dbf' (see quillaby --help)\n"},
      {"--dir", "quillaby: option '--dir' needs a value (DIR) (see quillaby --help)\n"},
      {"export --format xml",
       "quillaby export: option '--format' wants mealmaster, jsonld or csv, not 'xml' (see "
       "quillaby export --help)\n"},
      {"render in.prn", "quillaby render: missing OUT (see quillaby render --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome run = Start((root_ / "empty").string(), c.arguments);
    EXPECT_EQ(run.output, c.message);
    EXPECT_EQ(run.status, 2);
  }
  EXPECT_FALSE(fs::exists(root_ / "home")) << "a usage error made the recipe box";
  Outcome help = Start((root_ / "empty").string(), "import --help");
  EXPECT_EQ(help.output.substr(0, 24), "Usage: quillaby import [");
  EXPECT_EQ(help.status, 0);
  EXPECT_FALSE(fs::exists(root_ / "home")) << "a command's --help made the recipe box";
}

TEST_F(ProgramCommandLineTest, ANewRecipeBoxIsMadeAndSaidSoBeforeTheScreen) {
  const fs::path box = root_ / "home/.local/share/quillaby";
  const std::string templates =
      (fs::path(QUILLABY_BINARY).parent_path() / "share/quillaby").string();
  Outcome run = Start((root_ / "empty").string(), "");
  EXPECT_EQ(run.output, "quillaby: new recipe box " + box.string() + ", made from " + templates +
                            "\nquillaby: Quillaby must run in a terminal\n");
  EXPECT_EQ(run.status, 1);
  for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"}) {
    EXPECT_EQ(fs::file_size(box / name),
              fs::file_size(fs::path(QUILLABY_SOURCE_DIR) / "data" / name))
        << name;
  }
  EXPECT_TRUE(fs::is_empty(root_ / "empty"));

  // Once made, it is used without a word; QUILLABY_DATA_DIR and --dir name others.
  EXPECT_EQ(Start((root_ / "empty").string(), "").output,
            "quillaby: Quillaby must run in a terminal\n");
  const fs::path other = root_ / "other";
  EXPECT_EQ(
      Start((root_ / "empty").string(), "", "QUILLABY_DATA_DIR='" + other.string() + "'").output,
      "quillaby: new recipe box " + other.string() + ", made from " + templates +
          "\nquillaby: Quillaby must run in a terminal\n");
  EXPECT_EQ(Start((root_ / "empty").string(), "--dir ../third").output,
            "quillaby: new recipe box " + (root_ / "third").string() + ", made from " + templates +
                "\nquillaby: Quillaby must run in a terminal\n");
}

TEST_F(ProgramCommandLineTest, ARecipeDirectoryIsWorkedInAsBefore) {
  // A CONFIG.MEM alone is enough: the missing RECIPE.DBF is then the program's own error.
  fs::create_directories(root_ / "mine");
  std::FILE* f = std::fopen((root_ / "mine/config.mem").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  Outcome run = Start((root_ / "mine").string(), "");
  EXPECT_EQ(run.output, "quillaby: Quillaby must run in a terminal\n");
  EXPECT_FALSE(fs::exists(root_ / "home"));
  EXPECT_EQ(fs::file_size(root_ / "mine/config.mem"), 0u);
}

// A command that only reads never makes a recipe box: one that is not there
// is an error naming it.
TEST_F(ProgramCommandLineTest, ReadingCommandsNeverMakeABox) {
  const std::string box = (root_ / "home/.local/share/quillaby").string();
  const std::string other = (root_ / "other").string();
  struct Case {
    const char* arguments;
    std::string missing;
  } cases[] = {
      {"export", box},
      {"import --dry-run ../x.mmf", box},
      {"render --printer EPSONFX in.prn out.pdf", box},
      {"--dir ../other export --format csv", other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Outcome run = Start((root_ / "empty").string(), c.arguments);
    EXPECT_EQ(run.output, "quillaby: no recipe box " + c.missing +
                              " (the program makes it when started without a command)\n");
    EXPECT_EQ(run.status, 1);
  }
  EXPECT_FALSE(fs::exists(root_ / "home"));
  EXPECT_FALSE(fs::exists(root_ / "other"));
  EXPECT_TRUE(fs::is_empty(root_ / "empty"));
}

// File names on a command's line are taken where the user stands, not in
// the recipe box the command works in; "-" is standard input or output.
TEST_F(ProgramCommandLineTest, FileNamesAreTakenWhereTheCommandStarts) {
  const fs::path work = root_ / "work";
  fs::create_directories(work);
  fs::copy_file(fs::path(QUILLABY_SOURCE_DIR) / "data/sample-recipes.mmf", work / "sample.mmf");
  std::FILE* f = std::fopen((work / "in.prn").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("hello\r\n", f);
  std::fclose(f);
  const std::string home_box = (root_ / "home/.local/share/quillaby").string();
  const std::string here = work.string();
  // Each runs in `work`, in the default box or in ../box; WORK is `work`'s absolute name.
  struct Case {
    const char* arguments;
    const char* input;    // standard input, or "" for none
    const char* expect;   // the start of the output
    const char* written;  // the file in `work` it writes, or ""
  } cases[] = {
      {"import sample.mmf", "", "WORK/sample.mmf: 32 recipes", ""},
      {"--dir ../box import --duplicates keep ./sample.mmf", "", "WORK/sample.mmf: 32 recipes", ""},
      {"import --duplicates keep WORK/sample.mmf", "", "WORK/sample.mmf: 32 recipes", ""},
      {"--dir ../box import --duplicates keep -", "sample.mmf", "standard input: 32 recipes", ""},
      {"export --numbers 1 --output one.mmf", "", "", "one.mmf"},
      {"--dir ../box export --numbers 2 --output ./two.mmf", "", "", "two.mmf"},
      {"export --numbers 3 --output WORK/three.mmf", "", "", "three.mmf"},
      {"--dir ../box export --numbers 4 --output -", "", "MMMMM", ""},
      {"render --printer EPSONFX --format text in.prn out.txt", "", "", "out.txt"},
      {"--dir ../box render --printer EPSONFX ./in.prn WORK/out.pdf", "", "", "out.pdf"},
      {"render --printer EPSONFX --format text - -", "in.prn", "hello", ""},
      {"--dir ../box render --config box.mem in.prn o.pdf", "",
       "quillaby render: cannot read the printer codes from WORK/box.mem", ""},
  };
  for (const Case& c : cases) {
    std::string arguments = std::regex_replace(c.arguments, std::regex("WORK"), here);
    std::string expect = std::regex_replace(c.expect, std::regex("WORK"), here);
    SCOPED_TRACE(arguments);
    const std::string input = *c.input ? c.input : "/dev/null";
    Outcome run =
        Shell("cd '" + here + "' && env -u QUILLABY_DATA_DIR -u XDG_DATA_HOME HOME='" +
              (root_ / "home").string() + "' " + QUILLABY_BINARY + " " + arguments + " < " + input);
    EXPECT_NE(run.output.find(expect), std::string::npos) << run.output;
    if (*c.written) {
      EXPECT_TRUE(fs::exists(work / c.written)) << run.output;
    }
  }
  // Nothing was written into either box but the tables.
  for (const std::string& box : {home_box, (root_ / "box").string()}) {
    for (const auto& entry : fs::directory_iterator(box)) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name.ends_with(".DBF") || name.ends_with(".NTX") || name.ends_with(".FRM"))
          << box << ": " << name;
    }
  }
}

// The PDF module is looked for beside the program, then in the module
// directory under its prefix; a copy in the working directory or on
// LD_LIBRARY_PATH is never loaded. Without one, render fails and says
// where it looked.
TEST_F(ProgramCommandLineTest, ThePdfModuleIsLoadedFromBesideTheProgramOrUnderItsPrefix) {
  const fs::path bin = root_ / "usr/bin";
  const fs::path installed = (bin / QUILLABY_PDF_MODULE_INSTALLED).lexically_normal();
  const fs::path mine = root_ / "mine";
  for (const fs::path& directory : {bin, installed, mine}) fs::create_directories(directory);
  fs::copy_file(QUILLABY_BINARY, bin / "quillaby");
  fs::copy_file(QUILLABY_PDF_MODULE, mine / "quillaby-pdf.so");
  for (const auto& [name, bytes] : {std::pair{"config.mem", ""}, {"in.prn", "hello\r\n"}}) {
    std::FILE* f = std::fopen((mine / name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(bytes, f);
    std::fclose(f);
  }
  const std::string render = "cd '" + mine.string() + "' && LD_LIBRARY_PATH=. '" +
                             (bin / "quillaby").string() +
                             "' render --printer EPSONFX in.prn out.pdf < /dev/null";
  const std::string no_file = ": cannot open shared object file: No such file or directory";
  Outcome missing = Shell(render);
  EXPECT_EQ(missing.output, "quillaby render: cannot render " + (mine / "out.pdf").string() +
                                ": PDF module " + (bin / "quillaby-pdf.so").string() + no_file +
                                "; " + (installed / "quillaby-pdf.so").string() + no_file +
                                ": no such file\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(fs::exists(mine / "out.pdf"));

  fs::copy_file(QUILLABY_PDF_MODULE, installed / "quillaby-pdf.so");
  Outcome found = Shell(render);
  EXPECT_EQ(found.status, 0) << found.output;  // a sanitizer build adds its leak report to it
  std::FILE* pdf = std::fopen((mine / "out.pdf").c_str(), "r");
  ASSERT_NE(pdf, nullptr);
  char head[6] = {};
  EXPECT_EQ(std::fread(head, 1, 5, pdf), 5u);
  std::fclose(pdf);
  EXPECT_STREQ(head, "%PDF-");
}

}  // namespace
}  // namespace quillaby
