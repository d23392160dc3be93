// Status: the result of a service operation. Services never throw; a failed
// operation returns a Status naming the error class and its detail, and the
// runtime hands it to the one error reporter (row 0 and "QUIT? (Q/A/I) ").
#ifndef QUILLABY_SERVICES_BASE_STATUS_H_
#define QUILLABY_SERVICES_BASE_STATUS_H_

#include <string>
#include <string_view>

namespace quillaby {

enum class ErrorClass { kNone, kDos, kDatabase, kIndex, kTypeConflict, kUndefined, kMacro };

// DOS error codes the Linux errors map to.
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyOpenFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidData = 13;  // a damaged MEM or FRM file
inline constexpr int kDosWriteProtected = 19;
inline constexpr int kDosPrinterOutOfPaper = 28;
inline constexpr int kDosWriteFault = 29;
inline constexpr int kDosReadFault = 30;
inline constexpr int kDosSharingViolation = 32;

class [[nodiscard]] Status {
 public:
  Status() = default;  // success

  static Status Dos(int dos_code, std::string_view file);
  static Status Database(std::string_view detail);      // e.g. "no dbf"
  static Status Index(std::string_view detail);         // e.g. "ntx header"
  static Status TypeConflict(std::string_view detail);  // e.g. "filter type"
  static Status Undefined(std::string_view detail);     // the unknown name
  static Status Macro(std::string_view detail);         // the text that does not compile

  bool ok() const { return class_ == ErrorClass::kNone; }
  ErrorClass error_class() const { return class_; }
  int dos_code() const { return dos_code_; }
  const std::string& detail() const { return detail_; }

  // The class text followed by the detail, as the error line shows it:
  // "  DOS error 2 RECIPE.DBF", "  Database error no dbf", "  Index error ntx header",
  // "  Type conflict in filter type", "  Undefined NAME", "  Macro error TEXT".
  std::string Message() const;

  // The message without the blanks that lead it on the error line, for a
  // message on the command line: "DOS error 2 RECIPE.DBF".
  std::string ToString() const;

  // The message for the command line, in words and without a DOS error
  // number: "RECIPE.DBF: permission denied"; the other classes as ToString.
  std::string InWords() const;

 private:
  static Status Make(ErrorClass cls, std::string_view detail);

  ErrorClass class_ = ErrorClass::kNone;
  int dos_code_ = 0;
  std::string detail_;
};

// The DOS code for a Linux errno (2, 3, 4, 5, 19, 29, 30, 32; unknown write errors are 29).
int DosCodeFromErrno(int err);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_STATUS_H_
