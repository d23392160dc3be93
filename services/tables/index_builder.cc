#include "services/tables/index_builder.h"

#include <utility>

#include "services/tables/run_together.h"

namespace quillaby {

namespace {

bool SameRequest(const IndexRequest& a, const IndexRequest& b) {
  return a.field == b.field && a.path == b.path && a.name == b.name &&
         a.key_expression == b.key_expression;
}

}  // namespace

namespace {

// DecodeNumber's value, found at once for the usual text (a whole number,
// right-aligned) and by DecodeNumber itself for any other.
double FieldNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const size_t digits = text.size() - i;
  if (digits == 0 || digits > 15) return DecodeNumber(text);
  int64_t whole = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return DecodeNumber(text);
    whole = whole * 10 + (text[i] - '0');
  }
  const double number = static_cast<double>(whole);  // exact below 2^53
  return negative ? -number : number;
}

}  // namespace

std::string NumericKeys(std::string_view texts, size_t width) {
  std::string keys;
  keys.reserve(texts.size() / width * 8);
  for (size_t at = 0; at + width <= texts.size(); at += width) {
    keys += NumericKey(FieldNumber(texts.substr(at, width)));
  }
  return keys;
}

Status IndexBuilder::Prepare(FileSystem& fs, DbfTable& table,
                             const std::vector<IndexRequest>& requests) {
  Clear();
  std::vector<int> fields;
  for (const IndexRequest& request : requests) fields.push_back(request.field);
  std::vector<std::string> keys;
  if (Status s = table.ReadColumns(fields, &keys); !s.ok()) return s;

  std::vector<Prepared> prepared(requests.size());
  std::vector<Status> results(requests.size());
  RunTogether(requests.size(), table.options().workers, [&](size_t i) {
    const IndexRequest& request = requests[i];
    const FieldInfo& f = table.fields()[static_cast<size_t>(request.field)];
    prepared[i].request = request;
    if (f.type == 'N') keys[i] = NumericKeys(keys[i], static_cast<size_t>(f.width));
    const int width = f.type == 'N' ? 8 : f.width;
    results[i] = IndexFile::Prepare(fs, request.path, request.name, request.key_expression,
                                    f.type == 'N' ? 'N' : 'C', width, std::move(keys[i]),
                                    &prepared[i].index);
  });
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
