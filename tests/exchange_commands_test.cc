// The import and export commands on real tables in a scratch directory: the
// round trips through an empty table, the all-or-nothing rule for bad files,
// a full disk, a held table and a killed import, the numbering, the rebuilt
// indexes, the selection and the usage errors.
#include <gtest/gtest.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/exchange/text_wrap.h"
#include "app/model/recipe.h"
#include "services/tables/dbf_table.h"
#include "services/tables/file_lock.h"
#include "services/tables/index_file.h"
#include "tests/lib/command_run.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

// The tests below move the process from directory to directory, so the path is built from the
// source directory and not from the current one. It is also compared as text, since the import's
// messages begin with the file name as it was given.
const std::string kSample = std::string(QUILLABY_SOURCE_DIR) + "/data/sample-recipes.mmf";

// Runs the command within the test process and returns its exit code with what it wrote to each
// stream. No directory is passed, so the command works on the RECIPE.DBF of the current directory:
// the last EmptyTables or current_path call decides which table that is.
CommandRun Import(const std::vector<std::string>& args) {
  return RunCaptured(TestFiles(), "import", args);
}

CommandRun Export(const std::vector<std::string>& args) {
  return RunCaptured(TestFiles(), "export", args);
}

// Every file of the current directory with its bytes.
std::map<std::string, std::string> Files() {
  // Comparing two of these maps with == finds changed bytes as well as files added or gone, which
  // is how the tests show that a refused import touched nothing. Subdirectories and the parent
  // directory are not looked at, so input and output files placed in ".." do not disturb the
  // comparison.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.is_regular_file()) {
      files[entry.path().filename()] = ReadFileBytes(entry.path());
    }
  }
  return files;
}

// Makes `directory` hold empty tables and goes there.
void EmptyTables(const std::string& directory) {
  // The change of directory holds for the whole process and is not undone here. A loop that needs
  // an earlier table again has to go back to it with current_path itself.
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  ASSERT_OK(WriteSuppliedTables(TestFiles(), "."));
}

// Exports the sample, imports that export into fresh tables and exports again: the two exports
// must agree byte for byte. That alone would pass if both were wrong in the same way, so the
// accented title is then looked up in its exact bytes.
TEST(ExchangeCommandsTest, MealMasterAndCsvRoundTripThroughAnEmptyTable) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/sample");
  CommandRun imported = Import({kSample});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.out, kSample + ": 32 recipes, encoding cp437 (detected)\n" +
                              "imported 32 recipes (numbers 1-32) into RECIPE.DBF\n");
  for (std::string format : {"mealmaster", "csv"}) {
    // EmptyTables left the process in the "again" directory of the previous pass, so without this
    // the second format would be exported from the first one's copy.
    std::filesystem::current_path(scratch.path() + "/sample");
    CommandRun first = Export({"--format", format});
    ASSERT_EQ(first.code, 0) << first.err;
    WriteFileBytes(scratch.path() + "/first." + format, first.out);
    EmptyTables(scratch.path() + "/again-" + format);
    ASSERT_EQ(Import({scratch.path() + "/first." + format}).code, 0);
    // Written with "=" here and as two arguments above, so both spellings of a valued option are
    // covered.
    CommandRun second = Export({"--format=" + format});
    EXPECT_EQ(second.out, first.out) << format;
  }
  std::filesystem::current_path(scratch.path() + "/sample");
  // With no options the export is MealMaster in code page 437. The literal is split before the
  // last "e" because a hex escape takes in each hex digit that follows: "\x82e" would be read as
  // one oversized escape instead of the byte 0x82 and a letter.
  CommandRun mm = Export({});
  EXPECT_NE(mm.out.find("      Title: Cr\x8Ame Br\x96l\x82"
                        "e\r\n"),
            std::string::npos);  // code page 437
  // The range 7-7 picks the one recipe with the accented title. The same three letters now take
  // two bytes each, such as C3 A8 where code page 437 has 8A.
  CommandRun utf8 = Export({"--encoding", "utf-8", "--numbers", "7-7"});
  EXPECT_NE(utf8.out.find("      Title: Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
                          "e\r\n"),
            std::string::npos);
}

TEST(ExchangeCommandsTest, JsonLdHoldsTheRecipePropertiesForPythonsJsonModule) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  ASSERT_EQ(Import({kSample}).code, 0);
  ASSERT_EQ(Export({"--format", "jsonld", "--output", "recipes.json"}).code, 0);
  // A failed assert ends Python with a non-zero status, and that is all the test sees. Comparing
  // the known keys found in a recipe with list(r) checks two things at once: an unknown key would
  // be in list(r) alone, and a key out of place would change the order. The script stands in
  // single quotes for the shell, so it must not contain one itself.
  const char* check =
      "python3 -c '\n"
      "import json\n"
      "recipes = json.load(open(\"recipes.json\", encoding=\"utf-8\"))\n"
      "assert isinstance(recipes, list) and len(recipes) == 32\n"
      "for n, r in enumerate(recipes, 1):\n"
      "    order = [\"@context\", \"@type\", \"identifier\", \"name\", \"author\",\n"
      "        \"recipeCategory\", \"keywords\", \"recipeIngredient\", \"recipeInstructions\"]\n"
      "    assert [k for k in order if k in r] == list(r)\n"
      "    assert all(v not in (\"\", [], None) for v in r.values())\n"
      "    assert r[\"@context\"] == \"https://schema.org\" and r[\"@type\"] == \"Recipe\"\n"
      "    assert r[\"identifier\"] == str(n) and r[\"name\"] and r[\"recipeCategory\"]\n"
      "    assert \"author\" not in r or r[\"author\"][\"@type\"] == \"Person\" and "
      "r[\"author\"][\"name\"]\n"
      "    assert all(isinstance(i, str) and i for i in r[\"recipeIngredient\"])\n"
      "    assert [s[\"@type\"] for s in r[\"recipeInstructions\"]] == [\"HowToStep\"]\n"
      "assert recipes[6][\"name\"] == \"Cr\\u00e8me Br\\u00fbl\\u00e9e\"\n"
      "assert recipes[6][\"recipeCategory\"] == [\"Desserts\", \"French\"]\n"
      "assert recipes[6][\"keywords\"] == \"DESE\"\n"
      "assert len(recipes[31][\"recipeIngredient\"]) == 16\n"
      "'";
  EXPECT_EQ(std::system(check), 0);
}

