// Fuzzes the MEM reader: any byte string must decode or be refused as
// invalid data, never read out of bounds. What decodes must survive being
// written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/tables/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillaby;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  StoredVariables vars;
  Status s = DecodeMem(bytes, "FUZZ.MEM", &vars);
  if (!s.ok()) {
    if (s.dos_code() != 13) std::abort();
    return 0;
  }
  const std::string encoded = EncodeMem(vars);
  StoredVariables again;
  if (!DecodeMem(encoded, "FUZZ.MEM", &again).ok() || EncodeMem(again) != encoded) std::abort();
  return 0;
}
