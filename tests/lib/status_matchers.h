// EXPECT_OK / ASSERT_OK: a Status that is not ok fails the test and shows
// its message, as the error line would ("  DOS error 29 RECIPE.DBF").
// Further text can follow with <<, as with any gtest assertion.
#ifndef QUILLABY_TESTS_LIB_STATUS_MATCHERS_H_
#define QUILLABY_TESTS_LIB_STATUS_MATCHERS_H_

#include "gtest/gtest.h"
#include "services/base/status.h"

namespace quillaby {

inline ::testing::AssertionResult IsOk(const Status& status) {
  if (status.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status is \"" << status.Message() << "\"";
}

}  // namespace quillaby

#define EXPECT_OK(expression) EXPECT_TRUE(::quillaby::IsOk(expression))
#define ASSERT_OK(expression) ASSERT_TRUE(::quillaby::IsOk(expression))

#endif  // QUILLABY_TESTS_LIB_STATUS_MATCHERS_H_
