/*
 * Runs each path through the three functions that take one apart, then checks JoinPath on its own.
 */
#include "services/base/path_text.h"

#include <gtest/gtest.h>

namespace quillaby {
namespace {

TEST(PathTextTest, JoinNormaliseAndTakeApart) {
  struct Case {
    const char* path;
    const char* normal;
    const char* directory;
    const char* base;
  };
  // The directory column shows that DirectoryOfPath cuts the raw text at its last slash: "box/"
  // gives "box", the same as its base name, and "./a//b/" keeps its doubled slash.
  const Case cases[] = {
      {"RECIPE.DBF", "RECIPE.DBF", ".", "RECIPE.DBF"},
      {"./a//b/", "a/b", "./a//b", "b"},
      {"/home/u/../v/./box", "/home/v/box", "/home/u/../v/.", "box"},
      {"../up/x", "../up/x", "../up", "x"},
      {"a/../../b", "../b", "a/../..", "b"},
      {"/../etc", "/etc", "/..", "etc"},
      {"/", "/", "/", "/"},
      {"", ".", ".", ""},
      {"box/", "box", "box", "box"},
  };
  for (const Case& c : cases) {
    // Names the path in a failure, as the checks below print only the results.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NormalPath(c.path), c.normal);
    EXPECT_EQ(DirectoryOfPath(c.path), c.directory);
    EXPECT_EQ(BaseName(c.path), c.base);
  }
  EXPECT_EQ(JoinPath("/home/u", "box"), "/home/u/box");
  EXPECT_EQ(JoinPath("/home/u/", "box"), "/home/u/box");
  EXPECT_EQ(JoinPath("/home/u", "/abs"), "/abs");
  EXPECT_EQ(JoinPath("", "box"), "box");
}

}  // namespace
}  // namespace quillaby
