/*
 * Runs one command line in steps: Parse splits it into a word and an optional redirection, Run
 * builds the whole output as a string, and WriteAll sends that string to the file. The file is
 * opened only once the command is known and its output is ready, so a rejected line leaves no file
 * behind.
 */
#include "platform/dos_commands.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace quillaby {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  // CR and LF are dropped only at the end, so "CD >X\r\n" names the file X.
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct Parsed {
  std::string word;  // upper case
  std::string file;  // empty: not redirected
  bool append = false;
};

// Splits "WORD [>[>] FILE]"; nothing when anything else follows the word.
std::optional<Parsed> Parse(std::string_view line) {
  line = TrimBlanks(line);
  Parsed parsed;
  size_t i = 0;
  while (i < line.size() && !IsBlank(line[i]) && line[i] != '>') parsed.word += Upper(line[i++]);
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size()) return parsed;
  if (line[i] != '>') return std::nullopt;
  ++i;
  if (i < line.size() && line[i] == '>') {
    parsed.append = true;
    ++i;
  }
  std::string_view rest = TrimBlanks(line.substr(i));
  if (rest.empty()) return std::nullopt;
  // A second name, another arrow or a pipe makes the whole line invalid; "OUT.TXT extra" fails on
  // its inner blank.
  for (char c : rest) {
    if (IsBlank(c) || c == '>' || c == '<' || c == '|') return std::nullopt;
  }
  parsed.file = rest;
  return parsed;
}

std::string OperatingSystem() {
  struct utsname name;
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

bool WriteAll(int fd, std::string_view bytes) {
  // write may take only part of the bytes or be interrupted by a signal, so the loop goes on with
  // what is left.
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

DosCommands::DosCommands(std::string directory) : directory_(std::move(directory)) {}

std::string DosCommands::Directory() const {
  if (!directory_.empty()) return directory_;
  std::string path(4096, '\0');
  if (getcwd(path.data(), path.size()) == nullptr) return ".";
  // getcwd ends the path with a NUL; the rest of the 4096 bytes must go, or they would become part
  // of the name.
  path.resize(std::strlen(path.c_str()));
  return path;
}

std::string DosCommands::Run(std::string_view command_line) {
  std::optional<Parsed> parsed = Parse(command_line);
  if (!parsed) return std::string(kBadCommand);
  std::string output;
  if (parsed->word == "CD") {
    output = Directory() + "\r\n";
  } else if (parsed->word == "VER") {
    output = "\r\n" + OperatingSystem() + "\r\n";
  } else {
    return std::string(kBadCommand);
  }
  if (parsed->file.empty()) return output;

  std::string path = parsed->file;
  if (path.front() != '/') path = Directory() + "/" + path;
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (parsed->append ? O_APPEND : O_TRUNC);
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return std::string(kFileCreationError);
  bool written = WriteAll(fd, output);
  // Some file systems report a failed write only at close, so its result counts too.
  if (close(fd) != 0) written = false;
  return written ? std::string() : std::string(kWriteFault);
}

}  // namespace quillaby
