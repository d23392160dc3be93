/*
 * Drives the cursor and the cells through positions at and beyond the edges of the model, checking
 * the linear position and the row text afterwards. Each test builds its own Screen, which starts
 * blank with the cursor at 0, so the expected values follow from its own calls alone.
 */
#include "services/console/screen.h"

#include <gtest/gtest.h>

namespace quillaby {
namespace {

TEST(ScreenTest, PositionsOutsideTheModel) {
  struct Case {
    int row, col;
    int position;
  };
  // The last case overflows int if the row is multiplied before it is widened.
  const Case cases[] = {
      {0, 0, 0},      {-3, 5, 5},    {2, -1, 160},   {0, 85, 85},  // column past 79: next row
      {24, 79, 1999}, {25, 0, 2000}, {99, 99, 2000}, {1 << 30, 1 << 30, 2000},
  };
  Screen screen;
  for (const Case& c : cases) {
    screen.MoveTo(c.row, c.col);
    EXPECT_EQ(screen.position(), c.position) << c.row << "," << c.col;
  }
}

TEST(ScreenTest, PastTheEndNothingIsWrittenAndTheCursorReadsTheLastCell) {
  Screen screen;
  screen.MoveTo(30, 0);
  screen.Write("lost", 0x07);
  for (int r = 0; r < kScreenRows; ++r) EXPECT_EQ(screen.RowText(r), std::string(80, ' '));
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 79);
  screen.NewLine();  // back onto row 24
  EXPECT_EQ(screen.position(), 24 * 80);
}

TEST(ScreenTest, CarriageReturnAndLineFeed) {
  Screen screen;
  screen.MoveTo(3, 10);
  screen.LineFeed();
  EXPECT_EQ(screen.position(), 4 * 80 + 10);
  screen.CarriageReturn();
  EXPECT_EQ(screen.position(), 4 * 80);
  screen.MoveTo(24, 10);
  screen.LineFeed();
  EXPECT_EQ(screen.position(), 24 * 80 + 10);
}

TEST(ScreenTest, PutOutsideIsIgnoredAndRestoreWithoutSaveChangesNothing) {
  Screen screen;
  screen.Put(-1, 0, 'x', 0x07);
  screen.Put(0, 80, 'x', 0x07);
  screen.Put(25, 0, 'x', 0x07);
  // The last cell is the one Put here that is inside the model: 24 * 80 + 79 = 1999.
  screen.Put(24, 79, 'z', 0x70);
  screen.MoveTo(1, 1);
  screen.Restore();
  EXPECT_EQ(screen.RowText(0), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(24), std::string(79, ' ') + "z");
  EXPECT_EQ(screen.cells()[1999].attr, 0x70);
  // 1 * 80 + 1: neither Put nor the Restore without a Save moved the cursor.
  EXPECT_EQ(screen.position(), 81);
  EXPECT_EQ(screen.RowText(25), "");
}

}  // namespace
}  // namespace quillaby
