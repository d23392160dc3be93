#include "services/tables/index_builder.h"

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace quillaby {

namespace {

bool SameRequest(const IndexRequest& a, const IndexRequest& b) {
  return a.field == b.field && a.path == b.path && a.name == b.name &&
         a.key_expression == b.key_expression;
}

}  // namespace

void AppendIndexKey(const DbfTable& table, int field, std::string_view record, std::string* keys) {
  const FieldInfo& f = table.fields()[static_cast<size_t>(field)];
  std::string_view text =
      record.substr(static_cast<size_t>(table.offsets()[field]), static_cast<size_t>(f.width));
  if (f.type == 'N') {
    *keys += NumericKey(DecodeNumber(text));
  } else {
    keys->append(text.data(), text.size());
  }
}

Status IndexBuilder::Prepare(DbfTable& table, const std::vector<IndexRequest>& requests) {
  Clear();
  std::vector<std::string> keys(requests.size());
  for (const IndexRequest& request : requests) {
    if (request.field < 0 || static_cast<size_t>(request.field) >= table.fields().size()) {
      return Status::Database("no field");
    }
  }
  const uint32_t count = table.record_count();
  for (size_t i = 0; i < requests.size(); ++i) {
    const FieldInfo& f = table.fields()[static_cast<size_t>(requests[i].field)];
    keys[i].reserve(size_t{count} * static_cast<size_t>(f.type == 'N' ? 8 : f.width));
  }
  for (uint32_t r = 1; r <= count; ++r) {
    const char* record = nullptr;
    Status s = table.Read(r, &record);
    if (!s.ok()) return s;
    std::string_view bytes(record, table.record_length());
    for (size_t i = 0; i < requests.size(); ++i) {
      AppendIndexKey(table, requests[i].field, bytes, &keys[i]);
    }
  }

  std::vector<Prepared> prepared(requests.size());
  std::vector<Status> results(requests.size());
  // What a sort threw (out of memory), to be thrown again here, where the
  // program's own handler sees it as it would without threads.
  std::vector<std::exception_ptr> thrown(requests.size());
  auto sort = [&](size_t i) {
    try {
      const IndexRequest& request = requests[i];
      const FieldInfo& f = table.fields()[static_cast<size_t>(request.field)];
      prepared[i].request = request;
      results[i] = IndexFile::Prepare(request.path, request.name, request.key_expression,
                                      f.type == 'N' ? 'N' : 'C', f.type == 'N' ? 8 : f.width,
                                      std::move(keys[i]), &prepared[i].index);
    } catch (...) {
      thrown[i] = std::current_exception();
    }
  };
  // Every key set but the first sorts on a thread of its own; one that
  // cannot be started sorts here, after the first.
  std::vector<std::thread> threads;
  std::vector<bool> started(requests.size(), false);
  for (size_t i = 1; i < requests.size(); ++i) {
    try {
      threads.emplace_back(sort, i);
      started[i] = true;
    } catch (const std::system_error&) {
    }
  }
  if (!requests.empty()) sort(0);
  for (std::thread& t : threads) t.join();
  for (size_t i = 1; i < requests.size(); ++i) {
    if (!started[i]) sort(i);
  }
  for (const std::exception_ptr& e : thrown) {
    if (e) std::rethrow_exception(e);
  }
  for (const Status& s : results) {
    if (!s.ok()) return s;
  }
  prepared_ = std::move(prepared);
  return Status();
}

std::unique_ptr<IndexFile> IndexBuilder::Take(const IndexRequest& request) {
  for (Prepared& p : prepared_) {
    if (p.index && SameRequest(p.request, request)) return std::move(p.index);
  }
  return nullptr;
}

}  // namespace quillaby
