// Configuration scenarios: the first run, the configuration menu with its
// printer and colour lists and the data path, the status log and the store.
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config/config_menu.h"
#include "app/printing/print_menu.h"
#include "app/shell/help.h"
#include "app/shell/main_menu.h"
#include "platform/keys.h"
#include "services/tables/mem_file.h"
#include "services/tables/work_area.h"
#include "tests/lib/scenario.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

namespace fs = std::filesystem;

// The text standing at `col` of a screen row.
std::string At(const std::string& row, size_t col, const std::string& text) {
  return row.substr(col, text.size());
}
#define EXPECT_AT(row, col, text) EXPECT_EQ(At(row, col, text), text)

std::string VersionLine() {
  struct utsname name;
  uname(&name);
  return std::string(name.sysname) + " " + name.release;
}

uint32_t TempdirRecords(Scenario& s) {
  WorkArea area(s.rt->files());
  EXPECT_OK(area.Use("TEMPDIR"));
  return area.reccount();
}

StoredVariables ReadStore(Scenario& s) {
  StoredVariables stored;
  EXPECT_OK(ReadMemFile(TestFiles(), s.Path("CONFIG.MEM"), &stored));
  return stored;
}

const Value* Stored(const StoredVariables& stored, const std::string& name) {
  for (const auto& [n, v] : stored) {
    if (n == name) return &v;
  }
  return nullptr;
}

// A first run from a directory holding the supplied files and no CONFIG.MEM.
TEST(ConfigFirstRun, CreatesTheStoreBeforeTheMenuIsShown) {
  Scenario s;
  s.CopyDataFiles();
  ASSERT_FALSE(fs::exists(s.Path("CONFIG.MEM")));
  bool store_at_menu = false;
  bool scratch_at_menu = true;
  StoredVariables first_save;
  std::string menu;
  s.terminal.Then([&] {
    store_at_menu = fs::exists(s.Path("CONFIG.MEM"));
    scratch_at_menu = fs::exists(s.Path("CONFIG.TXT"));
    first_save = ReadStore(s);
    menu = s.terminal.Text();
  });
  s.terminal.Type("A");
  s.terminal.Type("Y");
  ASSERT_EQ(s.Run([](Runtime& rt) { Config1(rt); }), -1);

  EXPECT_TRUE(store_at_menu);
  EXPECT_FALSE(scratch_at_menu);
  EXPECT_NE(menu.find("-- Confiquration Menu --"), std::string::npos);
  // The first-run save: the defaults, MVER not yet set (logical false).
  ASSERT_NE(Stored(first_save, "MPATH"), nullptr);
  EXPECT_EQ(Stored(first_save, "MPATH")->text, s.dir());
  EXPECT_EQ(Stored(first_save, "PRINTER")->text, "TOSHIBA");
  EXPECT_EQ(Stored(first_save, "MCOLOR1")->text, "W/N");
  ASSERT_NE(Stored(first_save, "MVER"), nullptr);
  EXPECT_TRUE(Stored(first_save, "MVER")->is_logical());
  EXPECT_FALSE(Stored(first_save, "MVER")->logical);

  Runtime& rt = *s.rt;
  EXPECT_EQ(rt.Text("MPATH"), s.dir());
  EXPECT_EQ(rt.Text("PRINTER"), "TOSHIBA");
  EXPECT_EQ(rt.Text("MCOLOR1"), "W/N");
  EXPECT_EQ(rt.Text("COLOR"), "YES");
  EXPECT_FALSE(fs::exists(s.Path("CONFIG.TXT")));
  EXPECT_EQ(TempdirRecords(s), 0u);
}

