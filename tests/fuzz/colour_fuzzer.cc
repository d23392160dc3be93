// Fuzzes the SET COLOR TO notation: any text must give attributes without a
// crash; applying the same text twice changes nothing more; a readable item
// gives the same attribute inside a list as alone; and the console draws
// with whatever comes out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/clock_fake.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"
#include "services/console/colour.h"
#include "services/console/console.h"

namespace {

using namespace quillaby;

class NoTargets : public GetTargets {
 public:
  std::optional<Value> Load(std::string_view) override { return Value::Character("ab"); }
  Status Store(std::string_view, const Value&) override { return Status(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view setting(reinterpret_cast<const char*>(data), size);
  const Colours start{0x1E, 0x4F, 0x01, 0x02};
  const Colours once = ApplyColourSpec(setting, start);
  if (!(ApplyColourSpec(setting, once) == once)) std::abort();

  const std::string_view first = setting.substr(0, setting.find(','));
  if (std::optional<uint8_t> attr = ParseColourItem(first)) {
    if (once.standard != *attr) std::abort();
  }

  FakeClock clock;
  FakeTerminal terminal(clock);
  FakePrinterPort printer;
  NoTargets targets;
  Console console(terminal, clock, printer, targets);
  console.SetColor(setting);
  console.Say(0, 0, "x");
  console.Get(1, 0, "V");
  console.Present();
  if (terminal.Attr(0, 0) != console.colours().standard) std::abort();
  if (terminal.Attr(1, 0) != console.colours().enhanced) std::abort();
  return 0;
}
