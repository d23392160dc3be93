// IndexBuilder: the keys of several INDEX ON commands over one table, read
// in one pass over its records and sorted at once, each key set on a thread
// of its own. The indexes are held ready, their files not yet written, for
// the INDEX ON commands that follow to take and write (through the same
// replacement file as ever), so that the files, the order of the writes
// and the errors are those of INDEX ON alone.
#ifndef QUILLABY_SERVICES_TABLES_INDEX_BUILDER_H_
#define QUILLABY_SERVICES_TABLES_INDEX_BUILDER_H_

#include <memory>
#include <string>
#include <vector>

#include "services/base/status.h"
#include "services/tables/dbf_table.h"
#include "services/tables/index_file.h"

namespace quillaby {

// One INDEX ON: the key field's number, the file's path and name as INDEX ON
// opens it, and the key expression as its header records it.
struct IndexRequest {
  int field = 0;
  std::string path;
  std::string name;
  std::string key_expression;
};

class IndexBuilder {
 public:
  // Reads every record of `table` (marked ones too) and sorts the keys of
  // each request. A failure leaves nothing prepared; INDEX ON then reads the
  // table itself and reports what it finds.
  // The index files are those of `fs`.
  Status Prepare(FileSystem& fs, DbfTable& table, const std::vector<IndexRequest>& requests);
  // The index prepared for `request`, taken out; nullptr when there is none.
  std::unique_ptr<IndexFile> Take(const IndexRequest& request);
  // Drops what is prepared (the table changed).
  void Clear() { prepared_.clear(); }

 private:
  struct Prepared {
    IndexRequest request;
    std::unique_ptr<IndexFile> index;
  };
  std::vector<Prepared> prepared_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_INDEX_BUILDER_H_