TEST(ConfigFirstRun, MenuScreen) {
  Scenario s;
  s.CopyDataFiles();
  s.terminal.set_video_mode(7);
  std::string r3, r5, r8, r11, r15;
  s.terminal.Then(
      [&] { r3 = s.Row(3), r5 = s.Row(5), r8 = s.Row(8), r11 = s.Row(11), r15 = s.Row(15); });
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });
  const std::string v = "\xBA";
  EXPECT_EQ(r3, " " + v + "   -- Confiquration Menu --" + std::string(21, ' ') +
                    "Tuesday, June 14,1988" + std::string(8, ' ') + v);
  EXPECT_AT(r5, 5, std::string("1> Make Printer Selection: [TOSHIBA] Is The current Selection."));
  EXPECT_AT(r8, 8, std::string("NO: This Computer has No Color Graphics Card ."));
  EXPECT_AT(r11, 8, "The Present path is [" + s.dir() + "]");
  // The answer's field at column 24, between its delimiters.
  EXPECT_AT(r15, 5, std::string("Make Selection ... : :"));
}

// Working directories longer than the 45-character entry are captured whole
// and wrap on the menu as line output does.
TEST(ConfigFirstRun, LongWorkingDirectoryIsKeptWhole) {
  Scenario s;
  const std::string sub = s.dir() + "/a-directory-name-that-is-long-enough-to-wrap-the-menu-line";
  fs::create_directories(sub);
  const std::string previous = fs::current_path();
  ASSERT_EQ(chdir(sub.c_str()), 0);
  s.CopyDataFiles();  // copies into s.dir(); the tables are wanted here
  fs::copy_file(s.Path("TEMPDIR.DBF"), sub + "/TEMPDIR.DBF");
  std::string r11, r12;
  s.terminal.Then([&] { r11 = s.Row(11), r12 = s.Row(12); });
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });
  EXPECT_EQ(s.rt->Text("MPATH"), sub);
  const std::string shown = "The Present path is [" + sub + "]";
  ASSERT_GT(shown.size(), 72u);
  EXPECT_EQ(r11.substr(8), shown.substr(0, 72));
  EXPECT_EQ(r12.substr(0, shown.size() - 72), shown.substr(72));
  ASSERT_EQ(chdir(previous.c_str()), 0);
}

// A directory too long for DATAPATH would be captured cut, which is a wrong
// path: none is taken (MPATH empty: the current directory is searched first anyway).
TEST(ConfigFirstRun, DirectoryLongerThanTheScratchFieldIsNotUsed) {
  Scenario s;
  s.CopyDataFiles();
  std::string deep = s.dir();
  while (deep.size() <= 260) deep += "/" + std::string(40, 'd');
  fs::create_directories(deep);
  const std::string previous = fs::current_path();
  ASSERT_EQ(chdir(deep.c_str()), 0);
  fs::copy_file(s.Path("TEMPDIR.DBF"), deep + "/TEMPDIR.DBF");
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });
  EXPECT_EQ(s.rt->Text("MPATH"), "");
  EXPECT_FALSE(fs::exists(deep + "/CONFIG.TXT"));
  ASSERT_EQ(chdir(previous.c_str()), 0);
}

// Rows left in TEMPDIR by an interrupted run are not taken for the answer.
TEST(ConfigFirstRun, StaleScratchRowsAreNotTakenForThePath) {
  Scenario s;
  s.CopyDataFiles();
  {
    WorkArea area(s.rt->files());
    ASSERT_OK(area.Use("TEMPDIR"));
    ASSERT_OK(area.AppendBlank());
    ASSERT_OK(area.Replace("DATAPATH", Value::Character("C:\\STALE")));
  }
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });
  EXPECT_EQ(s.rt->Text("MPATH"), s.dir());
  EXPECT_EQ(TempdirRecords(s), 0u);
}

struct PrinterCase {
  char answer;
  const char* printer;
  std::vector<std::string> codes;  // in the order of kCodeNames
};

const char* const kCodeNames[] = {"MRESET", "CPI16", "CPI16RES", "CPI12",  "CPI10",
                                  "LPI8",   "LPI6",  "DRAFT1",   "LETTER1"};