TEST(ExchangeCommandsTest, AnIndependentDbfReaderSeesTheImportedRecipes) {
  // The probe uses the same interpreter path as the check below. With a plain python3 the two
  // could be different installations, one having the module and the other not.
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2> /dev/null") != 0) {
    GTEST_SKIP() << "python3-dbfread is not installed";
  }
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  ASSERT_EQ(Import({kSample}).code, 0);
  const char* check =
      "/usr/bin/python3 -c '\n"
      "import dbfread\n"
      "t = list(dbfread.DBF(\"RECIPE.DBF\", encoding=\"cp437\"))\n"
      "assert [int(r[\"NUMBER\"]) for r in t] == list(range(1, 33))\n"
      "r = t[24]\n"
      "assert (r[\"CODE\"], r[\"CAT\"], r[\"SUB_CAT\"]) == (\"CAKE\", \"Cakes\", \"German\")\n"
      "assert r[\"NAME\"] == \"Schwarzw\u00e4lder Kirschtorte\" and r[\"BY\"] == \"J\u00fcrgen "
      "Vogel\"\n"
      "assert r[\"I16\"] == \"1 T water\" and r[\"RECIPE1\"].startswith(\"Beat the eggs\")\n"
      "assert len(t[31][\"NAME\"]) == 50 and len(t[31][\"BY\"]) == 40\n"
      "'";
  EXPECT_EQ(std::system(check), 0);
}

// The table is filled first, so the comparison covers real records and the index files as well.
// Each bad file then comes after a good one in the same command, and the failure of the second has
// to undo the whole import.
TEST(ExchangeCommandsTest, ABadFileLeavesTableAndIndexesAsTheyWere) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  ASSERT_EQ(Import({kSample}).code, 0);
  // 5000 nested arrays against a limit of 64 levels: the reader has to stop by counting, long
  // before it reaches the closing brackets.
  std::string deep = "{\"@type\": \"Recipe\", \"name\": \"deep\", \"x\": ";
  deep += std::string(5000, '[') + std::string(5000, ']') + "}";
  std::string many =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Rice\r\n\r\n";
  for (int i = 0; i < 500; ++i) many += "      1    grain of rice\r\n";
  struct Case {
    std::string name;
    std::string bytes;
    // The expected error from the file name on; the directory before it is known when the test
    // runs and is put in front by the comparison.
    std::string message;
  } cases[] = {
      {"garbage.mmf", std::string("MZ\x90\0\x03\0\0\0", 8) + "\xFF\xFF",
       "garbage.mmf:1: binary data (byte 0x00), not a text file"},
      {"long.mmf", "Title\n" + std::string(10 << 20, 'x'),
       "long.mmf:2: a line longer than 65536 bytes"},
      {"deep.json", deep, "deep.json:1: JSON nested deeper than 64 levels"},
      {"many.mmf", many, "many.mmf:1: a recipe with 500 ingredient lines, more than 100"},
      {"bad.csv", "NAME,CAT\nSoupe \xC3\xA0 l'oignon,Soups\nStew,Me\xE9t\n",
       "bad.csv:3: invalid UTF-8"},
      {"page.html", "<html><p>no recipe here</p></html>",
       "page.html: a web page without an application/ld+json script"},
      {"notes.txt", "Just some notes.\n",
       "notes.txt: no recipes found (MealMaster, JSON-LD or CSV)"},
  };
  std::map<std::string, std::string> before = Files();
  for (const Case& c : cases) {
    std::string path = scratch.path() + "/" + c.name;
    WriteFileBytes(path, c.bytes);
    // The good file first: its recipes must not stay either.
    CommandRun run = Import({kSample, path});
    EXPECT_EQ(run.code, 1);
    // Cutting the name off the path leaves the directory with its slash, to which the message adds
    // the name again. For "/tmp/x/bad.csv" that is 14 - 7 = 7 characters, "/tmp/x/", followed by
    // "bad.csv:3: invalid UTF-8".
    EXPECT_EQ(run.err, "quillaby import: " + path.substr(0, path.size() - c.name.size()) +
                           c.message + "; nothing imported\n");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the bytes of the tables when they
    // differ; the case name is enough to find the file.
    EXPECT_TRUE(Files() == before) << c.name;
  }
  CommandRun missing = Import({"nowhere.mmf"});
  EXPECT_EQ(missing.err,
            "quillaby import: nowhere.mmf: No such file or directory; nothing imported\n");
}

// Standard input is read once, into memory, to find its encoding; past the
// limit it is refused, and the table is left as it was.
TEST(ExchangeCommandsTest, StandardInputIsReadOnceToFindItsEncoding) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  struct Case {
    // 67108865 is 64 * 1024 * 1024 + 1, one byte past the limit. The refused case comes first, so
    // the second one still meets an empty table and numbers its recipes 1-32.
    std::string input;  // the command whose output is piped in
    int code;
    std::string out;
    std::string err;
  } cases[] = {
      {"head -c 67108865 /dev/zero", 1, "",
       "quillaby import: standard input: larger than 64 MB, too large to find its encoding; "
       "name it with --encoding; nothing imported\n"},
      {"cat '" + kSample + "'", 0,
       "standard input: 32 recipes, encoding cp437 (detected)\n"
       "imported 32 recipes (numbers 1-32) into RECIPE.DBF\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::map<std::string, std::string> before = Files();
    // The status of a pipeline is that of its last command, here the program, whatever becomes of
    // the one feeding it. Both streams go to the parent directory, where Files() does not see
    // them.
    const std::string command =
        c.input + " | " + std::string(QUILLABY_BINARY) + " import - > ../out.txt 2> ../err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    EXPECT_EQ(ReadFileBytes("../out.txt"), c.out);
    EXPECT_EQ(ReadFileBytes("../err.txt"), c.err);
    // One line for both outcomes: the files must be unchanged after the refusal and must differ
    // after the successful import. For that the snapshot is taken anew in each pass.
    EXPECT_EQ(Files() == before, c.code != 0);
  }
}

