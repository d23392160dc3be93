// The import and the recipe box's lock, on the in-memory file system: a
// running copy of the program (its shared lock) makes the import refuse and
// leave every file as it was; a dry run, which writes nothing, goes on.
#include "app/exchange/import_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system_fake.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

const std::string kSample = std::string(QUILLABY_SOURCE_DIR) + "/data/sample-recipes.mmf";

struct Result {
  int code;
  std::string out;
  std::string err;
};

// The options of an import of `files`.
ImportOptions Importing(std::vector<std::string> files, bool dry_run = false) {
  ImportOptions options;
  options.files = std::move(files);
  options.dry_run = dry_run;
  return options;
}

Result Import(FakeFileSystem& fs, const ImportOptions& options) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = RunImportCommand(fs, options);
  return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

TEST(ImportCommandTest, RefusesWhileACopyOfTheProgramHoldsTheRecipeBox) {
  FakeFileSystem fs;
  ASSERT_OK(WriteSuppliedTables(fs, "."));
  fs.SetFile(kSample, ReadFileBytes(kSample));
  std::unique_ptr<DirectoryLock> program;
  ASSERT_EQ(fs.LockDirectory(".", FileSystem::LockMode::kShared, false, &program), 0);
  const auto before = fs.Files();

  Result refused = Import(fs, Importing({kSample}));
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err,
            "quillaby import: RECIPE.DBF: a copy of the program (or another import) is running "
            "in this recipe box; try again when it has ended; nothing imported\n");
  EXPECT_TRUE(fs.Files() == before);

  Result dry = Import(fs, Importing({kSample}, true));
  EXPECT_EQ(dry.code, 0) << dry.err;
  EXPECT_TRUE(dry.out.ends_with("nothing written (--dry-run)\n")) << dry.out;

  program.reset();
  Result done = Import(fs, Importing({kSample}));
  EXPECT_EQ(done.code, 0) << done.err;
  EXPECT_EQ(done.out, kSample + ": 32 recipes, encoding cp437 (detected)\n" +
                          "imported 32 recipes (numbers 1-32) into RECIPE.DBF\n");
  // The import lets go of the box when it ends.
  EXPECT_EQ(fs.LockDirectory(".", FileSystem::LockMode::kShared, false, &program), 0);
}

TEST(ImportCommandTest, ABoxThatCannotBeLockedIsNamedAndLeftAlone) {
  FakeFileSystem fs;
  ASSERT_OK(WriteSuppliedTables(fs, "."));
  const auto before = fs.Files();
  fs.FailCall(FakeFileSystem::Kind::kLock, 1, FakeFileSystem::Fault::kIo);
  Result failed = Import(fs, Importing({kSample}));
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.err,
            "quillaby import: RECIPE.DBF: cannot lock the recipe box: Input/output error; "
            "nothing imported\n");
  EXPECT_TRUE(fs.Files() == before);
}

}  // namespace
}  // namespace quillaby