const std::vector<PrinterCase>& PrinterCases() {
  static const std::vector<PrinterCase> cases = {
      {'1',
       "EPSONFX",
       {Bytes({27, 64}), Bytes({15}), Bytes({18}), Bytes({27, 77}), Bytes({27, 80}),
        Bytes({27, 48}), Bytes({27, 50}), Bytes({27, 72}), Bytes({27, 71})}},
      {'2',
       "TOSHIBA",
       {Bytes({27, 26, 73}), Bytes({27, 91}), Bytes({27, 93}), Bytes({27, 69, 49, 48}),
        Bytes({27, 69, 49, 50}), Bytes({27, 76, 48, 54}), Bytes({27, 76, 48, 56}),
        Bytes({27, 42, 48}), Bytes({27, 42, 49})}},
      {'3',
       "OKIDATA",
       {Bytes({27, 24}), Bytes({29}), Bytes({27}), Bytes({28}), Bytes({30}), Bytes({27, 56}),
        Bytes({27, 54}), Bytes({27, 48}), Bytes({27, 49})}},
      {'4',
       "NECP3",
       {Bytes({27, 35, 65}), Bytes({15}), Bytes({18}), Bytes({27, 77}), Bytes({27, 80}),
        Bytes({27, 48}), Bytes({27, 50}), Bytes({27, 72}), Bytes({27, 71})}},
  };
  return cases;
}

TEST(ConfigMenu, PrinterListFillsTheWholeSet) {
  for (const PrinterCase& c : PrinterCases()) {
    Scenario s;
    s.CopyDataFiles();
    std::string list_row;
    s.terminal.Type("1");
    s.terminal.Type("9");  // not on the list: asked again
    s.terminal.Then([&] { list_row = s.Row(18); });
    s.terminal.Type(std::string(1, c.answer));
    s.terminal.Type("AY");
    s.Run([](Runtime& rt) { Config1(rt); });
    EXPECT_AT(list_row, 5, std::string("2> TOHSIBA PRINTER")) << c.printer;
    EXPECT_EQ(s.rt->Text("PRINTER"), c.printer);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(s.rt->Text(kCodeNames[i]), c.codes[i]) << c.printer << kCodeNames[i];
    }
    EXPECT_EQ(s.printer.bytes(), "") << c.printer;  // choosing a set sends nothing
    // The choice is what the status log stores, and it reads back byte for byte.
    EXPECT_EQ(Stored(ReadStore(s), "PRINTER")->text, c.printer);
    ASSERT_TRUE(s.rt->RestoreFrom("CONFIG"));
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(s.rt->Text(kCodeNames[i]), c.codes[i]) << c.printer << kCodeNames[i] << " back";
    }
  }
}

TEST(ConfigMenu, ColourListShowsEachLineInItsColours) {
  Scenario s;
  s.CopyDataFiles();
  std::vector<uint8_t> attrs;
  std::string row16;
  s.terminal.Type("2");
  s.terminal.Type("8");  // not an entry: the list again
  s.terminal.Then([&] {
    for (int row = 16; row <= 20; ++row) attrs.push_back(s.terminal.Attr(row, 45));
    row16 = s.Row(16);
  });
  s.terminal.Type("3");
  s.terminal.Type("An");  // declined first: the choice is kept for the later "Y"
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });
  // W/N, GR+/R (bright yellow on red), W/B, GR (on black), G/N.
  EXPECT_EQ(attrs, (std::vector<uint8_t>{0x07, 0x4E, 0x17, 0x06, 0x02}));
  EXPECT_AT(row16, 45, std::string("1> Standard White on Black "));
  EXPECT_EQ(s.rt->Text("MCOLOR1"), "W/B");
  EXPECT_EQ(Stored(ReadStore(s), "MCOLOR1")->text, "W/B");
}