// A JSON file past 64 MB is refused before any of it is read; standard
// input, whose size is not known, when the limit is passed, after the
// recipes before it went into the new table: the table stays as it was.
TEST(ExchangeCommandsTest, JsonPastTheLimitIsRefused) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  const std::string big = scratch.path() + "/big.json";
  // One byte is written and the file then stretched to one byte past 64 MB; the added part reads
  // as zeros. The size is what this case is about, so the content need not be valid JSON.
  WriteFileBytes(big, "[");
  std::filesystem::resize_file(big, (64 << 20) + 1);
  const std::string bin = QUILLABY_BINARY;
  // The second command sends one whole recipe, then 67108865 zero bytes turned into blanks, which
  // JSON allows between values, so the size is what stops it. It names the encoding because
  // otherwise the input would be held back to detect one and refused with the other message, the
  // one the previous test expects.
  struct Case {
    std::string command;
    std::string err;
  } cases[] = {
      {bin + " import " + big, "quillaby import: " + big +
                                   ": larger than 64 MB, too large for a JSON file; nothing "
                                   "imported\n"},
      {"{ printf '[{\"@type\": \"Recipe\", \"name\": \"A\"},'; head -c 67108865 /dev/zero | "
       "tr '\\0' ' '; printf ']'; } | " +
           bin + " import --encoding utf-8 -",
       "quillaby import: standard input: larger than 64 MB, too large for a JSON file; nothing "
       "imported\n"},
  };
  const std::map<std::string, std::string> before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The redirections are appended to the end of the command and so belong to the program, not to
    // the commands that feed it.
    const int status = std::system((c.command + " > ../out.txt 2> ../err.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFileBytes("../err.txt"), c.err);
    EXPECT_TRUE(Files() == before);
  }
}

TEST(ExchangeCommandsTest, AFullDiskLeavesTheTableAsItWas) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  std::string sample = ReadFileBytes(kSample);
  std::string big;
  // The copies repeat the same 32 recipes, which is why the command passes --duplicates keep:
  // without it the repeats would be left out and the new table would stay far below the limit.
  for (int i = 0; i < 60; ++i) big += sample;  // 1920 recipes, some 2.7 MB of table
  WriteFileBytes("../big.mmf", big);
  std::map<std::string, std::string> before = Files();
  // A file size limit of 1 MB stands in for the full disk: writes past it fail.
  std::string command = "sh -c \"trap '' XFSZ; ulimit -f 2048; exec " +
                        std::string(QUILLABY_BINARY) +
                        " import --duplicates keep ../big.mmf\" > out.txt 2> ../err.txt";
  // Going over the file size limit normally ends a process by the XFSZ signal. The shell ignores
  // that signal, and an ignored signal stays ignored across exec, so the write returns an error
  // instead and the import lives on to report it and clean up.
  EXPECT_NE(std::system(command.c_str()), 0);
  // Standard output was redirected into the current directory, so this file has to go before the
  // directory is compared with the snapshot.
  std::filesystem::remove("out.txt");
  EXPECT_TRUE(Files() == before);
  std::string err = ReadFileBytes("../err.txt");
  const std::string big_path = (std::filesystem::current_path().parent_path() / "big.mmf").string();
  // The start and the end of the message are checked apart. What stands between them is left open,
  // so the test does not depend on how far the import had got when the write failed.
  EXPECT_TRUE(err.starts_with("quillaby import: " + big_path + ":")) << err;
  EXPECT_TRUE(err.ends_with(
      ": cannot write the new table: RECIPE.DBF: write error (is the disk full?); nothing "
      "imported\n"))
      << err;
}

// Importing the sample 30 times gives 960 recipes numbered on from 1, of which 1-32 are the first
// copy. The MealMaster text is expected to be the same for each copy, so the whole export must
// equal 30 times the first part. CSV and JSON-LD carry the recipe number and could not be checked
// this way.
TEST(ExchangeCommandsTest, ALargeExportIsItsRecipesOneAfterAnother) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  std::vector<std::string> args = {"--duplicates", "keep"};
  for (int i = 0; i < 30; ++i) args.push_back(kSample);  // 960 recipes, 1-32 again and again
  ASSERT_EQ(Import(args).code, 0);
  for (std::vector<std::string> format :
       {std::vector<std::string>{}, std::vector<std::string>{"--encoding", "utf-8"}}) {
    std::vector<std::string> first = format;
    first.insert(first.end(), {"--numbers", "1-32"});
    std::string once = Export(first).out;
    // An empty first export would make the expected text empty too, and the comparisons would then
    // prove nothing.
    ASSERT_FALSE(once.empty());
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += once;
    CommandRun all = Export(format);
    ASSERT_EQ(all.code, 0) << all.err;
    // On failure the two sizes are shown instead of 960 recipes twice over; the size already tells
    // whether something was lost or repeated.
    EXPECT_TRUE(all.out == expected) << all.out.size() << " bytes, not " << expected.size();
    std::vector<std::string> to_file = format;
    to_file.insert(to_file.end(), {"--output", "../all.txt"});
    ASSERT_EQ(Export(to_file).code, 0);
    EXPECT_TRUE(ReadFileBytes("../all.txt") == expected);
  }
}

TEST(ExchangeCommandsTest, RefusesWhileARunningProgramHoldsTheTable) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  std::unique_ptr<DbfTable> held;
  // The open table has to live until the end of the test, as its lock is what the import runs
  // into. The import runs in this same process and must be refused all the same, even after
  // Files() has opened and closed the locked file to read its bytes.
  ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &held));
  std::map<std::string, std::string> before = Files();
  CommandRun run = Import({kSample});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "quillaby import: RECIPE.DBF: in use by another copy of the program; try again when "
            "it has ended; nothing imported\n");
  EXPECT_TRUE(Files() == before);
}

