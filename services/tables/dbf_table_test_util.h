// Helpers for the table tests: a scratch directory that is the current
// directory for the test's lifetime, and whole-file reads and writes.
#ifndef QUILLABY_SERVICES_TABLES_DBF_TABLE_TEST_UTIL_H_
#define QUILLABY_SERVICES_TABLES_DBF_TABLE_TEST_UTIL_H_

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quillaby {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/quillaby-tables-XXXXXX";
    path_ = ::mkdtemp(pattern);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path old_;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_DBF_TABLE_TEST_UTIL_H_
