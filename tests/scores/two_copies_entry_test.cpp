// Two copies of the game entering scores into one table at the same moment
// keep both entries; a copy that dies or stops while it holds the table does
// not hold up another's name entry.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "score_file_fixture.h"
#include "tests/platform_core/bounded_call.h"
#include "two_copies_entering.h"

namespace {

using two_copies_entering::Table;

class TwoCopiesEntering : public ScoreFiles, public ::testing::WithParamInterface<Table> {};

TEST_P(TwoCopiesEntering, BothEntriesAreKeptEveryRound) {
  const two_copies_entering::Outcome o = two_copies_entering::Run(GetParam(), 150, 0.0);
  EXPECT_TRUE(o.finished);
  EXPECT_EQ(o.rounds, 150);
  EXPECT_EQ(o.lost, 0) << o.lost << " of " << o.rounds << " rounds lost an entry";
}

INSTANTIATE_TEST_SUITE_P(Tables, TwoCopiesEntering, ::testing::Values(Table::Arcade, Table::Asteroid, Table::Survival),
                         [](const auto& info) { return std::string(two_copies_entering::NameOf(info.param)); });

// Another copy takes the table's lock and then dies or stops before it lets
// go; this copy's entry is still stored, at once after a death and within
// the wait's bound after a stop.
struct HolderCase {
  const char* name;
  int signal;
  double atLeastSeconds, atMostSeconds;
};
void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }
class TableHolder : public ScoreFiles, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(TableHolder, DoesNotCostAnEntryOrHangNameEntry) {
  const std::string path = home_.path("hiscore.dat");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const char held = lock_file(path, 0) != 0 ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) _exit(1);
    for (;;) ::pause();
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(held, 'y');
  EXPECT_EQ(lock_file(path, 0), 0) << "the other copy holds the table";
  ASSERT_EQ(::kill(holder, GetParam().signal), 0);
  if (GetParam().signal == SIGKILL) ::waitpid(holder, nullptr, 0);

  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  const bool returned = test::ReturnsWithin([] { RecordArcadeEntry("Ann", 500); }, 20.0, [] {});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string err = testing::internal::GetCapturedStderr();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);

  ASSERT_TRUE(returned);
  EXPECT_GE(took, GetParam().atLeastSeconds);
  EXPECT_LE(took, GetParam().atMostSeconds);
  std::ifstream in(path, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored.substr(0, 10), "Ann\r\n500\r\n");
  // Only a copy that was waited for in vain is mentioned.
  EXPECT_EQ(err.find("held by another copy") != std::string::npos, GetParam().signal == SIGSTOP) << err;
}

INSTANTIATE_TEST_SUITE_P(Holders, TableHolder,
                         ::testing::Values(HolderCase{"Killed", SIGKILL, 0.0, 1.0},
                                           HolderCase{"Stopped", SIGSTOP, 1.9, 5.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock follows the file through a save: a copy that waited while the
// file was replaced locks the new file, so it holds off a third copy.
TEST_F(ScoreFiles, ALockTakenAfterASaveHoldsTheNewFile) {
  const std::string path = home_.path("hiscore.dat");
  // The waiter is forked before the first lock is taken: a child would
  // otherwise share it.
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t waiter = ::fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    char c = 0;
    if (::read(go[0], &c, 1) != 1) _exit(1);
    // Waits for the first lock, then reports whether it got one and holds it.
    const char got = lock_file(path, 10000) != 0 ? 'y' : 'n';
    if (::write(ready[1], &got, 1) != 1) _exit(1);
    for (;;) ::pause();
  }
  const int first = lock_file(path, 0);
  ASSERT_NE(first, 0);
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  SaveArcadeScores();  // a new file is renamed over the locked one
  unlock_file(first);
  char got = 0;
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  EXPECT_EQ(got, 'y');
  EXPECT_EQ(lock_file(path, 50), 0) << "the waiter holds the file the save wrote";
  ::kill(waiter, SIGKILL);
  ::waitpid(waiter, nullptr, 0);
  const int again = lock_file(path, 1000);
  EXPECT_NE(again, 0);
  unlock_file(again);
  for (int fd : {go[0], go[1], ready[0], ready[1]}) ::close(fd);
}

}  // namespace
