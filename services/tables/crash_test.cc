// Kill -9 at random instants: a child process appends, replaces, marks,
// builds two indexes together and packs (with four threads, reading the
// table in small parts, so that the threaded paths are killed too); it announces each operation
// before it starts and acknowledges it when it returns. After each kill the table must open and
// hold exactly the acknowledged records, or those with the one unacknowledged operation done (an
// append may also stop after its blank record). A record written in place is one write, which the
// kernel copies a page at a time and which a kill can stop between two pages: the record in flight
// may then hold its new bytes up to a page boundary of the file and its old ones after it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

#include "gtest/gtest.h"
#include "services/tables/work_area.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

constexpr int kTextWidth = 200;

struct Message {
  char kind;  // 'I' intent, 'A' acknowledged
  char op;    // 'A' append, 'R' replace, 'D' delete, 'X' index build, 'P' pack
  uint32_t recno;
  char text[kTextWidth];
};

struct Row {
  std::string text;
  bool marked;
  bool operator==(const Row&) const = default;
};
using Rows = std::vector<Row>;

void Apply(const Message& m, Rows* rows) {
  switch (m.op) {
    case 'A':
      rows->push_back({std::string(m.text, kTextWidth), false});
      break;
    case 'R':
      (*rows)[m.recno - 1].text = std::string(m.text, kTextWidth);
      break;
    case 'D':
      (*rows)[m.recno - 1].marked = true;
      break;
    case 'P':
      std::erase_if(*rows, [](const Row& r) { return r.marked; });
      break;
  }
}

void Send(int fd, const Message& m) {
  if (::write(fd, &m, sizeof m) != sizeof m) _exit(3);
}

[[noreturn]] void Child(int fd, unsigned seed) {
  FileLocator locator{TestFiles()};
  WorkArea area(locator, nullptr, {.workers = 4, .part_bytes = 4096});
  if (!area.Use("CRASH").ok()) _exit(2);
  std::vector<bool> marked;
  for (uint32_t r = 1; r <= area.reccount(); ++r) {
    if (!area.Goto(r).ok()) _exit(2);
    marked.push_back(area.deleted());
  }
  std::mt19937 rng(seed);
  for (uint64_t serial = 0;; ++serial) {
    Message m{};
    m.kind = 'I';
    // Appends grow the table to a thousand records or so, then give way.
    uint32_t count = area.reccount();
    int dice = static_cast<int>(rng() % 100) + (count > 1000 ? 30 : 0);
    m.op = count == 0 || dice < 50 ? 'A'
           : dice < 75             ? 'R'
           : dice < 92             ? 'D'
           : dice < 96             ? 'X'
                                   : 'P';
    m.recno = count == 0 ? 0 : 1 + static_cast<uint32_t>(rng() % count);
    std::string text = "seed " + std::to_string(seed) + " op " + std::to_string(serial);
    text.resize(kTextWidth, static_cast<char>('a' + serial % 26));
    std::memcpy(m.text, text.data(), kTextWidth);
    Send(fd, m);
    Status s;
    if (m.op == 'A') {
      s = area.AppendBlank();
      if (s.ok()) s = area.Replace("TEXT", Value::Character(text));
      marked.push_back(false);
    } else if (m.op == 'X') {
      // As at start-up: the keys read in one pass and sorted together.
      area.PrepareIndexes({{"TEXT", "CRASH1"}, {"TEXT", "CRASH2"}});
      s = area.IndexOn("TEXT", "CRASH1");
      if (s.ok()) s = area.IndexOn("TEXT", "CRASH2");
      if (s.ok()) s = area.SetIndex({"CRASH1", "CRASH2"});
    } else if (m.op == 'P') {
      s = area.Pack();
      std::erase(marked, true);
    } else {
      s = area.Goto(m.recno);
      if (s.ok() && m.op == 'R') s = area.Replace("TEXT", Value::Character(text));
      if (s.ok() && m.op == 'D') s = area.Delete();
      if (m.op == 'D') marked[m.recno - 1] = true;
    }
    if (!s.ok()) _exit(4);
    m.kind = 'A';
    Send(fd, m);
  }
}

// Where TEXT of record `recno` starts in the file: a 65-byte header (one
// field), then records of a deletion mark and the text.
uint64_t TextOffset(uint32_t recno) { return 65 + uint64_t{recno - 1} * (kTextWidth + 1) + 1; }

