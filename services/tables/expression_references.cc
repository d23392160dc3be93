// Listing what a compiled expression reads, for callers that decide how to
// evaluate it (a filter over index keys).
#include <algorithm>

#include "services/tables/expression.h"
#include "services/tables/expression_node.h"

namespace quillaby {

namespace {

void Collect(const Expression::Node& node, Expression::References* out) {
  if (node.kind == NodeKind::kName &&
      std::find(out->names.begin(), out->names.end(), node.name) == out->names.end()) {
    out->names.push_back(node.name);
  }
  if (node.kind == NodeKind::kCall &&
      (node.function == Function::kRecno || node.function == Function::kDeleted)) {
    out->position_dependent = true;
  }
  for (const auto& arg : node.args) Collect(*arg, out);
}

}  // namespace

Expression::References Expression::Referenced() const {
  References out;
  if (root_ != nullptr) Collect(*root_, &out);
  return out;
}

}  // namespace quillaby
