// One of the program's commands run in this process, with what it wrote to
// standard output and standard error captured.
#ifndef QUILLABY_TESTS_LIB_COMMAND_RUN_H_
#define QUILLABY_TESTS_LIB_COMMAND_RUN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "platform/file_system.h"

namespace quillaby {

struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

inline CommandRun RunCaptured(FileSystem& fs, const std::string& word,
                              const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = RunCommand(fs, word, args);
  return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_COMMAND_RUN_H_
