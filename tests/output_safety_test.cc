// What the commands that write a file do to what is there: an output that
// names one of the recipe box's own files is refused before anything is
// opened; a full disk or an I/O error at any call, or a SIGKILL at any
// instant, leaves the name absent, holding the old file, or holding the
// complete new one, and no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/commands.h"
#include "platform/file_system_fake.h"
#include "platform/temporary_name.h"
#include "tests/lib/command_run.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/bench_table.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

CommandRun Capture(const char* command, FileSystem& fs, const std::vector<std::string>& args) {
  return RunCaptured(fs, command, args);
}

std::map<std::string, std::string> FilesHere() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadFileBytes(entry.path());
  }
  return files;
}

TEST(OutputSafetyTest, AnOutputThatIsOneOfTheBoxsFilesIsRefused) {
  ScratchDirectory scratch;
  std::filesystem::create_directory("box");
  std::filesystem::current_path("box");
  ASSERT_OK(GenerateRecipes(TestFiles(), "RECIPE.DBF", 5));
  WriteFileBytes("TEMPDIR.DBF", "tempdir");
  WriteFileBytes("RECIPE.FRM", "form");
  WriteFileBytes("CONFIG.MEM", "config");
  WriteFileBytes("REC-NO.NTX", "index");
  // The box's RECIPE.FRM is a link to a form kept elsewhere.
  std::filesystem::create_directory("../forms");
  std::filesystem::rename("RECIPE.FRM", "../forms/card.frm");
  std::filesystem::create_symlink("../forms/card.frm", "RECIPE.FRM");
  std::filesystem::create_symlink("box/RECIPE.DBF", "../link.mmf");
  const std::map<std::string, std::string> before = FilesHere();
  struct Case {
    std::string output;
    std::string own;
  } cases[] = {
      {"RECIPE.DBF", "RECIPE.DBF"},
      {"recipe.dbf", "RECIPE.DBF"},
      {"./REC-NO.NTX", "REC-NO.NTX"},
      {"rec-sort.ntx", "REC-SORT.NTX"},
      {"../box/CONFIG.MEM", "CONFIG.MEM"},
      {"TEMPDIR.DBF", "TEMPDIR.DBF"},
      {"../link.mmf", "RECIPE.DBF"},
      {"../forms/card.frm", "RECIPE.FRM"},
      {scratch.Path("box/RECIPE.DBF"), "RECIPE.DBF"},
  };
  for (const Case& c : cases) {
    CommandRun exported = Capture("export", TestFiles(), {"--output", c.output});
    EXPECT_EQ(exported.code, 1) << c.output;
    EXPECT_EQ(exported.err, "quillaby export: cannot write " + c.output +
                                ": it is the recipe box's " + c.own + "\n");
    CommandRun rendered =
        Capture("render", TestFiles(), {"--printer", "EPSONFX", "RECIPE.FRM", c.output});
    EXPECT_EQ(rendered.code, 1) << c.output;
    EXPECT_EQ(rendered.err, "quillaby render: cannot write " + c.output +
                                ": it is the recipe box's " + c.own + "\n");
  }
  EXPECT_EQ(FilesHere(), before);
  // Other names are written.
  EXPECT_EQ(Capture("export", TestFiles(), {"--output", "RECIPE.DBF.mmf"}).code, 0);
  EXPECT_EQ(Capture("export", TestFiles(), {"--output", "../RECIPE.DBF"}).code, 0);
}

