/*
 * Exercises WorkArea through its public operations on a small real table in a scratch directory:
 * moving, editing, index order and seeking, filters, deletion marks, PACK and ZAP, SDF import,
 * damaged indexes, dates and locks. The fixture creates an empty table and opens it; tests fill it
 * with Add and compare the record order Walk returns. Several tests close the area or its indexes
 * before they look at the files, because index files are written back only on closing and the open
 * table is held under an exclusive lock.
 */
#include "services/tables/work_area.h"

#include "gtest/gtest.h"
#include "platform/clock_fake.h"
#include "services/tables/expression_test_context.h"
#include "services/tables/index_file.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// With the deletion mark in front, a record takes 1 + 4 + 6 + 1 = 12 bytes: NUMBER starts at
// offset 1, CAT at 5 and TEST at 11. Tests that look at raw bytes rely on this layout.
const std::vector<FieldInfo> kFields = {
    {"NUMBER", 'N', 4, 0}, {"CAT", 'C', 6, 0}, {"TEST", 'C', 1, 0}};

// A filter over the area's own CAT field, counting its calls and keeping
// the context it was last evaluated with.
class CatFilter : public RecordFilter {
 public:
  // The area is kept by reference and read during Accepts, so the filter judges whichever record
  // the area has loaded. The prefix "!" is special: it makes Accepts fail instead of comparing,
  // which lets a test see a filter error come out of a move.
  CatFilter(const WorkArea& area, std::string prefix) : area_(area), prefix_(std::move(prefix)) {}
  Status Accepts(const EvalContext& context, bool* pass) override {
    ++calls;
    last_context = &context;
    if (prefix_ == "!") return Status::TypeConflict("filter type");
    *pass = area_.Field("CAT")->text.compare(0, prefix_.size(), prefix_) == 0;
    return Status();
  }
  int calls = 0;
  const EvalContext* last_context = nullptr;

 private:
  const WorkArea& area_;
  std::string prefix_;
};

// Each test gets a fresh fixture, hence an empty RECIPE table already open in `area_`.
class WorkAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_OK(DbfTable::Create(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", kFields, {1986, 9, 29}));
    ASSERT_OK(area_.Use("RECIPE"));
  }
  // The record is appended blank and then filled field by field, so with indexes open its key is
  // first entered as blank and moved by Replace. Adding therefore tests index upkeep as well.
  void Add(double number, std::string_view cat) {
    ASSERT_OK(area_.AppendBlank());
    ASSERT_OK(area_.Replace("NUMBER", Value::Number(number)));
    ASSERT_OK(area_.Replace("CAT", Value::Character(cat)));
  }
  // The record numbers in the current order, from the top.
  std::vector<uint32_t> Walk() {
    // Walking moves the record pointer and leaves it at end of file, so a test must use Goto or
    // Seek before it edits a record again. EXPECT_OK is needed here because the ASSERT macros
    // return without a value, which a function returning a vector cannot do.
    std::vector<uint32_t> seen;
    EXPECT_OK(area_.GoTop());
    while (!area_.eof()) {
      seen.push_back(area_.recno());
      EXPECT_OK(area_.Skip(1));
    }
    return seen;
  }
  // Members are destroyed in reverse order, so the directory outlives the area and the files it
  // holds. `locator_` must likewise come before `area_`, which keeps a reference to it.
  ScratchDirectory dir_;
  FileLocator locator_{TestFiles()};
  TestContext context_;  // what the filters are evaluated with
  WorkArea area_{locator_};
};

using Recs = std::vector<uint32_t>;

TEST_F(WorkAreaTest, WithoutATableEveryOperationIsNoDbf) {
  ASSERT_OK(area_.Close());
  // The braced list is evaluated in full, left to right, before the first check, so these calls
  // run one after another on the same closed area.
  for (Status s :
       {area_.GoTop(), area_.GoBottom(), area_.Goto(1), area_.Skip(1), area_.AppendBlank(),
        area_.Replace("CAT", Value::Character("x")), area_.Delete(), area_.Pack(), area_.Zap(),
        area_.IndexOn("CAT", "X"), area_.SetIndex({"X"}), area_.Seek(Value::Number(1))}) {
    EXPECT_EQ(s.Message(), "  Database error no dbf");
  }
  EXPECT_EQ(area_.Use("NOPE").Message(), "  DOS error 2 NOPE.DBF");
}

