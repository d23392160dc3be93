#include "services/printer/paper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace quillaby {
namespace {

TEST(Paper, NamesAndGeometry) {
  const std::optional<Paper> fanfold = PaperNamed("FanFold");
  ASSERT_TRUE(fanfold);
  EXPECT_EQ(fanfold->name, "fanfold");
  EXPECT_DOUBLE_EQ(fanfold->width, 684);
  EXPECT_DOUBLE_EQ(fanfold->left, 54);  // inside the 0.5 in tractor strip
  EXPECT_DOUBLE_EQ(fanfold->form_length, 792);
  const std::optional<Paper> card = PaperNamed("card");
  ASSERT_TRUE(card);
  EXPECT_DOUBLE_EQ(card->form_length, 27 * 9);  // one card block with its gap at 8 LPI
  EXPECT_FALSE(PaperNamed("legal"));
}

TEST(Paper, DefaultFromTheEnvironmentThenTheSystem) {
  setenv("PAPERSIZE", "a4", 1);  // libpaper's override of /etc/papersize
  setenv("QUILLABY_PAPER", "card", 1);
  EXPECT_EQ(DefaultPaper().name, "card");
  setenv("QUILLABY_PAPER", "tabloid", 1);  // not one of ours: the system's
  EXPECT_EQ(DefaultPaper().name, "a4");
  unsetenv("QUILLABY_PAPER");
  EXPECT_EQ(DefaultPaper().name, "a4");
  setenv("PAPERSIZE", "letter", 1);
  EXPECT_EQ(DefaultPaper().name, "letter");
  setenv("PAPERSIZE", "legal", 1);  // a system paper we do not print on
  EXPECT_EQ(DefaultPaper().name, "letter");
  unsetenv("PAPERSIZE");
}

}  // namespace
}  // namespace quillaby