// Export and render to a name that holds an earlier file, with each change
// to the disk failing in turn, once or from then on (a disk that stays
// full): the name holds the earlier file or the whole new one.
TEST(OutputSafetyTest, AFailingOutputLeavesTheEarlierFileWhole) {
  using Kind = FakeFileSystem::Kind;
  ScratchDirectory scratch;
  std::string stream;
  for (int i = 0; i < 300; ++i) stream += "\x1b@Card " + std::to_string(i) + "\r\n\x0c";
  const std::string in = scratch.Path("in.prn");
  WriteFileBytes(in, stream);
  struct Command {
    const char* name;
    std::vector<std::string> args;
  } commands[] = {
      {"export", {"--output", "out.mmf"}},
      {"render", {"--printer", "EPSONFX", "--format", "text", in, "out.mmf"}},
  };
  for (const Command& command : commands) {
    auto set_up = [&](FakeFileSystem& fs) {
      ASSERT_OK(GenerateRecipes(fs, "RECIPE.DBF", 150));
      fs.SetFile(in, stream);
      fs.SetFile("out.mmf", "the earlier file");
    };
    FakeFileSystem clean;
    set_up(clean);
    const int before = clean.Count(Kind::kChange);
    ASSERT_EQ(Capture(command.name, clean, command.args).code, 0) << command.name;
    const std::string whole = clean.Files().at("out.mmf");
    ASSERT_GT(whole.size(), 1000u);
    const int changes = clean.Count(Kind::kChange) - before;
    ASSERT_GE(changes, 4);
    int runs = 0, failed = 0;
    for (bool persistent : {false, true}) {
      for (auto fault : {FakeFileSystem::Fault::kNoSpace, FakeFileSystem::Fault::kIo,
                         FakeFileSystem::Fault::kShortWrite}) {
        for (int n = 1; n <= changes; ++n) {
          FakeFileSystem fs;
          set_up(fs);
          if (persistent) {
            fs.FailFrom(Kind::kChange, n, fault);
          } else {
            fs.FailCall(Kind::kChange, n, fault);
          }
          CommandRun run = Capture(command.name, fs, command.args);
          ++runs;
          const std::string label = std::string(command.name) + ", change " + std::to_string(n) +
                                    (persistent ? " and on" : "");
          const std::string now = fs.Files().at("out.mmf");
          // A failure once the new file is in place (the directory flush) is
          // reported, and the file is whole.
          EXPECT_TRUE(now == whole || (run.code != 0 && now == "the earlier file")) << label;
          if (run.code != 0) {
            ++failed;
            EXPECT_NE(run.err.find("out.mmf: "), std::string::npos) << run.err;
          }
          // Only a disk that stays broken keeps the temporary file it cannot remove.
          for (const auto& [name, bytes] : fs.Files()) {
            EXPECT_TRUE(persistent || !IsTemporaryName(name)) << label << " left " << name;
          }
        }
      }
    }
    EXPECT_GT(failed, 0);
    std::printf(
        "%s: %d failed calls, %d reported, the earlier file or the whole new one each time\n",
        command.name, runs, failed);
  }
}

// The real program, killed at instants spread over an export and a render.
TEST(OutputSafetyTest, AKilledCommandLeavesTheOldFileOrTheWholeNewOne) {
  ScratchDirectory scratch;
  ASSERT_OK(GenerateRecipes(TestFiles(), "RECIPE.DBF", 1500));
  std::string stream;
  for (int i = 0; i < 6000; ++i) stream += "\x1b@Card " + std::to_string(i) + "\r\n\x0c";
  WriteFileBytes("in.prn", stream);
  const std::vector<std::vector<std::string>> commands = {
      {"export", "--output"},
      {"render", "--printer", "EPSONFX", "--format", "text", "in.prn"},
  };
  auto run = [](std::vector<std::string> args, const char* output) {
    args.insert(args.begin(), QUILLABY_BINARY);
    args.push_back(output);
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(QUILLABY_BINARY, argv.data());
      _exit(127);
    }
    return pid;
  };
  std::mt19937 random(16);
  for (const std::vector<std::string>& command : commands) {
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(run(command, "whole.out"), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command[0];
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string whole = ReadFileBytes("whole.out");
    int torn = 0, old = 0, done = 0;
    for (int i = 0; i < 25; ++i) {
      WriteFileBytes("out.txt", "the earlier file");
      const pid_t pid = run(command, "out.txt");
      std::this_thread::sleep_for(
          std::chrono::duration_cast<std::chrono::microseconds>(took * (random() % 1000) / 900));
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      const std::string now = ReadFileBytes("out.txt");
      if (now == whole) {
        ++done;
      } else if (now == "the earlier file") {
        ++old;
      } else {
        ++torn;
      }
    }
    EXPECT_EQ(torn, 0) << command[0];
    EXPECT_GT(old, 0) << command[0];  // some kills came in time
    std::printf("%s: 25 kills, %d before the new file was in place, %d after, %d torn\n",
                command[0].c_str(), old, done, torn);
  }
  // What is left is the program's own, for the start-up clean-up.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "RECIPE.DBF" || name == "in.prn" || name == "whole.out" ||
                name == "out.txt" || IsTemporaryName(name))
        << name;
  }
}

}  // namespace
}  // namespace quillaby
