// A CONFIG.MEM as the configuration task leaves it (the TOSHIBA codes, the
// colour, the data path, the colour flag and an empty version line), written
// through SAVE TO in the scenario's directory, for tests that start past the
// first run. Header-only: it uses the app's printer code sets, which the
// console tests that share the scenario harness do not link.
#ifndef QUILLABY_TESTS_LIB_CONFIG_STORE_H_
#define QUILLABY_TESTS_LIB_CONFIG_STORE_H_

#include <string>

#include "app/config/printer_codes.h"
#include "gtest/gtest.h"
#include "tests/lib/scenario.h"

namespace quillaby {

inline void WriteConfigStore(Scenario& s, const std::string& colour = "W/N",
                             const std::string& path = "") {
  s.Run([&](Runtime& rt) {
    Toshiba(rt);
    for (const char* name : {"MPATH", "MCOLOR1", "COLOR", "MVER"}) rt.vars().DeclarePublic(name);
    rt.Assign("MPATH", path);
    rt.Assign("MCOLOR1", colour);
    rt.Assign("COLOR", Value::Logical(true));
    rt.Assign("MVER", "");
    ASSERT_TRUE(rt.SaveTo("CONFIG"));
    rt.vars().ReleaseAll();
  });
}

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_CONFIG_STORE_H_
