// ScratchDirectory: a fresh directory (under /tmp unless another parent is
// named) for one test, removed with all it holds when the test ends. Entered, it is also the
// working directory meanwhile (the previous one comes back at the end). Beside it, whole-file reads
// and writes for checking and making files byte for byte.
#ifndef QUILLABY_TESTS_LIB_SCRATCH_DIRECTORY_H_
#define QUILLABY_TESTS_LIB_SCRATCH_DIRECTORY_H_

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace quillaby {

class ScratchDirectory {
 public:
  enum class Mode { kEnter, kStayPut };

  explicit ScratchDirectory(Mode mode = Mode::kEnter, const std::string& parent = "/tmp") {
    std::string pattern = parent + "/quillaby-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (mode == Mode::kEnter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::filesystem::path previous_;  // empty unless entered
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

#endif  // QUILLABY_TESTS_LIB_SCRATCH_DIRECTORY_H_
