// TableOptions: how much of the machine one table command may use at once.
// The program sets them from the processors it may run on; the tests set
// them to run the threaded paths on small tables.
#ifndef QUILLABY_SERVICES_TABLES_TABLE_OPTIONS_H_
#define QUILLABY_SERVICES_TABLES_TABLE_OPTIONS_H_

#include <cstddef>

namespace quillaby {

struct TableOptions {
  // Threads one command may run at once: parts of a large table read
  // together, the key sets of several indexes sorted together. With more
  // than one, the file system is called from several threads.
  unsigned workers = 1;
  // A table is read in parts together only when each part has at least
  // this many bytes; below that, threads cost more than they save.
  size_t part_bytes = 16 * 1024 * 1024;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_TABLE_OPTIONS_H_