TEST_F(WorkAreaTest, EndOfFileAndBeginningRules) {
  EXPECT_TRUE(area_.eof());  // an empty table
  // End of file is the record count + 1, which is 1 in an empty table; eof() is what tells it from
  // a real record 1.
  EXPECT_EQ(area_.recno(), 1u);
  EXPECT_EQ(area_.Field("NUMBER")->number, 0);
  Add(7, "SOUP");
  Add(8, "PIE");
  ASSERT_OK(area_.GoTop());
  ASSERT_OK(area_.Skip(-1));
  EXPECT_TRUE(area_.bof());
  EXPECT_EQ(area_.recno(), 1u);
  // From record 1 of 2, two steps forward pass the last record and end at 2 + 1 = 3.
  ASSERT_OK(area_.Skip(2));
  EXPECT_TRUE(area_.eof());
  EXPECT_EQ(area_.recno(), 3u);
  EXPECT_EQ(area_.Field("CAT")->text, "      ");
  EXPECT_EQ(area_.Field("NUMBER")->width, 4);
  EXPECT_FALSE(area_.Field("NOSUCH").has_value());
  ASSERT_OK(area_.Skip(-1));  // from end of file back to the last record
  EXPECT_EQ(area_.recno(), 2u);
  ASSERT_OK(area_.Goto(5));
  EXPECT_TRUE(area_.eof());
  // Nothing changes at end of file.
  ASSERT_OK(area_.Replace("CAT", Value::Character("X")));
  ASSERT_OK(area_.Delete());
  // Going back to a real record shows that the Replace and Delete above, made at end of file,
  // reached no record.
  ASSERT_OK(area_.Goto(1));
  EXPECT_EQ(area_.Field("CAT")->text, "SOUP  ");
  EXPECT_FALSE(area_.deleted());
}

TEST_F(WorkAreaTest, ReplaceFitsValuesToTheField) {
  Add(1, "SOUP");
  ASSERT_OK(area_.Replace("cat", Value::Character("CASSEROLE")));
  EXPECT_EQ(area_.Field("CAT")->text, "CASSER");
  // NUMBER has no decimals, so 42.6 is rounded to 43. The value 10000 below needs five characters
  // in a field of four and is refused, leaving 43 in place.
  ASSERT_OK(area_.Replace("NUMBER", Value::Number(42.6)));
  EXPECT_EQ(area_.Field("NUMBER")->number, 43);
  EXPECT_EQ(area_.Replace("NUMBER", Value::Number(10000)).Message(),
            "  Database error field width");
  EXPECT_EQ(area_.Field("NUMBER")->number, 43);
  EXPECT_EQ(area_.Replace("NUMBER", Value::Character("1")).Message(), "  Type conflict in replace");
  EXPECT_EQ(area_.Replace("NOSUCH", Value::Number(1)).Message(), "  Undefined NOSUCH");
  ASSERT_OK(area_.Close());
  std::string bytes = ReadFileBytes("RECIPE.DBF");
  // The last 13 bytes are the 12 of the record (blank mark, "  43", "CASSER", blank TEST) and the
  // end-of-file byte 0x1A.
  EXPECT_EQ(bytes.substr(bytes.size() - 13), "   43CASSER \x1A");
}