TEST(ExchangeCommandsTest, KeepsTheTablesPermissionsAndRefusesAReadOnlyOne) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  namespace fs = std::filesystem;
  // The import writes a new file that takes the place of the old one, so the permissions have to
  // be carried over. Read and write for owner and group is not what a new file gets under the
  // common umask of 022, which would leave the group without write, so a lost mode shows.
  fs::permissions("RECIPE.DBF", fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write);
  ASSERT_EQ(Import({kSample}).code, 0);
  EXPECT_EQ(fs::status("RECIPE.DBF").permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read |
                                                        fs::perms::group_write);
  // Replacing a file needs write permission on its directory, not on the file, so a read-only
  // table would not stop the import by itself. The test expects it to be refused nevertheless.
  fs::permissions("RECIPE.DBF", fs::perms::owner_read | fs::perms::group_read);
  std::map<std::string, std::string> before = Files();
  CommandRun run = Import({kSample});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "quillaby import: RECIPE.DBF: the table is read-only; nothing imported\n");
  EXPECT_TRUE(Files() == before);
}

TEST(ExchangeCommandsTest, NumbersFollowTheHighestAndTheIndexesAreRebuilt) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  {
    // The inner block closes and frees the table before the commands run, because an import is
    // refused while the table is held open.
    std::unique_ptr<DbfTable> table;
    ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &table));
    RecipeLayout layout;
    ASSERT_OK(RecipeLayout::Of(*table, &layout));
    Recipe r;
    // The one record is number 40, so new recipes must go on from 41 and not from the record
    // count, which would give 2.
    r.number = 40;
    r.name = "Kept";
    ASSERT_OK(table->Append(layout.ToRecord(r, table->BlankRecord())));
    ASSERT_OK(table->Close());
  }
  WriteFileBytes("two.csv", "NAME,CAT\r\nFirst,Soups\r\nSecond,Breads\r\n");
  // The dry run must announce the numbers the real import would give, yet create no index file.
  // The real run after it still starts at 41, which shows that the dry run used up no numbers.
  CommandRun dry = Import({"--dry-run", "two.csv"});
  EXPECT_EQ(
      dry.out,
      "two.csv: 2 recipes, encoding ascii (detected)\n"
      "would import 2 recipes (numbers 41-42) into RECIPE.DBF\nnothing written (--dry-run)\n");
  EXPECT_FALSE(std::filesystem::exists("REC-NO.NTX"));
  CommandRun run = Import({"two.csv"});
  ASSERT_EQ(run.code, 0) << run.err;
  // The prefix "SOU" picks "Soups" and leaves out "Breads". The file had no CODE column, and the
  // row shows what the import filled in: MISC. The columns without a value stay empty but keep
  // their commas.
  CommandRun csv = Export({"--format", "csv", "--category", "SOU"});
  EXPECT_TRUE(csv.out.ends_with("\r\n41,MISC,Soups,,First,,,,,,,,,,,,,,,,,,,,,,,,,\r\n"))
      << csv.out;
  for (const char* name : {"REC-NO.NTX", "REC-SORT.NTX"}) {
    std::unique_ptr<IndexFile> index;
    ASSERT_OK(IndexFile::Open(TestFiles(), name, name, &index)) << name;
    // Three records: the one appended above and the two imported. An index built before the import
    // could not account for them.
    EXPECT_TRUE(index->Covers(3)) << name;
  }
}

TEST(ExchangeCommandsTest, ExportSelectsByNumbersCodeAndCategoryPrefix) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  ASSERT_EQ(Import({kSample}).code, 0);
  // Gives the recipe numbers of a CSV export, in order. Each line break starts a row, so the
  // header before the first one is skipped by itself; output without any line break gives an empty
  // list. A line break inside a quoted field would be taken for a new row, so this fits only data
  // without one.
  auto rows = [](const std::vector<std::string>& args) {
    std::string out = Export(args).out;
    std::vector<std::string> numbers;
    // The last line break has nothing after it, and the test against out.size() ends the loop
    // there.
    for (size_t at = out.find("\r\n"); at != std::string::npos && at + 2 < out.size();
         at = out.find("\r\n", at + 2)) {
      // The number is the text up to the first comma. With the line break at 10 and the comma at
      // 13 it starts at 12 and is 13 - 10 - 2 = 1 character long.
      numbers.push_back(out.substr(at + 2, out.find(',', at + 2) - at - 2));
    }
    return numbers;
  };
  EXPECT_EQ(rows({"--format", "csv", "--numbers", "3-5"}),
            (std::vector<std::string>{"3", "4", "5"}));
  EXPECT_EQ(rows({"--format", "csv", "--code", "pie"}),
            (std::vector<std::string>{"21", "22", "23"}));
  EXPECT_EQ(rows({"--format", "csv", "--category", "cAK"}),
            (std::vector<std::string>{"24", "25", "26"}));
  // Options given together must all hold, and a range may reach past the last recipe: 16-40 is
  // accepted in a box of 32.
  EXPECT_EQ(rows({"--format", "csv", "--category", "Salads", "--numbers", "16-40"}),
            (std::vector<std::string>{"16", "17"}));
  // The reading commands' selection: one number, prefixes of the code,
  // sub-category and name.
  EXPECT_EQ(rows({"--format", "csv", "--numbers", "7"}), (std::vector<std::string>{"7"}));
  EXPECT_EQ(rows({"--format", "csv", "--code", "pi"}),
            (std::vector<std::string>{"21", "22", "23"}));
  EXPECT_EQ(rows({"--format", "csv", "--sub-category", "french"}),
            (std::vector<std::string>{"6", "7", "16"}));
  EXPECT_EQ(rows({"--format", "csv", "--name", "apple"}), (std::vector<std::string>{"21"}));
  // Nothing selected: nothing written, not even a header or an empty file.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--format", "csv", "--code", "NONE"},
        std::vector<std::string>{"--numbers", "100-200", "--output", "none.mmf"}}) {
    CommandRun none = Export(args);
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "quillaby export: no recipe selected; nothing written\n");
  }
  // The second case named an output file. It must not have been created, so a script can take the
  // file's presence as a sign that something was exported.
  EXPECT_FALSE(std::filesystem::exists("none.mmf"));
}

