// SourceLine: the line of the statement that called a service, for the error
// line ("proc:RECFIND line:42 ..."). Services take it as a defaulted last
// argument, `SourceLine where = SourceLine::current()`, so the caller's line
// is filled in without the caller writing it. It stands in for
// std::source_location, which clang 14 (used for the fuzz builds) cannot
// provide with this standard library.
#ifndef QUILLABY_SERVICES_CONSOLE_SOURCE_LINE_H_
#define QUILLABY_SERVICES_CONSOLE_SOURCE_LINE_H_

#include <cstdint>

namespace quillaby {

class SourceLine {
 public:
  static constexpr SourceLine current(uint_least32_t line = __builtin_LINE()) {
    return SourceLine(line);
  }
  constexpr uint_least32_t line() const { return line_; }

 private:
  constexpr explicit SourceLine(uint_least32_t line) : line_(line) {}
  uint_least32_t line_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_SOURCE_LINE_H_