TEST(ConfigMenu, ColourChoiceOnAMonochromeDisplayOnlyClears) {
  Scenario s;
  s.CopyDataFiles();
  s.terminal.set_video_mode(7);
  std::string screen;
  s.terminal.Type("2");
  s.terminal.Then([&] { screen = s.terminal.Text(); });
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });
  EXPECT_EQ(screen.find("SET MONOTOR COLORS"), std::string::npos);
  EXPECT_NE(screen.find("-- Confiquration Menu --"), std::string::npos);
  EXPECT_EQ(s.rt->Text("MCOLOR1"), "W/N");
}

TEST(ConfigMenu, DataPathEntry) {
  struct Case {
    const char* typed;
    const char* expected;  // nullptr: the path the menu opened with
  };
  const Case cases[] = {
      {"", nullptr},
      {"     ", nullptr},
      {"/srv/recipes   ", "/srv/recipes"},
      {"D:\\rcp\\test", "D:\\rcp\\test"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.CopyDataFiles();
    std::string prompt;
    s.terminal.Type("3");
    s.terminal.Then([&] { prompt = s.Row(18); });
    s.terminal.Type(c.typed);
    s.terminal.Press(key::kEnter);
    s.terminal.Type("AY");
    s.Run([](Runtime& rt) { Config1(rt); });
    EXPECT_AT(prompt, 5, std::string("ENTER DRIVE AND PATH Example (D:\\rcp\\test) :")) << c.typed;
    const std::string expected = c.expected ? c.expected : s.dir();
    EXPECT_EQ(s.rt->Text("MPATH"), expected) << "typed [" << c.typed << "]";
    EXPECT_EQ(Stored(ReadStore(s), "MPATH")->text, expected);
  }
}

// "N" returns to the menu; "A" again shows the version line captured the first
// time (the command is not run again: TEMPDIR is gone by then) and asks for
// the free space afresh.
TEST(StatusLog, NoThenAgainKeepsTheVersionAndAsksTheFreeSpaceAgain) {
  Scenario s;
  s.CopyDataFiles();
  std::string first15, first16, second15, second16, row0, row13, menu;
  s.terminal.Type("A");
  s.terminal.Then([&] {
    first15 = s.Row(15), first16 = s.Row(16), row13 = s.Row(13);
    fs::remove(s.Path("TEMPDIR.DBF"));
    s.disk.Set(8, 1000, 512);
  });
  s.terminal.Type("n");
  s.terminal.Then([&] { menu = s.terminal.Text(); });
  s.terminal.Type("A");
  s.terminal.Then([&] { second15 = s.Row(15), second16 = s.Row(16), row0 = s.Row(0); });
  s.terminal.Type("x");  // neither Y nor N: drawn again
  s.terminal.Type("y");
  ASSERT_EQ(s.Run([](Runtime& rt) { Config1(rt); }), -1);

  EXPECT_AT(row13, 3,
            std::string("This is your Present Confiquration.....     Tuesday, June 14,1988"));
  EXPECT_AT(first15, 3, "Operating System:        " + VersionLine() + " ");
  EXPECT_EQ(second15, first15);
  EXPECT_AT(first16, 3, std::string("Disk Free Space:         204800 "));
  EXPECT_AT(second16, 3, std::string("Disk Free Space:         4096000 "));
  EXPECT_EQ(row0, std::string(80, ' '));
  EXPECT_NE(menu.find("-- Confiquration Menu --"), std::string::npos);
  EXPECT_EQ(s.rt->Text("MVER"), VersionLine());
}

TEST(StatusLog, YesStoresTheConfigurationWithoutTheWorkingVariables) {
  Scenario s;
  s.CopyDataFiles();
  s.terminal.Type("1");
  s.terminal.Type("2");
  s.terminal.Type("AY");
  ASSERT_EQ(s.Run([](Runtime& rt) { Config1(rt); }), -1);

  const StoredVariables stored = ReadStore(s);
  for (const char* name : {"CHOICE", "MD", "MTEST", "MYES1", "DISK", "MDATE", "MD3", "MD1", "MD2",
                           "MTEST1", "MTEST2", "MYES", "MPRINT1"}) {
    EXPECT_EQ(Stored(stored, name), nullptr) << name;
  }
  for (const char* name :
       {"MPATH", "COLOR", "PRINTER", "MCOLOR1", "MRESET", "CPI16", "CPI16RES", "CPI12", "CPI10",
        "DRAFT1", "LETTER1", "LPI8", "LPI6", "MVER", "MPATH1"}) {
    EXPECT_NE(Stored(stored, name), nullptr) << name;
  }
  EXPECT_EQ(Stored(stored, "MVER")->text, VersionLine());

  // The Toshiba reset's entry, byte for byte: its 0x1A is data, not the end of the file.
  std::string bytes;
  {
    std::FILE* f = std::fopen(s.Path("CONFIG.MEM").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  const std::string entry = std::string("MRESET\0\0\0\0\0", 11) + "\xC3" + std::string(4, '\0') +
                            "\x04" + std::string(15, '\0') + Bytes({27, 26, 73, 0});
  EXPECT_NE(bytes.find(entry), std::string::npos);
  EXPECT_EQ(bytes.back(), '\x1A');

  // Read back, as task C's return and the next start do.
  ASSERT_TRUE(s.rt->RestoreFrom("CONFIG"));
  EXPECT_EQ(s.rt->Text("MRESET"), Bytes({27, 26, 73}));
  EXPECT_EQ(s.rt->Text("LPI8"), Bytes({27, 76, 48, 54}));
}

// One store entry as written: the name in 11 bytes, the type letter, the
// length in bytes 16-17, then the value.
std::string Entry(const std::string& name, char type, size_t length, const std::string& value) {
  return name + std::string(11 - name.size(), '\0') + type + std::string(4, '\0') +
         static_cast<char>(length & 0xFF) + static_cast<char>(length >> 8) + std::string(14, '\0') +
         value;
}
std::string TextEntry(const std::string& name, const std::string& text) {
  return Entry(name, '\xC3', text.size() + 1, text + '\0');
}
std::string FalseEntry(const std::string& name) {
  return Entry(name, '\xCC', 1, std::string(1, '\0'));
}

// `bytes` is exactly `entries`, each once and in any order, followed by 0x1A.
void ExpectStoreIs(const std::string& bytes, std::vector<std::string> entries, const char* when) {
  ASSERT_FALSE(bytes.empty()) << when;
  EXPECT_EQ(bytes.back(), '\x1A') << when;
  size_t pos = 0;
  while (pos + 1 < bytes.size()) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const std::string& entry) {
      return bytes.compare(pos, entry.size(), entry) == 0;
    });
    ASSERT_NE(it, entries.end()) << when << ": unexpected bytes at " << pos << " ("
                                 << bytes.substr(pos, 10).c_str() << ")";
    pos += it->size();
    entries.erase(it);
  }
  EXPECT_EQ(pos + 1, bytes.size()) << when;
  EXPECT_TRUE(entries.empty()) << when << ": " << entries.size() << " entries missing";
}

