// The real file system for tests that work on files in a scratch directory.
#ifndef QUILLABY_TESTS_LIB_TEST_FILES_H_
#define QUILLABY_TESTS_LIB_TEST_FILES_H_

#include "platform/file_system_linux.h"

namespace quillaby {

inline FileSystem& TestFiles() {
  static LinuxFileSystem files;
  return files;
}

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_TEST_FILES_H_