TEST_F(WorkAreaTest, IndexOrderAndSeek) {
  Add(5, "Soup");
  Add(-3, "SOUP");
  Add(12, "CAKE");
  Add(5, "PIE");
  Add(0, "SOUPS");
  ASSERT_OK(area_.IndexOn("NUMBER", "REC-NO"));
  // The keys in this order are -3, 0, 5, 5, 12. Negative numbers must sort below zero, which a
  // plain comparison of their digits would not give.
  EXPECT_EQ(Walk(), (Recs{2, 5, 1, 4, 3}));  // by value, equal keys by record number
  ASSERT_OK(area_.Seek(Value::Number(5)));
  EXPECT_EQ(area_.recno(), 1u);
  // No key equals 6, so the result is end of file and not the next larger key, 12.
  ASSERT_OK(area_.Seek(Value::Number(6)));
  EXPECT_TRUE(area_.eof());
  EXPECT_EQ(area_.Seek(Value::Character("5")).Message(), "  Type conflict in seek");

  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  // The order is CAKE, PIE, SOUP, SOUPS, Soup: "O" (0x4F) comes before "o" (0x6F), so record 1 is
  // last.
  EXPECT_EQ(Walk(), (Recs{3, 4, 2, 5, 1}));  // by byte code: capitals first
  ASSERT_OK(area_.Seek(Value::Character("SOUP")));
  EXPECT_EQ(area_.recno(), 2u);
  ASSERT_OK(area_.Seek(Value::Character("SOUPS"), true));
  EXPECT_EQ(area_.recno(), 5u);
  // Without `exact`, "SOU" would match SOUP by its beginning; with it the whole key has to agree.
  ASSERT_OK(area_.Seek(Value::Character("SOU"), true));
  EXPECT_TRUE(area_.eof());
  ASSERT_OK(area_.Seek(Value::Character("PIE       ")));  // blank excess
  EXPECT_EQ(area_.recno(), 4u);

  // Both files read back by SET INDEX TO, the first giving the order.
  ASSERT_OK(area_.SetIndex({"REC-NO", "REC-SORT"}));
  EXPECT_EQ(Walk(), (Recs{2, 5, 1, 4, 3}));
  ASSERT_OK(area_.GoBottom());
  EXPECT_EQ(area_.recno(), 3u);
}

TEST_F(WorkAreaTest, ChangesReachBothIndexesAtOnce) {
  Add(1, "SOUP");
  Add(2, "CAKE");
  ASSERT_OK(area_.IndexOn("NUMBER", "REC-NO"));
  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  // INDEX ON leaves only its own index open, so both must be opened again here before one edit can
  // reach the two of them.
  ASSERT_OK(area_.SetIndex({"REC-NO", "REC-SORT"}));
  Add(3, "APPLE");
  ASSERT_OK(area_.Goto(1));
  ASSERT_OK(area_.Replace("NUMBER", Value::Number(9)));
  ASSERT_OK(area_.Replace("CAT", Value::Character("ZEST")));
  ASSERT_OK(area_.Seek(Value::Number(9)));  // before the pointer moves
  EXPECT_EQ(area_.recno(), 1u);
  ASSERT_OK(area_.Seek(Value::Number(1)));
  EXPECT_TRUE(area_.eof());
  // The numbers are now 9, 2 and 3 for records 1, 2 and 3, so record 1 moves from first to last.
  EXPECT_EQ(Walk(), (Recs{2, 3, 1}));
  // The second index was kept up to date too, and written when closed.
  ASSERT_OK(area_.Close());
  ASSERT_OK(area_.Use("RECIPE"));
  ASSERT_OK(area_.SetIndex({"REC-SORT"}));
  // The categories are ZEST, CAKE and APPLE, which puts record 3 first. Record 3 was added, and
  // record 1 changed, while this index was only the second one.
  EXPECT_EQ(Walk(), (Recs{3, 2, 1}));
}

TEST_F(WorkAreaTest, FilterAndTheHiddenMatchRule) {
  Add(1, "SOUP");
  Add(1, "CAKE");
  Add(2, "SOUP");
  ASSERT_OK(area_.IndexOn("NUMBER", "REC-NO"));
  auto filter = std::make_unique<CatFilter>(area_, "SOUP");
  // The area owns the filter after SetFilter; this pointer is good only until the filter is
  // replaced or cleared.
  CatFilter* f = filter.get();
  area_.SetFilter(std::move(filter), context_);
  EXPECT_EQ(Walk(), (Recs{1, 3}));
  EXPECT_GT(f->calls, 0);
  EXPECT_EQ(f->last_context, &context_);
  ASSERT_OK(area_.Goto(1));
  ASSERT_OK(area_.Replace("CAT", Value::Character("PIE")));
  // The first 1 is hidden: the next visible record carries 2, so no match.
  ASSERT_OK(area_.Seek(Value::Number(1)));
  EXPECT_TRUE(area_.eof());
  ASSERT_OK(area_.Replace("CAT", Value::Character("SOUP")));  // at eof: nothing
  // Goto reaches record 2 although the filter hides it, so it can be edited into view. The next
  // Seek lands on record 1, still hidden as PIE, and moves on to record 2, which also carries the
  // key 1.
  ASSERT_OK(area_.Goto(2));
  ASSERT_OK(area_.Replace("CAT", Value::Character("SOUPY")));
  ASSERT_OK(area_.Seek(Value::Number(1)));  // a hidden match moves on to a visible one
  EXPECT_EQ(area_.recno(), 2u);
  area_.SetFilter(std::make_unique<CatFilter>(area_, "!"), context_);
  EXPECT_EQ(area_.GoTop().Message(), "  Type conflict in filter type");
  area_.ClearFilter();
  EXPECT_EQ(Walk(), (Recs{1, 2, 3}));
}

