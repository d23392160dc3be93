/*
 * Writes files through a FileWriter, either over an existing name or under the first numbered name
 * that is free. Each step runs only if the one before it returned 0, and the first errno becomes a
 * DOS status that names the file without its directory. Numbering starts from 1 on every call, so
 * a gap left by a deleted file is filled again.
 */
#include "services/printer/output_file.h"

#include <cerrno>
#include <memory>

namespace quillaby {
namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Status Failure(int err, const std::string& path) {
  return Status::Dos(DosCodeFromErrno(err), BaseName(path));
}

}  // namespace

std::string NumberedFileName(const std::string& path, int number) {
  if (number == 1) return path;
  const size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // Only a dot inside the last part of the path, and not at its start, begins an extension.
  // Otherwise the number goes at the end: out.d/cards gives out.d/cards-2, and .cards gives
  // .cards-2.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    dot = path.size();
  }
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

Status WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
  std::unique_ptr<FileWriter> writer;
  int err = FileWriter::ForReplacing(fs, path, &writer);
  if (err == 0) err = writer->Append(bytes);
  if (err == 0) err = writer->Replace();
  return err == 0 ? Status() : Failure(err, path);
}

int PublishNumbered(FileWriter& writer, const std::string& path, std::string* written) {
  // A link fails on a name that exists, so no printout replaces another,
  // even one another program writes at the same moment.
  for (int number = 1;; ++number) {
    const std::string name = NumberedFileName(path, number);
    const int err = writer.Publish(name);
    if (err == 0) *written = name;
    if (err != EEXIST) return err;
  }
}

Status WriteNumberedFile(FileSystem& fs, const std::string& path, std::string_view bytes,
                         std::string* written) {
  std::unique_ptr<FileWriter> writer;
  int err = FileWriter::ForNewName(fs, path, &writer);
  if (err == 0) err = writer->Append(bytes);
  if (err == 0) err = PublishNumbered(*writer, path, written);
  return err == 0 ? Status() : Failure(err, path);
}

}  // namespace quillaby
