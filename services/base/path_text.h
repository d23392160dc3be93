// Path texts: joining, normalising and taking apart file names as strings,
// without asking the file system anything (so links are not followed and
// nothing need exist). Paths use "/" alone as the separator.
#ifndef QUILLABY_SERVICES_BASE_PATH_TEXT_H_
#define QUILLABY_SERVICES_BASE_PATH_TEXT_H_

#include <string>

namespace quillaby {

// `name` under `directory`; `name` itself when it is absolute or
// `directory` is empty.
std::string JoinPath(const std::string& directory, const std::string& name);

// The path with "." parts, doubled and trailing slashes taken out and each
// ".." taken with the part before it (a ".." at the start of a relative
// path stays; one above "/" is dropped). "." for an empty result.
std::string NormalPath(const std::string& path);

// The directory part of `path` ("." when it has none, "/" for the root).
std::string DirectoryOfPath(const std::string& path);

// The last part of `path`, trailing slashes left out ("/" for the root).
std::string BaseName(const std::string& path);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_PATH_TEXT_H_
