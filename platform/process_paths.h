// Where this process stands: the directory it was started in (its working
// directory until it moves) and the file of the running program.
#ifndef QUILLABY_PLATFORM_PROCESS_PATHS_H_
#define QUILLABY_PLATFORM_PROCESS_PATHS_H_

#include <string>

namespace quillaby {

// The working directory as an absolute path; empty when it cannot be told
// (it was removed, or is too long).
std::string CurrentDirectory();

// The absolute path of the running program (through /proc/self/exe); empty
// when it cannot be told.
std::string ExecutablePath();

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_PROCESS_PATHS_H_
