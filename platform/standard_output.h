// Where standard output goes, for commands that write differently to a
// terminal (fitted to its width, matches in bold) than into a pipe or file.
#ifndef QUILLABY_PLATFORM_STANDARD_OUTPUT_H_
#define QUILLABY_PLATFORM_STANDARD_OUTPUT_H_

namespace quillaby {

struct StandardOutput {
  bool terminal = false;
  int columns = 0;  // the terminal's width; 0 when it is not a terminal
};

StandardOutput DescribeStandardOutput();

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_STANDARD_OUTPUT_H_
