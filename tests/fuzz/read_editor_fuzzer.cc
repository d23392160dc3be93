// Fuzzes READ: random key sequences into inputs of every kind, one of them
// wrapping over a row end and one clipped at the last cell. Whatever the
// keys, the read must end without a crash, write only into the inputs' own
// cells, and store only printable bytes and values of the inputs' own widths.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/clock_fake.h"
#include "platform/keys.h"
#include "platform/printer_port_fake.h"
#include "platform/terminal_fake.h"
#include "services/console/console.h"

namespace {

using namespace quillaby;

class FuzzTargets : public GetTargets {
 public:
  std::optional<Value> Load(std::string_view name) override {
    auto it = values.find(std::string(name));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  Status Store(std::string_view name, const Value& value) override {
    // Every third store fails, as a full field or a locked table would.
    if (++stores % 3 == 0) return Status::Database("field width");
    values[std::string(name)] = value;
    return Status();
  }
  std::map<std::string, Value> values;
  int stores = 0;
};

struct Input {
  const char* name;
  int row;
  int col;
  const char* picture;
  Value value;
};

const int kSpecialKeys[] = {
    key::kHome,
    key::kPgDn,
    key::kRight,
    key::kUp,
    key::kEnd,
    key::kDel,
    key::kBackspace,
    key::kTab,
    key::kEnter,
    key::kPgUp,
    key::kLeft,
    key::kIns,
    key::kCtrlW,
    key::kDown,
    key::kEsc,
    key::kF1,
    key::kAltC,
    key::kControlGlyphBase + 0x0C,
    key::kControlGlyphBase,
    127,
    0,
    400,
};

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeClock clock;
  FakeTerminal terminal(clock);
  FakePrinterPort printer;
  FuzzTargets targets;
  Console console(terminal, clock, printer, targets);

  std::vector<Input> inputs = {
      {"WRAPS", 0, 75, "", Value::Character("abcdefghij")},
      {"NEXT_NO", 3, 36, "9999", Value::Number(42)},
      {"MEM_NUMBER", 4, 23, "", Value::Number(0)},
      {"PRICE", 5, 23, "99.99", Value::Number(2.5, 6, 2)},
      {"OK", 6, 0, "", Value::Logical(false)},
      {"WHEN", 7, 0, "", Value::Date(2447327)},
      {"CHOICE", 8, 52, "@!", Value::Character(" ")},
      {"EMPTY", 9, 0, "", Value::Character("")},
      {"CLIPPED", 24, 75, "", Value::Character("0123456789")},
  };
  for (const Input& input : inputs) targets.values[input.name] = input.value;
  targets.values["PAGE"] = Value::Character("  ");

  ConsoleHooks hooks;
  hooks.help = [&](int, const std::string&) {
    console.SaveScreen();
    console.Clear();
    console.Say(10, 10, "help");
    try {
      // A page with an input of its own: the interrupted read must not see it.
      console.Get(11, 10, "PAGE");
      console.Read();
      console.Wait();
    } catch (const ScriptExhausted&) {
      console.RestoreScreen();  // as the page would have, had its key come
      throw;
    }
    console.RestoreScreen();
  };
  hooks.report = [](const Status&, int) {};
  console.set_hooks(hooks);

  // The first byte picks the settings; each later byte is a key: below 32 a
  // special key, else that printable byte (127 included, which must be refused).
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  console.SetDelimiters(settings & 1);
  console.SetDelimiterChars("[]");
  console.SetConfirm(settings & 2);
  console.SetBell(settings & 4);
  console.SetIntensity(settings & 8);
  for (size_t i = 1; i < size; ++i) {
    uint8_t byte = data[i];
    if (byte < 32) {
      terminal.Press(kSpecialKeys[byte % (sizeof kSpecialKeys / sizeof kSpecialKeys[0])]);
    } else {
      terminal.Press(byte);
    }
  }

  // Cells an input may use: its value and its two delimiters.
  std::vector<bool> owned(kScreenCells, false);
  for (const Input& input : inputs) {
    int width = 0;
    switch (input.value.type) {
      case ValueType::kCharacter:
        width = static_cast<int>(input.value.text.size());
        break;
      case ValueType::kNumeric:
        width = input.picture[0] ? static_cast<int>(std::string(input.picture).size())
                                 : input.value.width;
        break;
      case ValueType::kLogical:
        width = 1;
        break;
      case ValueType::kDate:
        width = 8;
        break;
    }
    const int start = input.row * kScreenColumns + input.col;
    for (int p = start; p < start + width + 2 && p < kScreenCells; ++p) owned[p] = true;
  }
  for (int r = 0; r < kScreenRows; ++r) console.Say(r, 0, std::string(kScreenColumns, '.'));
  const CellGrid before = console.cells();

  try {
    while (!terminal.script_empty()) {
      for (const Input& input : inputs)
        console.Get(input.row, input.col, input.name, input.picture);
      console.Read();
    }
  } catch (const ScriptExhausted&) {
    // The keys ran out inside a wait: the read simply stops there.
  }

  const CellGrid& after = console.cells();
  for (int p = 0; p < kScreenCells; ++p) {
    if (!owned[p] && !(after[p] == before[p])) Fail();
  }
  for (const Input& input : inputs) {
    const Value& value = targets.values[input.name];
    if (value.type != input.value.type) Fail();
    if (value.is_character()) {
      if (value.text.size() != input.value.text.size()) Fail();
      for (unsigned char c : value.text) {
        if (!key::IsPrintable(c)) Fail();
      }
    }
    if (value.is_numeric() && !std::isfinite(value.number)) Fail();
  }
  return 0;
}
