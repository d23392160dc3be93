/*
 * Loads a store's variables into memory, then picks out the printer name and the control strings
 * by name, stopping at the first one it cannot use.
 */
#include "services/printer/code_set_file.h"

#include "services/tables/file_locator.h"
#include "services/tables/mem_file.h"

namespace quillaby {
namespace {

// The first entry with the name decides: if it is not text the result is nullptr, just as for a
// missing name.
const Value* Find(const StoredVariables& stored, std::string_view name) {
  for (const auto& [stored_name, value] : stored) {
    if (stored_name == name) return value.is_character() ? &value : nullptr;
  }
  return nullptr;
}

}  // namespace

Status ReadCodeSetFile(FileSystem& fs, const std::string& path, CodeSet* codes) {
  StoredVariables stored;
  Status status = ReadMemFile(fs, path, &stored);
  if (!status.ok()) return status;
  // Filled aside and moved out at the end, so a failure leaves *codes as it was.
  CodeSet read;
  const Value* printer = Find(stored, "PRINTER");
  if (printer == nullptr) return Status::Undefined("PRINTER");
  read.printer = printer->text;
  for (size_t i = 0; i < kPrinterCodeNames.size(); ++i) {
    const Value* code = Find(stored, kPrinterCodeNames[i]);
    if (code == nullptr) return Status::Undefined(kPrinterCodeNames[i]);
    read.codes[i] = code->text;
  }
  *codes = std::move(read);
  return Status();
}

Status ReadWorkingCodeSet(FileSystem& fs, CodeSet* codes) {
  constexpr char kStore[] = "CONFIG.MEM";
  return ReadCodeSetFile(fs, FileLocator(fs).Find(kStore).value_or(kStore), codes);
}

}  // namespace quillaby
