// A filter decided on the controlling index's keys must visit exactly the
// records the same filter visits when it reads every record.
#include "services/tables/key_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/tables/area_context.h"
#include "services/tables/memory_variables.h"
#include "services/tables/record_filter.h"
#include "services/tables/work_area.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

const std::vector<FieldInfo> kFields = {
    {"NUMBER", 'N', 5, 1}, {"CAT", 'C', 6, 0}, {"TEST", 'C', 1, 0}};

// SET FILTER TO &CONDIT, counting the records it is asked about; with
// `use_keys` off it never decides on a key, as before keys were used.
class CountingFilter : public RecordFilter {
 public:
  CountingFilter(bool use_keys, int* record_calls)
      : filter_("CONDIT"), use_keys_(use_keys), record_calls_(record_calls) {}
  Status Accepts(const EvalContext& context, bool* pass) override {
    ++*record_calls_;
    return filter_.Accepts(context, pass);
  }
  void AcceptsKey(const EvalContext& context, const IndexedField& key_field, std::string_view key,
                  bool* decided, bool* pass) override {
    *decided = false;
    if (use_keys_) filter_.AcceptsKey(context, key_field, key, decided, pass);
  }

 private:
  VariableFilter filter_;
  bool use_keys_;
  int* record_calls_;
};

// What a scan saw: the records forward and backward, the Seek landings,
// or the first error.
struct Visit {
  std::vector<uint32_t> forward, backward, sought;
  std::string error;
  bool operator==(const Visit&) const = default;
};

void PrintTo(const Visit& v, std::ostream* os) {
  for (const auto* list : {&v.forward, &v.backward, &v.sought}) {
    for (uint32_t r : *list) *os << r << ' ';
    *os << "| ";
  }
  *os << v.error;
}

class KeyFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_OK(DbfTable::Create(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", kFields, {1986, 9, 29}));
    ASSERT_OK(area_.Use("RECIPE"));
    // Equal keys, bytes above 127, negative numbers and zero, marked records.
    struct Row {
      double number;
      const char* cat;
      bool marked;
    };
    for (Row row : std::vector<Row>{{3, "SOUP", false},
                                    {1, "soup", true},
                                    {-2.5, "PIE", false},
                                    {0,
                                     "\x82"
                                     "CLAIR",
                                     false},
                                    {7, "SOUP", false},
                                    {3, "", true},
                                    {12.5, "\xE9t\xE9", false},
                                    {-0.0, "PIE", false},
                                    {7, "SOUPE", false},
                                    {99, "SOUP", true}}) {
      ASSERT_OK(area_.AppendBlank());
      ASSERT_OK(area_.Replace("NUMBER", Value::Number(row.number)));
      ASSERT_OK(area_.Replace("CAT", Value::Character(row.cat)));
      if (row.marked) {
        ASSERT_OK(area_.Delete());
      }
    }
    // A negative zero as another program may write it.
    WriteFileBytes("MORE.TXT", " -0.0PIE   \r\n");
    ASSERT_OK(area_.AppendFromSdf("MORE"));
    ASSERT_OK(area_.IndexOn("NUMBER", "REC-NO"));
    ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
    variables_.Assign("MEM_CAT", Value::Character("soup "));
    variables_.Assign("MEM_NUMBER", Value::Number(-1));
    variables_.Assign("MEM_NUM1", Value::Number(8));
  }

  // Walks the area under CONDIT = `condition`; `*record_calls` counts the
  // records the filter was asked about.
  Visit Scan(const std::string& condition, bool use_keys, int* record_calls) {
    variables_.Assign("CONDIT", Value::Character(condition));
    area_.SetFilter(std::make_unique<CountingFilter>(use_keys, record_calls), context_);
    Visit v;
    auto failed = [&v](const Status& s) {
      if (!s.ok() && v.error.empty()) v.error = s.Message();
      return !s.ok();
    };
    for (Status s = area_.GoTop(); !failed(s) && !area_.eof(); s = area_.Skip(1)) {
      v.forward.push_back(area_.recno());
    }
    for (Status s = area_.GoBottom(); !failed(s) && !area_.eof() && !area_.bof();
         s = area_.Skip(-1)) {
      v.backward.push_back(area_.recno());
    }
    const Value key = order_ == "REC-NO" ? Value::Number(7) : Value::Character("SOUP");
    if (!failed(area_.Seek(key))) v.sought.push_back(area_.recno());
    area_.ClearFilter();
    return v;
  }

  // Compares the walks with and without keys; returns whether keys spared
  // reading some records.
  bool KeysSpareReads(const std::string& condition) {
    int with_keys = 0, without = 0;
    Visit a = Scan(condition, true, &with_keys);
    Visit b = Scan(condition, false, &without);
    EXPECT_EQ(a, b) << condition << " over " << order_;
    EXPECT_LE(with_keys, without) << condition;
    return with_keys < without;
  }

  void Order(const std::string& index) {
    order_ = index;
    ASSERT_OK(area_.SetIndex({index}));
  }

  ScratchDirectory dir_;
  FileLocator locator_{TestFiles()};
  WorkAreas areas_{locator_};
  WorkArea& area_ = areas_.current();
  MemoryVariables variables_;
  AreaContext context_{areas_, variables_};
  std::string order_;
};

