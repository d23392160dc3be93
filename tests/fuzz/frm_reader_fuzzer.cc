// Fuzzes the report-form reader and the compilation of the expressions a form
// names: any byte string must decode or be refused, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/tables/expression.h"
#include "services/tables/frm_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillaby;
  FrmForm form;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!DecodeFrm(bytes, "FUZZ.FRM", &form).ok()) return 0;
  Expression compiled;
  for (const FrmColumn& column : form.columns) {
    if (!column.contents.empty()) (void)Expression::Compile(column.contents, &compiled);
  }
  std::string again;
  (void)EncodeFrm(form, &again);
  return 0;
}
