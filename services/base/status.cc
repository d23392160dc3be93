/*
 * Builds error values and turns them into text. The named makers go through Make, which sets the
 * class and copies the detail; Dos then adds its code. Message composes the error line, ToString
 * strips its leading blanks, and InWords replaces the number of a DOS error with a phrase.
 * DosCodeFromErrno supplies codes for Dos from the system's errno.
 */
#include "services/base/status.h"

#include <cerrno>

namespace quillaby {

Status Status::Dos(int dos_code, std::string_view file) {
  Status s = Make(ErrorClass::kDos, file);
  s.dos_code_ = dos_code;
  return s;
}

// The detail is copied, so the caller's text need not outlive the Status.
Status Status::Make(ErrorClass cls, std::string_view detail) {
  Status s;
  s.class_ = cls;
  s.detail_ = std::string(detail);
  return s;
}

Status Status::Database(std::string_view detail) { return Make(ErrorClass::kDatabase, detail); }
Status Status::Index(std::string_view detail) { return Make(ErrorClass::kIndex, detail); }
Status Status::TypeConflict(std::string_view detail) {
  return Make(ErrorClass::kTypeConflict, detail);
}
Status Status::Undefined(std::string_view detail) { return Make(ErrorClass::kUndefined, detail); }
Status Status::Macro(std::string_view detail) { return Make(ErrorClass::kMacro, detail); }

std::string Status::Message() const {
  switch (class_) {
    case ErrorClass::kNone:
      return "";
    case ErrorClass::kDos:
      return "  DOS error " + std::to_string(dos_code_) + " " + detail_;
    case ErrorClass::kDatabase:
      return "  Database error " + detail_;
    case ErrorClass::kIndex:
      return "  Index error " + detail_;
    case ErrorClass::kTypeConflict:
      return "  Type conflict in " + detail_;
    case ErrorClass::kUndefined:
      return "  Undefined " + detail_;
    case ErrorClass::kMacro:
      return "  Macro error " + detail_;
  }
  return "";
}

std::string Status::ToString() const {
  std::string message = Message();
  // Only the leading blanks go; blanks inside the detail stay. For a success the message is empty
  // and the erase does nothing.
  message.erase(0, message.find_first_not_of(' '));
  return message;
}

std::string Status::InWords() const {
  if (class_ != ErrorClass::kDos) return ToString();
  // Kept for a DOS code that has no case below.
  const char* words = "input or output error";
  switch (dos_code_) {
    case kDosFileNotFound:
      words = "no such file";
      break;
    case kDosPathNotFound:
      words = "no such directory";
      break;
    case kDosTooManyOpenFiles:
      words = "too many open files";
      break;
    case kDosAccessDenied:
      words = "permission denied";
      break;
    case kDosInvalidData:
      words = "damaged, or not a file of this program";
      break;
    case kDosWriteProtected:
      words = "read-only file system";
      break;
    case kDosPrinterOutOfPaper:
      words = "the printer is out of paper";
      break;
    case kDosWriteFault:
      words = "write error (is the disk full?)";
      break;
    case kDosReadFault:
      words = "read error";
      break;
    case kDosSharingViolation:
      words = "in use by a running copy of the program";
      break;
  }
  // With no file name the phrase stands alone, without a colon before it.
  return detail_.empty() ? words : detail_ + ": " + words;
}

// Several errnos share a code: EMFILE (the process's limit) and ENFILE (the system's) both give 4,
// and EISDIR counts as access denied. Codes 13 and 28 do not come from here, so a caller must pass
// them to Dos itself.
int DosCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kDosAccessDenied;
    case EROFS:
      return kDosWriteProtected;
    // A non-blocking lock request fails with this errno when another holder has the lock.
    case EWOULDBLOCK:
      return kDosSharingViolation;
    case EIO:
      return kDosReadFault;
    // ENOSPC, a full disk, ends here, which is why the words for this code ask about the disk.
    default:
      return kDosWriteFault;
  }
}

}  // namespace quillaby