TEST_F(WorkAreaTest, DeletionPackZapAndRecall) {
  for (int i = 1; i <= 5; ++i) Add(i, "C" + std::to_string(i));
  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  ASSERT_OK(area_.IndexOn("NUMBER", "REC-NO"));
  ASSERT_OK(area_.SetIndex({"REC-NO", "REC-SORT"}));
  for (int r : {2, 4}) {
    ASSERT_OK(area_.Goto(r));
    ASSERT_OK(area_.Delete());
    EXPECT_TRUE(area_.deleted());
  }
  area_.SetDeletedHidden(true);
  EXPECT_EQ(Walk(), (Recs{1, 3, 5}));
  area_.SetDeletedHidden(false);
  EXPECT_EQ(Walk(), (Recs{1, 2, 3, 4, 5}));  // marked records stay visible
  ASSERT_OK(area_.Pack());
  EXPECT_EQ(area_.reccount(), 3u);
  std::vector<double> numbers;
  // Walk finishes before the loop body first runs, so the Goto calls inside do not disturb the
  // order being read.
  for (uint32_t r : Walk()) {
    ASSERT_OK(area_.Goto(r));
    numbers.push_back(area_.Field("NUMBER")->number);
  }
  EXPECT_EQ(numbers, (std::vector<double>{1, 3, 5}));
  ASSERT_OK(area_.Seek(Value::Number(5)));
  // Old records 1, 3 and 5 are now 1, 2 and 3. Finding key 5 at record 3 shows that the index
  // entries were renumbered with the table.
  EXPECT_EQ(area_.recno(), 3u);

  ASSERT_OK(area_.Goto(1));
  ASSERT_OK(area_.Delete());
  ASSERT_OK(area_.Goto(3));
  ASSERT_OK(area_.Delete());
  // Record 1 holds C1 and record 3 holds C5, so only the first mark is visible to RecallAll.
  area_.SetFilter(std::make_unique<CatFilter>(area_, "C1"), context_);
  ASSERT_OK(area_.RecallAll());  // only the visible records
  area_.ClearFilter();
  ASSERT_OK(area_.Goto(1));
  EXPECT_FALSE(area_.deleted());
  ASSERT_OK(area_.Goto(3));
  EXPECT_TRUE(area_.deleted());

  ASSERT_OK(area_.Zap());
  EXPECT_EQ(area_.reccount(), 0u);
  EXPECT_TRUE(area_.eof());
  Add(8, "NEW");
  EXPECT_EQ(Walk(), (Recs{1}));
  ASSERT_OK(area_.Close());
  ASSERT_OK(area_.Use("RECIPE"));
  // An index that does not cover the table's records is refused, so opening both shows that ZAP
  // emptied them and that the added record was entered in each.
  EXPECT_OK(area_.SetIndex({"REC-NO", "REC-SORT"}));
}

