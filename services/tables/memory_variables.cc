/*
 * Holds the variables of all running procedures in one vector in creation order, each marked with
 * the depth of its frame or with -1 for a public. Name lookups walk from the back, so the newest
 * entry of a name wins, and that alone makes a private hide an outer variable. New privates are
 * stamped with the current depth, so each PushFrame needs its PopFrame for them to be released at
 * the right time.
 */
#include "services/tables/memory_variables.h"

#include <iterator>

#include "services/base/text.h"

namespace quillaby {

namespace {

constexpr size_t kSignificant = 10;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `name` as written denotes the canonical name `canonical`, without
// building the canonical form: lookups run once per record in a filter.
bool SameName(std::string_view canonical, std::string_view name) {
  // Cutting to ten here makes "MEM_SUB_CATEGORY" match the stored "MEM_SUB_CA", while the nine
  // characters of "MEM_SUB_C" fail on the length.
  size_t n = name.size() < kSignificant ? name.size() : kSignificant;
  if (canonical.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (canonical[i] != UpperAscii(name[i])) return false;
  }
  return true;
}

}  // namespace

std::string CanonicalName(std::string_view name) { return UpperText(name.substr(0, kSignificant)); }

MemoryVariables::MemoryVariables() = default;

void MemoryVariables::PushFrame() { ++depth_; }

void MemoryVariables::PopFrame() {
  if (depth_ == 0) return;  // the outermost frame lives as long as the store
  // Must run before depth_ drops, since it compares against the frame being left. Publics carry -1
  // and never match.
  std::erase_if(variables_, [this](const Variable& v) { return v.frame == depth_; });
  --depth_;
}

int MemoryVariables::depth() const { return depth_; }

// The result points into variables_, so a call that adds or removes variables can leave it
// dangling.
const Value* MemoryVariables::Find(std::string_view name) const {
  for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
    if (SameName(it->name, name)) return &it->value;
  }
  return nullptr;
}

void MemoryVariables::Assign(std::string_view name, const Value& value) {
  for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
    if (SameName(it->name, name)) {
      // The entry keeps its frame, so a value set by a called procedure outlives that procedure.
      it->value = value;
      return;
    }
  }
  variables_.push_back({CanonicalName(name), value, depth_});
}

void MemoryVariables::DeclarePrivate(std::string_view name, const Value& value) {
  // A second declaration in the same procedure reuses the variable.
  for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
    // Without the frame test, a parameter would overwrite the caller's variable of that name
    // instead of hiding it.
    if (it->frame == depth_ && SameName(it->name, name)) {
      it->value = value;
      return;
    }
  }
  variables_.push_back({CanonicalName(name), value, depth_});
}

void MemoryVariables::DeclarePublic(std::string_view name) {
  if (Exists(name)) return;
  variables_.push_back({CanonicalName(name), Value::Logical(false), -1});
}

void MemoryVariables::Release(std::string_view name) {
  for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
    if (SameName(it->name, name)) {
      // A reverse iterator's base() is one past its element, hence the step. Only the newest entry
      // goes, which uncovers an older one of the same name.
      variables_.erase(std::next(it).base());
      return;
    }
  }
}

// depth_ stays as it is, so the PopFrame calls still to come match their frames.
void MemoryVariables::ReleaseAll() { variables_.clear(); }

std::vector<std::pair<std::string, Value>> MemoryVariables::Visible() const {
  std::vector<std::pair<std::string, Value>> out;
  for (size_t i = 0; i < variables_.size(); ++i) {
    bool hidden = false;
    // An entry is hidden when a later one has the same name. Comparing directly is enough, as
    // stored names are canonical.
    for (size_t j = i + 1; j < variables_.size() && !hidden; ++j) {
      hidden = variables_[j].name == variables_[i].name;
    }
    if (!hidden) out.emplace_back(variables_[i].name, variables_[i].value);
  }
  return out;
}

void MemoryVariables::Restore(const std::vector<std::pair<std::string, Value>>& stored) {
  ReleaseAll();
  // If `stored` repeats a name, the last value wins, because DeclarePrivate reuses the variable
  // within a frame.
  for (const auto& [name, value] : stored) DeclarePrivate(name, value);
}

}  // namespace quillaby