TEST_F(KeyFilterTest, KeysVisitWhatRecordsVisit) {
  struct Case {
    const char* order;
    const char* condition;
    bool on_keys;  // whether the keys decide it
  } cases[] = {
      {"REC-SORT", " UPPER(CAT)  = UPPER(TRIM(MEM_CAT))", true},
      {"REC-SORT", "CAT = 'SOUP'", true},
      {"REC-SORT", "CAT >= '\x80'", true},
      {"REC-SORT", "SUBSTR(CAT, 1, 1) = '\x82' .OR. CAT = '\xE9'", true},
      {"REC-SORT", "CAT == 'SOUP  '", true},
      {"REC-SORT", "UPPER(CAT) = 'SOUP' .AND. NUMBER > 3", false},
      {"REC-SORT", "RECNO() > 2 .AND. CAT = 'SOUP'", false},
      {"REC-SORT", "DELETED() .OR. CAT = 'PIE'", false},
      {"REC-SORT", "TEST = ' ' .AND. CAT = 'PIE'", false},
      {"REC-SORT", "CAT = MEM_NONE", false},  // an error, from the record
      {"REC-SORT", "CAT", false},             // not a logical
      {"REC-NO", "NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1", true},
      {"REC-NO", "NUMBER = 7", true},
      {"REC-NO", "NUMBER < 0 .OR. STR(NUMBER, 5, 1) = ' 12.5'", true},
      {"REC-NO", "1 / NUMBER < 0", true},  // zero keys are read: -0 gives -infinity
      {"REC-NO", "CAT = 'SOUP'", false},
  };
  for (bool hidden : {false, true}) {
    area_.SetDeletedHidden(hidden);
    for (const Case& c : cases) {
      Order(c.order);
      EXPECT_EQ(KeysSpareReads(c.condition), c.on_keys) << c.condition << " over " << c.order;
    }
  }
}

TEST_F(KeyFilterTest, ALaterChangeOfAVariableApplies) {
  Order("REC-SORT");
  variables_.Assign("CONDIT", Value::Character("CAT = MEM_CAT"));
  int calls = 0;
  area_.SetFilter(std::make_unique<CountingFilter>(true, &calls), context_);
  variables_.Assign("MEM_CAT", Value::Character("PIE"));
  ASSERT_OK(area_.GoTop());
  EXPECT_EQ(area_.recno(), 3u);
  variables_.Assign("MEM_CAT", Value::Character("SOUPE"));
  ASSERT_OK(area_.GoTop());
  EXPECT_EQ(area_.recno(), 9u);
  EXPECT_EQ(area_.Field("CAT")->text, "SOUPE ");  // the record, read whole
  variables_.Assign("CONDIT", Value::Character("CAT = 'PIE' .AND. NUMBER < 0"));
  ASSERT_OK(area_.GoTop());
  EXPECT_EQ(area_.recno(), 3u);
}

TEST_F(KeyFilterTest, AnIndexLeftBehindByAnEditIsNotTrusted) {
  // REC-NO alone is open while record 3 becomes a soup: REC-SORT still says PIE.
  Order("REC-NO");
  ASSERT_OK(area_.Goto(3));
  ASSERT_OK(area_.Replace("CAT", Value::Character("SOUP")));
  Order("REC-SORT");
  EXPECT_FALSE(KeysSpareReads("CAT = 'SOUP'"));
  int calls = 0;  // in the stale order, with record 3 among them
  EXPECT_EQ(Scan("CAT = 'SOUP'", true, &calls).forward, (std::vector<uint32_t>{3, 1, 5, 10, 9}));
  // Edits with the index open keep it up to date, in this USE and the next.
  ASSERT_OK(area_.IndexOn("CAT", "REC-SORT"));
  ASSERT_OK(area_.Goto(5));
  ASSERT_OK(area_.Replace("CAT", Value::Character("PIE")));
  EXPECT_TRUE(KeysSpareReads("CAT = 'PIE'"));
  ASSERT_OK(area_.Use("RECIPE"));
  Order("REC-SORT");
  EXPECT_TRUE(KeysSpareReads("CAT = 'PIE'"));
  // An edit of another field leaves it trusted; PACK rebuilds what is open.
  Order("REC-NO");
  ASSERT_OK(area_.Goto(1));
  ASSERT_OK(area_.Replace("TEST", Value::Character("X")));
  Order("REC-SORT");
  EXPECT_TRUE(KeysSpareReads("CAT = 'PIE'"));
  ASSERT_OK(area_.Goto(1));
  ASSERT_OK(area_.Replace("CAT", Value::Character("PIE")));
  ASSERT_OK(area_.SetIndex({"REC-NO"}));
  ASSERT_OK(area_.Pack());
  Order("REC-NO");
  EXPECT_TRUE(KeysSpareReads("NUMBER > 5"));
  // REC-SORT's entries no longer fit the packed table.
  EXPECT_FALSE(area_.SetIndex({"REC-SORT"}).ok());
}

}  // namespace
}  // namespace quillaby