// PACK renumbers the entries of an index that agrees with the records and
// builds any other anew; either way its file is the one INDEX ON writes for
// the packed table. A key changed while its index was closed leaves that
// index behind the records; changed again with the index open, the index
// holds the record twice.
TEST_F(WorkAreaTest, PackWritesTheIndexFilesIndexOnWrites) {
  enum class Edit { kNone, kClosed, kClosedThenOpen };
  struct Case {
    const char* name;
    Edit edit;
  } cases[] = {{"in step", Edit::kNone},
               {"edited closed", Edit::kClosed},
               {"edited closed, then open", Edit::kClosedThenOpen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_OK(area_.Zap());
    // The literal is split after \x82 because C is a hex digit and would be taken into the escape.
    // Repeated texts give equal keys, whose order depends on the record number.
    const char* cats[] = {"SOUP",
                          "PIE",
                          "SOUP",
                          "CAKE",
                          "\x82"
                          "CLAI",
                          "PIE",
                          "SOUP",
                          "CAKE"};
    // The numbers come out as -2, 3, 1, -1, 4, 2, 0, -2, so there are negative keys and a tie
    // between records 1 and 8.
    for (int i = 0; i < 8; ++i) Add((i * 5) % 7 - 2, cats[i]);
    ASSERT_OK(area_.IndexOn("NUMBER", "REC-NO"));
    ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
    if (c.edit != Edit::kNone) {
      // With only REC-NO open, the change to CAT misses REC-SORT, which keeps the old key for
      // record 5. It still has 8 entries, so PACK notices the difference only when it compares
      // keys.
      ASSERT_OK(area_.SetIndex({"REC-NO"}));
      ASSERT_OK(area_.Goto(5));
      ASSERT_OK(area_.Replace("CAT", Value::Character("APPLE")));
    }
    ASSERT_OK(area_.SetIndex({"REC-NO", "REC-SORT"}));
    // The index is asked to replace APPLE, a key it never held, so the old entry stays beside the
    // new BREAD. Nine entries for eight records make PACK build this index from the records at
    // once.
    if (c.edit == Edit::kClosedThenOpen) {
      ASSERT_OK(area_.Goto(5));
      ASSERT_OK(area_.Replace("CAT", Value::Character("BREAD")));
    }
    for (int r : {2, 7}) {
      ASSERT_OK(area_.Goto(r));
      ASSERT_OK(area_.Delete());
    }
    ASSERT_OK(area_.Pack());
    // Closing the indexes writes them out, so the bytes read next are the final files.
    ASSERT_OK(area_.SetIndex({}));
    const std::string packed_numbers = ReadFileBytes("REC-NO.NTX");
    const std::string packed_cats = ReadFileBytes("REC-SORT.NTX");
    ASSERT_OK(area_.IndexOn("NUMBER", "NEW-NO"));
    ASSERT_OK(area_.IndexOn("CAT", "NEW-SORT"));
    ASSERT_OK(area_.SetIndex({}));
    EXPECT_EQ(packed_numbers, ReadFileBytes("NEW-NO.NTX"));
    EXPECT_EQ(packed_cats, ReadFileBytes("NEW-SORT.NTX"));
    EXPECT_EQ(area_.reccount(), 6u);
  }
}

TEST_F(WorkAreaTest, AppendFromSdf) {
  // The input covers CR LF and bare LF ends, an empty line, a CR inside a line, and a last line
  // ended only by 0x1A. What follows that byte must not be read.
  WriteFileBytes("CONFIG.TXT",
                 "  12SOUP  \r\n"
                 "   7CAKE\n"
                 "\n"
                 "   3PIE\rX\r\n"
                 "1234567890\x1A  99LOST\n");
  ASSERT_OK(area_.AppendFromSdf("CONFIG.TXT"));
  ASSERT_EQ(area_.reccount(), 5u);
  struct Row {
    double number;
    // The empty line is a blank record, whose number reads as 0. "3PIE\rX" loses its CR and
    // becomes PIEX, and "1234567890" is cut by width into 1234 and 567890.
    const char* cat;
  } rows[] = {{12, "SOUP  "}, {7, "CAKE  "}, {0, "      "}, {3, "PIEX  "}, {1234, "567890"}};
  for (uint32_t r = 1; r <= 5; ++r) {
    ASSERT_OK(area_.Goto(r));
    EXPECT_EQ(area_.Field("NUMBER")->number, rows[r - 1].number);
    EXPECT_EQ(area_.Field("CAT")->text, rows[r - 1].cat);
  }
  EXPECT_EQ(area_.AppendFromSdf("NONE.TXT").Message(), "  DOS error 2 NONE.TXT");
}

TEST_F(WorkAreaTest, BadIndexFiles) {
  Add(1, "SOUP");
  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  std::string good = ReadFileBytes("REC-SORT.NTX");
  std::string bad_magic = good;
  bad_magic[0] = 'X';
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"bad magic", bad_magic},
      {"cut short", good.substr(0, good.size() - 1)},
      {"header only", good.substr(0, 288)},  // covers no record
  };
  // The index must be closed before its file is overwritten, since closing writes the copy in
  // memory back. Each failed SetIndex leaves none open, so the loop can overwrite the file again.
  ASSERT_OK(area_.Close());
  ASSERT_OK(area_.Use("RECIPE"));
  for (const Case& c : cases) {
    WriteFileBytes("REC-SORT.NTX", c.bytes);
    EXPECT_EQ(area_.SetIndex({"REC-SORT"}).Message(), "  Index error ntx header") << c.what;
  }
  EXPECT_EQ(area_.SetIndex({"NONE"}).Message(), "  DOS error 2 NONE.NTX");
  EXPECT_EQ(area_.IndexOn("UPPER(CAT)", "X").Message(), "  Undefined UPPER(CAT)");
}