// Every save of CONFIG.MEM through the program, byte for byte: the first-run
// save before the menu is shown, the "Y" of that first run, and the "Y" of
// task C, which starts from the store (HELP_CODE and CHOICE released by its read).
TEST(ConfigStore, EachSaveHoldsExactlyTheLiveVariables) {
  Scenario s;
  s.CopyDataFiles();
  std::string first_save, first_yes, task_c_yes;
  auto keep_store = [&s](std::string* into) {
    return [&s, into] { *into = ReadFileBytes(s.Path("CONFIG.MEM")); };
  };
  s.terminal.Type("k");  // ends the logon wait
  s.terminal.Then(keep_store(&first_save));
  s.terminal.Type("AY");
  s.terminal.Then(keep_store(&first_yes));  // back at the main menu
  s.terminal.Type("C");
  s.terminal.Type("14");  // NEC
  s.terminal.Type("AY");
  s.terminal.Then(keep_store(&task_c_yes));
  s.terminal.Type("A");
  ASSERT_EQ(s.Run([](Runtime& rt) { Recipe1(rt); }), 0);

  auto configuration = [&](const PrinterCase& set) {
    std::vector<std::string> entries = {TextEntry("MPATH", s.dir()), TextEntry("COLOR", "YES"),
                                        TextEntry("PRINTER", set.printer),
                                        TextEntry("MCOLOR1", "W/N")};
    for (int i = 0; i < 9; ++i) entries.push_back(TextEntry(kCodeNames[i], set.codes[i]));
    return entries;
  };
  std::vector<std::string> expected = configuration(PrinterCases()[1]);
  expected.push_back(FalseEntry("MVER"));
  ExpectStoreIs(first_save, expected, "first-run save");

  expected.back() = TextEntry("MVER", VersionLine());
  expected.push_back(TextEntry("MPATH1", s.dir()));
  ExpectStoreIs(first_yes, expected, "first run, Y");

  expected = configuration(PrinterCases()[3]);
  expected.push_back(TextEntry("MVER", VersionLine()));
  expected.push_back(TextEntry("MPATH1", s.dir()));
  ExpectStoreIs(task_c_yes, expected, "task C, Y");
}