// Whether `seen` is `after` cut short at a page boundary of the file, with
// `before` from there on: an in-place write stopped between two pages.
bool StoppedAtAPage(uint32_t recno, const std::string& before, const std::string& after,
                    const std::string& seen) {
  constexpr uint64_t kPage = 4096;
  const uint64_t start = TextOffset(recno);
  const uint64_t boundary = (start / kPage + 1) * kPage;
  const size_t cut = static_cast<size_t>(boundary - start);
  return cut < after.size() && seen == after.substr(0, cut) + before.substr(cut);
}

Status ReadTable(Rows* rows) {
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  Status s = area.Use("CRASH");
  rows->clear();
  for (uint32_t r = 1; s.ok() && r <= area.reccount(); ++r) {
    s = area.Goto(r);
    if (s.ok()) rows->push_back({area.Field("TEXT")->text, area.deleted()});
  }
  Status closed = area.Close();
  return s.ok() ? closed : s;
}

TEST(CrashTest, KilledAtAnyInstantTheTableKeepsEveryAcknowledgedRecord) {
  ScratchDirectory dir;
  ASSERT_OK(
      DbfTable::Create(TestFiles(), "CRASH.DBF", "CRASH.DBF", {{"TEXT", 'C', kTextWidth, 0}}, {}));
  std::mt19937 rng(20260101);
  Rows acknowledged;
  int kills = 0, pending_seen = 0, stopped_at_a_page = 0;
  auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    unsigned seed = rng();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Child(fds[1], seed);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);

    std::optional<Message> pending;
    std::string partial;
    // Reads what the pipe holds now; `all` keeps reading until it is empty.
    auto drain = [&](bool all) {
      char buffer[sizeof(Message) * 64];
      ssize_t n;
      while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        partial.append(buffer, static_cast<size_t>(n));
        size_t used = 0;
        for (; partial.size() - used >= sizeof(Message); used += sizeof(Message)) {
          Message m;
          std::memcpy(&m, partial.data() + used, sizeof m);
          if (m.kind == 'I') {
            pending = m;
          } else {
            Apply(m, &acknowledged);
            pending.reset();
          }
        }
        partial.erase(0, used);
        if (!all) break;
      }
    };
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(500 + rng() % 40000);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      ::poll(&p, 1, 1);
      drain(false);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    drain(true);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    ++kills;

    Rows on_disk;
    Status s = ReadTable(&on_disk);
    ASSERT_OK(s) << " after kill " << kills;
    bool matches = on_disk == acknowledged;
    if (!matches && pending) {
      ++pending_seen;
      Rows done = acknowledged;
      Apply(*pending, &done);
      Rows blank_appended = acknowledged;
      blank_appended.push_back({std::string(kTextWidth, ' '), false});
      matches = on_disk == done || (pending->op == 'A' && on_disk == blank_appended);
      // The replaced or appended record's text stopped at a page boundary,
      // every other record as acknowledged.
      const uint32_t recno =
          pending->op == 'A' ? static_cast<uint32_t>(done.size()) : pending->recno;
      const Rows& before = pending->op == 'A' ? blank_appended : acknowledged;
      if (!matches && (pending->op == 'R' || pending->op == 'A') && on_disk.size() == done.size() &&
          recno >= 1) {
        Rows torn = done;
        torn[recno - 1].text = on_disk[recno - 1].text;
        matches = on_disk == torn && StoppedAtAPage(recno, before[recno - 1].text,
                                                    done[recno - 1].text, on_disk[recno - 1].text);
        if (matches) ++stopped_at_a_page;
      }
    }
    ASSERT_TRUE(matches) << "after kill " << kills << ": " << on_disk.size() << " records, "
                         << acknowledged.size() << " acknowledged, pending "
                         << (pending ? pending->op : '-');
    acknowledged = on_disk;
  }
  EXPECT_GT(kills, 20);
  EXPECT_GT(acknowledged.size(), 0u);
  std::printf("%d kills, %d with an operation in flight (%d stopped at a page), %zu records left\n",
              kills, pending_seen, stopped_at_a_page, acknowledged.size());
}

}  // namespace
}  // namespace quillaby