TEST_F(WorkAreaTest, AnIndexWhoseKeysDisagreeStillVisitsEveryRecordOnce) {
  Add(1, "SOUP");
  Add(2, "CAKE");
  Add(3, "PIE");
  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  ASSERT_OK(area_.Close());
  {  // Another program changes the categories behind the index's back.
    // This second handle needs the area closed, and the block ends its life before Use asks for
    // the lock again.
    std::unique_ptr<DbfTable> t;
    ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &t));
    for (uint32_t r = 1; r <= 3; ++r) {
      const char* rec = nullptr;
      ASSERT_OK(t->Read(r, &rec));
      std::string changed(rec, t->record_length());
      // Offset 5 is CAT, after the mark and the four bytes of NUMBER. "XX1   " is exactly six
      // characters, so the record keeps its length.
      changed.replace(5, 6, "XX" + std::to_string(r) + "   ");
      ASSERT_OK(t->Write(r, changed));
    }
  }
  ASSERT_OK(area_.Use("RECIPE"));
  ASSERT_OK(area_.SetIndex({"REC-SORT"}));
  EXPECT_EQ(Walk(), (Recs{2, 3, 1}));  // the order the file gives
  // Record 3 now reads XX3, a key the index does not hold, so its position has to be found by
  // record number. It is the second entry, and the next one is record 1.
  ASSERT_OK(area_.Goto(3));
  ASSERT_OK(area_.Skip(1));
  EXPECT_EQ(area_.recno(), 1u);
}

// The header's last-update date is the clock's, for a change and for a PACK.
TEST_F(WorkAreaTest, TablesAreDatedByTheClock) {
  ASSERT_OK(area_.Close());
  FakeClock clock;
  WorkArea dated(locator_, &clock);
  clock.set_today({2031, 2, 3});
  ASSERT_OK(dated.Use("RECIPE"));
  ASSERT_OK(dated.AppendBlank());
  ASSERT_OK(dated.Close());
  EXPECT_EQ(ReadFileBytes("RECIPE.DBF").substr(1, 3), "\x83\x02\x03");  // 2031 - 1900
  // PACK rewrites the table even with no record marked, so the date changes without an edit: 1999
  // - 1900 = 99 = 0x63, then 12 = 0x0C and 31 = 0x1F.
  clock.set_today({1999, 12, 31});
  ASSERT_OK(dated.Use("RECIPE"));
  ASSERT_OK(dated.Pack());
  ASSERT_OK(dated.Close());
  EXPECT_EQ(ReadFileBytes("RECIPE.DBF").substr(1, 3), "\x63\x0C\x1F");
}

TEST_F(WorkAreaTest, HeldFilesAreSharingViolations) {
  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  FileLocator other_locator{TestFiles()};
  WorkArea other(other_locator);
  // `area_` has held the table since SetUp, so the lock keeps out a second area even within one
  // process.
  EXPECT_EQ(other.Use("RECIPE").Message(), "  DOS error 32 RECIPE.DBF");
  WorkAreas areas(locator_);
  ASSERT_OK(area_.Close());
  ASSERT_OK(areas.current().Use("recipe"));
  EXPECT_EQ(areas.current().alias(), "RECIPE");
  ASSERT_OK(areas.current().SetIndex({"REC-SORT"}));
  ASSERT_TRUE(other.Use("RECIPE.DBF").Message() == "  DOS error 32 RECIPE.DBF");
  ASSERT_OK(areas.CloseAll());
  EXPECT_FALSE(areas.current().is_open());
  ASSERT_OK(other.Use("RECIPE"));
  // The table is empty, so an index without entries covers it. Opening it here shows that CloseAll
  // released the index file as well as the table.
  EXPECT_EQ(other.SetIndex({"REC-SORT"}).ok(), true);
}

}  // namespace
}  // namespace quillaby