// With a store present the menu starts from it: the colour flag is the
// stored one, and every variable is released first, HELP_CODE included.
TEST(ConfigMenu, StorePresentIsReadAndReleasesEverything) {
  Scenario s;
  s.CopyDataFiles();
  s.terminal.Type("AY");
  s.Run([](Runtime& rt) { Config1(rt); });  // written on a colour display

  s.terminal.set_video_mode(7);
  std::string before_f1, after_f1;
  s.terminal.Then([&] { before_f1 = s.terminal.Text(); });
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { after_f1 = s.terminal.Text(); });
  s.terminal.Type("AY");
  s.rt->set_help_procedure(Help);
  ASSERT_EQ(s.Run([](Runtime& rt) {
    rt.vars().DeclarePublic("HELP_CODE");
    rt.Assign("HELP_CODE", "01");
    Config1(rt);
  }),
            -1);
  EXPECT_EQ(after_f1, before_f1);
  EXPECT_NE(before_f1.find("YES This Computer Has a Color Graphics Card ."), std::string::npos);
  EXPECT_FALSE(s.rt->vars().Exists("HELP_CODE"));
}

TEST(ConfigMenu, F1OnAFirstStartShowsNothing) {
  Scenario s;
  s.CopyDataFiles();
  s.rt->set_help_procedure(Help);
  std::string before_f1, after_f1;
  s.terminal.Then([&] { before_f1 = s.terminal.Text(); });
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { after_f1 = s.terminal.Text(); });
  s.terminal.Type("AY");
  ASSERT_EQ(s.Run([](Runtime& rt) { Config1(rt); }), -1);
  EXPECT_EQ(after_f1, before_f1);
}

// The same F1 with HELP_CODE "01" alive shows the help pages: the two tests
// above would see them if the store's read kept it.
TEST(ConfigMenu, F1ShowsHelpWhereHelpCodeIsAlive) {
  Scenario s;
  s.CopyDataFiles();
  s.rt->set_help_procedure(Help);
  std::string help_page;
  s.terminal.Type("x");  // the readiness wait
  s.terminal.Press(key::kF1);
  s.terminal.Then([&] { help_page = s.terminal.Text(); });
  s.terminal.Type("xxxxx");
  s.terminal.Type("7");
  s.Run([](Runtime& rt) {
    rt.vars().DeclarePublic("HELP_CODE");
    rt.Assign("HELP_CODE", "01");
    rt.Assign("PRINTER", "TOSHIBA");
    Printer(rt);
  });
  EXPECT_NE(help_page.find("QUILLABY -- RECIPE FILE MANAGEMENT"), std::string::npos);
}

}  // namespace
}  // namespace quillaby