TEST(ExchangeCommandsTest, AKilledImportLeavesACopyThatStartUpRemoves) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  const std::string table = ReadFileBytes("RECIPE.DBF");
  // The import waits on a pipe nobody writes to, its new table begun.
  ASSERT_EQ(mkfifo("../in.mmf", 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    execl(QUILLABY_BINARY, QUILLABY_BINARY, "import", "../in.mmf", static_cast<char*>(nullptr));
    // Reached when execl fails. _exit leaves at once, without running the exit handlers or writing
    // out the buffered output that the child inherited from the test.
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string copy;
  // Looks for the copy every 10 ms, up to 500 times, so for about 5 seconds. A fixed wait would be
  // either too short on a slow machine or wasted on a fast one.
  for (int i = 0; i < 500 && copy.empty(); ++i, usleep(10000)) {
    for (const auto& [name, bytes] : Files()) {
      if (name.starts_with(".quillaby-RECIPE.DBF.")) copy = name;
    }
  }
  // SIGKILL cannot be caught, so the program gets no chance to remove its copy. Waiting for the
  // child then makes sure that it is gone before the files are examined.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // The name is the prefix and six more characters, 21 + 6 = 27 in all. If no copy turned up, the
  // name is still empty and the test stops here.
  ASSERT_EQ(copy.size(), std::string(".quillaby-RECIPE.DBF.").size() + 6) << copy;
  EXPECT_TRUE(ReadFileBytes("RECIPE.DBF") == table);
  // What the program's start-up does first.
  RemoveLeftoverReplacements(TestFiles(), ".");
  EXPECT_FALSE(std::filesystem::exists(copy));
}

// `utf8` saved in `encoding` (iconv's name).
std::string Encoded(const std::string& utf8, const char* encoding) {
  // iconv_open takes the target first and the source second. The checks in this function are
  // EXPECT and not ASSERT because a fatal assertion of gtest returns without a value and so cannot
  // stand in a function that returns a string.
  iconv_t cd = iconv_open(encoding, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << encoding;
  // Four bytes for each byte of input, and four more for the byte order mark that UTF-16 output
  // begins with. "ab" in UTF-16 gets room for 12 bytes and uses 6, so out_left ends at 6 and the
  // string is cut to 12 - 6 = 6.
  std::string out(utf8.size() * 4 + 4, '\0');
  // The parameter of iconv is not const, though the input is not written to; iconv moves the
  // pointer `in`, not the text behind it.
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* o = out.data();
  size_t out_left = out.size();
  // A character that the target encoding lacks makes iconv fail, so callers have to replace such
  // characters before they call.
  EXPECT_NE(iconv(cd, &in, &in_left, &o, &out_left), static_cast<size_t>(-1)) << encoding;
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

TEST(ExchangeCommandsTest, TheSameRecipesSavedInEachEncodingImportAlike) {
  ScratchDirectory scratch;
  const std::string mealmaster =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
      "      Title: Cr\u00e8me br\u00fbl\u00e9e\r\n"
      " Categories: Desserts, Fran\u00e7ais\r\n"
      "      Yield: 4 servings\r\n\r\n"
      "    1/2 c  Cr\u00e8me fra\u00eeche\r\n"
      "      4    Jaunes d'\u0153ufs\r\n\r\n"  // œ: only Windows-1252 and UTF-8 have it
      "  Fouettez la cr\u00e8me, cuire \u00e0 150\u00b0. \u00bd heure. Gr\u00fc\u00dfe!\r\n\r\n"
      "MMMMM\r\n";
  const std::string csv =
      "NAME,CAT,SUB_CAT,I1,RECIPE1\r\n"
      "K\u00e4sesp\u00e4tzle,Pasta,Schw\u00e4bisch,250 g Mehl,\"Br\u00e4unen, dann \u00bd "
      "Stunde ruhen. 2 \u20ac.\"\r\n";
  struct Case {
    const char* iconv;
    // Put before the encoded text. It is empty for UTF-16 because iconv writes a mark of its own
    // there.
    std::string bom;
    std::string name;
  } cases[] = {
      {"UTF-8", "", "utf-8"}, {"UTF-8", "\xEF\xBB\xBF", "utf-8"}, {"UTF-16", "", "utf-16"},
      {"CP437", "", "cp437"}, {"CP1252", "", "cp1252"},           {"ISO-8859-1", "", "latin1"},
  };
  // The first encoding's CSV export becomes the reference, and each later one has to give the same
  // bytes. `format` is a plain char pointer here, which is why it is wrapped in std::string
  // wherever it is joined or compared.
  for (const auto& [format, text] : {std::pair{"mmf", mealmaster}, std::pair{"csv", csv}}) {
    std::string first;
    for (const Case& c : cases) {
      // Code page 437 and Latin-1 lack the œ and the €, which the import
      // writes as "oe" and "EUR".
      std::string utf8 = text;
      for (const auto& [letter, form] : {std::pair{"\u0153", "oe"}, std::pair{"\u20ac", "EUR"}}) {
        size_t at = utf8.find(letter);
        if (at != std::string::npos && (c.name == "cp437" || c.name == "latin1")) {
          // The length replaced is counted in UTF-8 bytes: 2 for the œ and 3 for the €. Each text
          // holds its letter once, so one replacement is enough.
          utf8.replace(at, std::string(letter).size(), form);
        }
      }
      // UTF-8 appears twice, with and without a mark. A directory of its own keeps the second
      // import from finding its recipe already in the box and leaving it out.
      std::string dir =
          scratch.path() + "/" + format + "-" + c.name + (c.bom.empty() ? "" : "-bom");
      EmptyTables(dir);
      WriteFileBytes("in." + std::string(format), c.bom + Encoded(utf8, c.iconv));
      CommandRun run = Import({"in." + std::string(format)});
      ASSERT_EQ(run.code, 0) << run.err;
      EXPECT_TRUE(run.out.starts_with("in." + std::string(format) + ": 1 recipe, encoding " +
                                      c.name + " (detected)\n"))
          << run.out;
      CommandRun out = Export({"--format", "csv"});
      ASSERT_EQ(out.code, 0) << out.err;
      if (first.empty()) first = out.out;
      EXPECT_EQ(out.out, first) << format << " in " << c.name;
    }
    // Equal exports could still be equally garbled, so the reference itself is searched for its
    // accented words. The CSV puts SUB_CAT before NAME, hence the second category followed by the
    // title.
    EXPECT_NE(first.find(format == std::string("mmf") ? "Fran\u00e7ais,Cr\u00e8me br\u00fbl\u00e9e"
                                                      : "K\u00e4sesp\u00e4tzle"),
              std::string::npos)
        << first;
  }
  // A name given is taken as it is: these bytes, said to be code page 437,
  // are what code page 437 makes of them.
  EmptyTables(scratch.path() + "/given");
  WriteFileBytes("in.csv", Encoded(csv, "CP1252"));
  CommandRun given = Import({"--encoding", "cp437", "in.csv"});
  ASSERT_EQ(given.code, 0) << given.err;
  EXPECT_TRUE(given.out.starts_with("in.csv: 1 recipe, encoding cp437 (as given)\n")) << given.out;
  // The letter ä is the byte E4 in Windows-1252, and E4 is Σ in code page 437. Finding the Σ
  // proves that the given name was obeyed and nothing was detected behind its back.
  EXPECT_NE(Export({"--format", "csv"}).out.find("K\u03a3sesp\u03a3tzle"), std::string::npos);
}

// Single-byte files of other scripts are read in their encoding and their
// letters transliterated, not taken for code page 437's box characters.
TEST(ExchangeCommandsTest, CyrillicAndGreekMealMasterFilesAreTransliterated) {
  ScratchDirectory scratch;
  const std::string russian =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
      "      Title: Борщ украинский\r\n"
      " Categories: Супы\r\n\r\n"
      "    500 g  Свёкла\r\n\r\n"
      "  Варить два часа.\r\n\r\n"
      "MMMMM\r\n";
  const std::string greek =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n"
      "      Title: Μουσακάς\r\n"
      " Categories: Κυρίως\r\n\r\n"
      "    500 g  Κιμάς\r\n\r\n"
      "  Ψήνουμε μία ώρα.\r\n\r\n"
      "MMMMM\r\n";
  struct Case {
    const std::string& text;
    const char* iconv;
    std::string name;
    // The row after its number: CODE, CAT, SUB_CAT, NAME, BY and I1. The expected forms are bare
    // letters without accents, so "Борщ" comes out as "Bors" and "Свёкла" as "Svekla".
    std::string fields;  // as the CSV export gives them
  } cases[] = {
      {russian, "KOI8-R", "koi8-r", "MISC,Supy,,Bors ukrainskij,,500 g Svekla,"},
      {russian, "CP1251", "windows-1251", "MISC,Supy,,Bors ukrainskij,,500 g Svekla,"},
      {russian, "ISO-8859-5", "iso-8859-5", "MISC,Supy,,Bors ukrainskij,,500 g Svekla,"},
      {russian, "CP866", "ibm866", "MISC,Supy,,Bors ukrainskij,,500 g Svekla,"},
      {greek, "ISO-8859-7", "iso-8859-7", "MISC,Kyrios,,Mousakas,,500 g Kimas,"},
  };
  for (const Case& c : cases) {
    EmptyTables(scratch.path() + "/" + c.name);
    WriteFileBytes("in.mmf", Encoded(c.text, c.iconv));
    CommandRun run = Import({"in.mmf"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("in.mmf: 1 recipe, encoding " + c.name + " (detected)\n"))
        << run.out;
    std::string out = Export({"--format", "csv"}).out;
    // The line break and "1," tie the match to the start of the first recipe's row, so the fields
    // cannot match somewhere inside another one.
    EXPECT_NE(out.find("\r\n1," + c.fields), std::string::npos) << c.iconv << "\n" << out;
  }
}

TEST(ExchangeCommandsTest, ACharacterWithNoFormIsNamedWithItsRecipe) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  WriteFileBytes("in.csv",
                 "NAME,I1,RECIPE1\r\n"
                 "Borscht \u0411\u043e\u0440\u0449,1 beet,Serve.\r\n"
                 "Cake \U0001F370,2 eggs \U0001F95A,Bake \U0001F370 and \U0001F370.\r\n");
  CommandRun run = Import({"in.csv"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "in.csv:3: recipe 2 \"Cake ?\": 4 characters with no form in code page 437, written "
            "as \"?\": U+1F370 \U0001F370 (3), U+1F95A \U0001F95A\n"
            "in.csv: 2 recipes, encoding utf-8 (detected)\n"
            "imported 2 recipes (numbers 1-2) into RECIPE.DBF; 4 characters transliterated to "
            "code page 437; 4 without a form written as \"?\" (listed above)\n");
  CommandRun csv = Export({"--format", "csv"});
  EXPECT_NE(csv.out.find(",Borscht Bors,"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",Cake ?,,2 eggs ?,"), std::string::npos) << csv.out;
}

// Builds recipes that are awkward for one format or another, writes them straight into a table and
// takes its CSV export as the reference. Each format then goes out and into empty tables, whose
// CSV export must equal the reference. A new awkward case needs no more than another entry in
// `recipes`, `layouts` or `places`.
TEST(ExchangeCommandsTest, EveryFieldComesBackThroughEveryFormat) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/box");
  std::vector<Recipe> recipes(4);
  recipes[0].code = "SOUP";  // not one of the eleven
  recipes[0].category = "Soups";
  recipes[0].sub_category = "Winter";
  recipes[0].name = "Borscht";
  recipes[0].author = "Olga";
  recipes[0].ingredients[0] = "1 hd cabbage";
  recipes[0].ingredients[1] = "SOUP:";
  recipes[0].ingredients[2] = "2 qt beef stock";
  recipes[0].instructions[0] = "Simmer for 2 to 3 hours at 325 F, then cool it for an hour.";
  recipes[1].code = "DESS";
  recipes[1].category = "Desserts";
  recipes[1].sub_category = "BBQ";  // written like a code itself
  recipes[1].name =
      "Cr\x8Ame br\x96l\x82"
      "e";
  // Fills every ingredient line, so that a reader or writer that drops the last one is found out.
  for (int i = 0; i < kRecipeIngredientLines; ++i) {
    recipes[1].ingredients[i] = std::to_string(i + 1) + " ts spice number " + std::to_string(i);
  }
  for (int i = 0; i < kRecipeInstructionLines; ++i) {
    // Each line is a run of one letter, a blank and a 4, one character short of the line's own
    // width: 3 are taken off and 2 put back. The letter changes from line to line, so swapped or
    // joined lines show.
    recipes[1].instructions[i] =
        std::string(static_cast<size_t>(InstructionWidth(i)) - 3, 'a' + i) + " 4";
  }
  recipes[2].code = "PIE";
  recipes[2].category = "PIE";
  recipes[2].name = "Pie";
  recipes[3].code = "MISC";
  recipes[3].name = "Toast";
  // Runs of blanks inside a field, as after a full stop.
  recipes.push_back(recipes[3]);
  recipes[4].name = "Tea  cake";
  recipes[4].ingredients[0] = "1 c flour,  sifted";
  recipes[4].instructions[0] = "Stir.  Then bake it.   Cool.";
  // ... and where a MealMaster line would break.
  recipes.push_back(recipes[3]);
  std::string rest;
  // 39 letters, a blank, 33 letters and a full stop make 74 characters, and the two blanks follow
  // them. The pieces come from the export's own wrapping, and two of them are used again below as
  // lines that are followed by a short one.
  std::vector<std::string> lines =
      WrapText(std::string(39, 'w') + " " + std::string(33, 'x') + ".  Then bake.",
               InstructionWidth, kRecipeInstructionLines, &rest);
  std::copy(lines.begin(), lines.end(), recipes[5].instructions.begin());
  recipes[5].name = "Flatbread";
  // Lines laid out otherwise than the wrapping lays them: one step to a
  // line, a numbered list, lines the wrapping laid out and then a short one,
  // and one as full as the wrapping leaves a line before two short ones.
  const std::vector<std::vector<std::string>> layouts = {
      {"Short.", "Next."},
      {"1. Mix the flour and the salt.", "2. Knead for ten minutes.", "3. Bake at 425 F.",
       "4. Cool on a rack."},
      {lines[0], lines[1], "Serve warm."},
      {std::string(67, 'f') + " ab", "Short.", "Next."},
  };
  for (const auto& layout : layouts) {
    recipes.push_back(recipes[3]);
    // The name has to differ for each layout. An import leaves out a recipe whose name and
    // ingredients it already has, whatever its instructions, and these copies differ in little
    // else. The size is taken after the push, so the first layout becomes "Bread 7", which is also
    // the number it gets.
    recipes.back().name = "Bread " + std::to_string(recipes.size());
    std::copy(layout.begin(), layout.end(), recipes.back().instructions.begin());
  }
  // Categories and codes a reader could take for others: a SUB_CAT alone,
  // commas inside a category, a blank CODE beside words that would choose
  // one, a code in small letters beside a category in capitals.
  struct {
    const char* code;
    const char* category;
    const char* sub_category;
    const char* name;
  } places[] = {
      {"SOUP", "", "Winter", "Beet soup"},
      {"MISC", "Soups, stews", "Pies,tarts, and more,", "Hotpot"},
      {"", "", "", "Chocolate cake"},
      {"", "BBQ", "", "Ribs"},
      {"", "", "BBQ", "Pork pie"},
      {"", "Desserts", "Frozen", "Ice cream"},
      {"", ",", ", x,", "Commas"},
      {"PIE", "", ",", "Tart"},
      {"cake", "Cakes", "German", "Torte"},  // codes not written as codes
      {"A-1", "", "", "Steak sauce"},
      {"soup", "", "BBQ", "Burnt ends"},
  };
  for (const auto& p : places) {
    Recipe r;
    r.code = p.code;
    r.category = p.category;
    r.sub_category = p.sub_category;
    r.name = p.name;
    r.ingredients[0] = "1 c flour";
    recipes.push_back(r);
  }
  {
    std::unique_ptr<DbfTable> table;
    ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &table));
    RecipeLayout layout;
    ASSERT_OK(RecipeLayout::Of(*table, &layout));
    for (size_t i = 0; i < recipes.size(); ++i) {
      // Numbers run from 1 in table order, the same ones an import into an empty table hands out.
      // Any other numbering would make the NUMBER column differ from the reference.
      recipes[i].number = static_cast<int>(i) + 1;
      ASSERT_OK(table->Append(layout.ToRecord(recipes[i], table->BlankRecord())));
    }
    ASSERT_OK(table->Close());
  }
  CommandRun original = Export({"--format", "csv"});
  ASSERT_EQ(original.code, 0) << original.err;
  for (std::string format : {"mealmaster", "jsonld", "csv"}) {
    // The previous pass ended in its "again" directory; each format has to be exported from the
    // original table and not from another format's copy.
    std::filesystem::current_path(scratch.path() + "/box");
    CommandRun out = Export({"--format", format, "--output", scratch.path() + "/out." + format});
    ASSERT_EQ(out.code, 0) << out.err;
    EmptyTables(scratch.path() + "/again-" + format);
    CommandRun in = Import({scratch.path() + "/out." + format});
    ASSERT_EQ(in.code, 0) << in.err;
    // The import's own report is added to a failure, as it tells how many recipes were read, left
    // out or transliterated.
    EXPECT_EQ(Export({"--format", "csv"}).out, original.out) << format << "\n" << in.out;
  }
}

// Blanks a field begins with come back through JSON-LD and CSV; MealMaster
// separates its labels and columns with blanks and a reader cannot tell
// those from a field's, so its fields come back without them.
TEST(ExchangeCommandsTest, BlanksAFieldBeginsWithComeBackButThroughMealMaster) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/box");
  Recipe r;
  r.number = 1;
  r.code = " PIE";
  r.category = "  Pies";
  r.sub_category = " Winter";
  r.name = "  Leek pie";
  r.author = " Ann";
  r.ingredients[0] = "  2 leeks";
  r.ingredients[1] = "1 c cream";
  r.instructions[0] = "   Bake the leeks.";
  {
    std::unique_ptr<DbfTable> table;
    ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &table));
    RecipeLayout layout;
    ASSERT_OK(RecipeLayout::Of(*table, &layout));
    ASSERT_OK(table->Append(layout.ToRecord(r, table->BlankRecord())));
    ASSERT_OK(table->Close());
  }
  // The exported CSV of the recipe with the fields that may begin with blanks.
  auto csv = [](std::string fields, std::string ingredient, std::string instruction) {
    // Builds the expected file from the parts that change between the cases, header included.
    std::string header = "NUMBER,CODE,CAT,SUB_CAT,NAME,BY";
    for (int i = 1; i <= kRecipeIngredientLines; ++i) header += ",I" + std::to_string(i);
    for (int i = 1; i <= kRecipeInstructionLines; ++i) header += ",RECIPE" + std::to_string(i);
    // The commas stand for the empty fields: after I1 and I2 there are 14 more ingredients up to
    // I16, and after RECIPE1 7 more lines up to RECIPE8. The header follows the constants but
    // these two counts do not, so they have to change with them.
    return header + "\r\n1," + fields + "," + ingredient + ",1 c cream" + std::string(14, ',') +
           "," + instruction + std::string(7, ',') + "\r\n";
  };
  const std::string kept =
      csv(" PIE,  Pies, Winter,  Leek pie, Ann", "  2 leeks", "   Bake the leeks.");
  struct Case {
    std::string format;
    std::string csv;
  } cases[] = {
      {"jsonld", kept},
      {"csv", kept},
      {"mealmaster", csv("PIE,Pies,Winter,Leek pie,Ann", "2 leeks", "Bake the leeks.")},
  };
  for (const Case& c : cases) {
    std::filesystem::current_path(scratch.path() + "/box");
    std::string file = scratch.path() + "/out." + c.format;
    ASSERT_EQ(Export({"--format", c.format, "--output", file}).code, 0);
    EmptyTables(scratch.path() + "/again-" + c.format);
    CommandRun in = Import({file});
    ASSERT_EQ(in.code, 0) << in.err;
    EXPECT_EQ(Export({"--format", "csv"}).out, c.csv) << c.format << "\n" << in.out;
  }
}

