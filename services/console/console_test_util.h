// Helpers for the console tests: input-field targets held in a map, whose
// Store can be made to fail, and a screen row padded to the screen's width.
#ifndef QUILLABY_SERVICES_CONSOLE_CONSOLE_TEST_UTIL_H_
#define QUILLABY_SERVICES_CONSOLE_CONSOLE_TEST_UTIL_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/console/console.h"
#include "tests/lib/screen_row.h"

namespace quillaby {

class FakeTargets : public GetTargets {
 public:
  std::optional<Value> Load(std::string_view name) override {
    auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  Status Store(std::string_view name, const Value& value) override {
    stored.push_back(std::string(name));
    if (!store_error.ok()) return store_error;
    values[std::string(name)] = value;
    return Status();
  }
  std::map<std::string, Value> values;
  std::vector<std::string> stored;  // the names Store was called with, in order
  Status store_error;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_CONSOLE_TEST_UTIL_H_
