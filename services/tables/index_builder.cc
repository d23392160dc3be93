/*
 * Gathers the key columns of all requests with a single ReadColumns call, has RunTogether pass
 * each to IndexFile::Prepare, and stores the results until Take gives them out. Element i of each
 * vector belongs to request i throughout.
 */
#include "services/tables/index_builder.h"

#include <utility>

#include "services/tables/index_key.h"
#include "services/tables/run_together.h"

namespace quillaby {

namespace {

bool SameRequest(const IndexRequest& a, const IndexRequest& b) {
  return a.field == b.field && a.path == b.path && a.name == b.name &&
         a.key_expression == b.key_expression;
}

}  // namespace

Status IndexBuilder::Prepare(FileSystem& fs, DbfTable& table,
                             const std::vector<IndexRequest>& requests) {
  Clear();
  std::vector<int> fields;
  for (const IndexRequest& request : requests) fields.push_back(request.field);
  std::vector<std::string> keys;
  if (Status s = table.ReadColumns(fields, &keys); !s.ok()) return s;

  std::vector<Prepared> prepared(requests.size());
  std::vector<Status> results(requests.size());
  // Each call writes only to its own elements of vectors sized beforehand, so the calls need no
  // lock between them.
  RunTogether(requests.size(), table.options().workers, [&](size_t i) {
    const IndexRequest& request = requests[i];
    const FieldInfo& f = table.fields()[static_cast<size_t>(request.field)];
    prepared[i].request = request;
    results[i] =
        IndexFile::Prepare(fs, request.path, request.name, request.key_expression, IndexKeyType(f),
                           IndexKeyWidth(f), IndexKeys(f, std::move(keys[i])), &prepared[i].index);
  });
  for (const Status& s : results) {
    if (!s.ok()) return s;
  }
  // Reached only when every request succeeded, so a partial set is never kept.
  prepared_ = std::move(prepared);
  return Status();
}

std::unique_ptr<IndexFile> IndexBuilder::Take(const IndexRequest& request) {
  for (Prepared& p : prepared_) {
    // An index already taken leaves a null pointer behind, which this test skips.
    if (p.index && SameRequest(p.request, request)) return std::move(p.index);
  }
  return nullptr;
}

}  // namespace quillaby