// Shows what counts as the same recipe: name and ingredients are compared without regard to letter
// case or trailing blanks, while the instructions do not matter.
TEST(ExchangeCommandsTest, ARecipeTheBoxHoldsIsNotImportedAgain) {
  ScratchDirectory scratch;
  EmptyTables(scratch.path() + "/t");
  WriteFileBytes("one.csv",
                 "NAME,CODE,I1,I2,RECIPE1\r\n"
                 "Soup,SOUP,1 onion,2 c water,Boil.\r\n"
                 "Stew,MEAT,1 lb beef,,Braise.\r\n");
  // The same recipes in other letters and with other instructions; one new.
  WriteFileBytes("two.csv",
                 "NAME,CODE,I1,I2,RECIPE1\r\n"
                 "SOUP  ,soup,1 ONION  ,2 C Water,Simmer for long.\r\n"
                 "Stew,MEAT,1 lb beef,1 carrot,Braise.\r\n"
                 "Stew,MEAT,1 lb beef,1 carrot,Braise.\r\n");
  ASSERT_EQ(Import({"one.csv"}).code, 0);
  // In two.csv the soup matches recipe 1. The first stew has a carrot that recipe 2 lacks, so it
  // is new and becomes number 3; the second is then a repeat of it, although both are in the same
  // file. With the two of one.csv that makes 2 + 2 = 4 left out.
  CommandRun again = Import({"two.csv", "one.csv"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out,
            "two.csv: 1 recipe and 2 already in the box, encoding ascii (detected)\n"
            "one.csv: 0 recipes and 2 already in the box, encoding ascii (detected)\n"
            "imported 1 recipe (number 3) into RECIPE.DBF; 4 already in the box left out "
            "(--duplicates keep imports them)\n");
  // With keep the same file goes in whole, numbered on from 3.
  CommandRun kept = Import({"--duplicates", "keep", "one.csv"});
  ASSERT_EQ(kept.code, 0) << kept.err;
  EXPECT_EQ(kept.out,
            "one.csv: 2 recipes, encoding ascii (detected)\n"
            "imported 2 recipes (numbers 4-5) into RECIPE.DBF\n");
}

TEST(ExchangeCommandsTest, UsageErrors) {
  // No tables are made in this test; the last check depends on there being no RECIPE.DBF in the
  // current directory.
  ScratchDirectory scratch;
  struct Case {
    bool import;
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {true, {}, "quillaby import: missing FILE (see quillaby import --help)"},
      {true,
       {"--force", "a.mmf"},
       "quillaby import: unknown option '--force' (see quillaby import --help)"},
      {true,
       {"--encoding", "ebcdic-klingon", "a.mmf"},
       "quillaby import: unknown encoding 'ebcdic-klingon' (see quillaby import --help)"},
      {true,
       {"a.mmf", "--encoding"},
       "quillaby import: option '--encoding' needs a value (NAME) (see quillaby import --help)"},
      {false,
       {"--format", "xml"},
       "quillaby export: option '--format' wants mealmaster, jsonld or csv, not 'xml' (see "
       "quillaby export --help)"},
      {false,
       {"--format", "csv", "--encoding", "cp437"},
       "quillaby export: csv is always UTF-8 (see quillaby export --help)"},
      {false,
       {"--numbers", "9-3"},
       "quillaby export: --numbers wants FROM-TO or N, recipe numbers 0-9999 (see quillaby "
       "export --help)"},
      {false,
       {"--colour", "red"},
       "quillaby export: unknown option '--colour' (see quillaby export --help)"},
      {false,
       {"stray"},
       "quillaby export: unexpected argument 'stray' (see quillaby export --help)"},
  };
  for (const Case& c : cases) {
    CommandRun run = c.import ? Import(c.args) : Export(c.args);
    // A wrong command line gives 2, where a command that was understood but could not be carried
    // out gives 1, as for the missing table at the end. The file a.mmf does not exist either, so
    // the expected messages also show that the arguments are judged before any file is opened.
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, c.line + "\n");
  }
  CommandRun help = Import({"--help"});
  EXPECT_EQ(help.code, 0);
  // Only the first line of the help is compared, so the text below it can change without touching
  // the test.
  EXPECT_EQ(help.out.substr(0, help.out.find('\n')),
            "Usage: quillaby import [--dry-run] [--encoding NAME] [--duplicates skip|keep]");
  CommandRun no_table = Export({});
  EXPECT_EQ(no_table.code, 1);
  EXPECT_EQ(no_table.err, "quillaby export: RECIPE.DBF: no such table in this directory\n");
}

}  // namespace
}  // namespace quillaby
