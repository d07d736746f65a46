/*
 * Checks line streams, file and folder helpers, the settings folder and embedded resources against
 * real files in fresh folders. A stream is an integer handle, with 0 for a failed open. Written
 * lines gather in a temporary file beside the target, and stream_close puts it in place and
 * reports whether that worked, so the write tests compare the folder before and after the close.
 * Opening a file for writing also clears out leftovers of earlier cut-off writes, which is tested
 * with look-alike names, links, a second process and a hook that forces a race. The current
 * folder, the environment and that hook are process-wide, so the order of setting and restoring
 * them matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/core_controls.h"
#include "platform/core/streams_internal.h"

#include "platform/platform.h"
#include "tests/platform_core/bounded_call.h"
#include "tests/platform_core/test_support.h"

namespace {
using namespace std::string_literals;

// Goes by the string's length, so NUL bytes inside the text are kept.
std::vector<unsigned char> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// The end is tested before each read because an empty line and a read past the end both give empty
// text. The limit stops the loop on a stream that fails to report its end.
std::vector<std::string> read_all_lines(int stream, int limit = 100) {
  std::vector<std::string> lines;
  while (!stream_eof(stream) && limit-- > 0) lines.push_back(stream_read_line(stream));
  return lines;
}

TEST(Streams, WritesLinesWithCrLf) {
  const std::string path = test::fresh_dir() + "/out.dat";
  int s = open_file_write(path);
  ASSERT_NE(s, 0);
  stream_write_line(s, "87");
  stream_write_line(s, "");
  // The byte 0xE9 must reach the file as it is, not re-encoded. The escape stops there because 'z'
  // is not a hexadecimal digit.
  stream_write_line(s, std::string("a\xE9z"));
  EXPECT_EQ(stream_close(s), 1);
  EXPECT_EQ(test::read_text(path), std::string("87\r\n\r\na\xE9z\r\n"));
}

struct ReadCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  std::string content;
  std::vector<std::string> lines;
};
class StreamReadLines : public ::testing::TestWithParam<ReadCase> {};
TEST_P(StreamReadLines, SplitsAtLfAndDropsCr) {
  const std::string path = test::fresh_dir() + "/in.dat";
  test::write_bytes(path, bytes_of(GetParam().content));
  int s = open_file_read(path);
  ASSERT_NE(s, 0);
  EXPECT_EQ(read_all_lines(s), GetParam().lines);
  EXPECT_EQ(stream_eof(s), 1);
  EXPECT_EQ(stream_read_line(s), "");  // past the end: empty text, forever
  EXPECT_EQ(stream_close(s), 1);
}
// A line end closes a line and does not start another: "1\r\n2\r\n" is two lines, not three. A CR
// is dropped wherever it stands, so "a\rb\n" reads as "ab". The s suffix keeps text after a NUL,
// and "Ann\0" is split from "500" because \0 would otherwise take the digits 50 into its octal
// escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamReadLines,
    ::testing::Values(ReadCase{"CrLf", "1\r\n2\r\n", {"1", "2"}}, ReadCase{"LfOnly", "1\n2\n", {"1", "2"}},
                      ReadCase{"NoFinalNewline", "1\r\n2", {"1", "2"}},
                      ReadCase{"EmptyLinesAtEnd", "a\r\n\r\n\n", {"a", "", ""}}, ReadCase{"Empty", "", {}},
                      ReadCase{"LoneCr", "a\rb\n", {"ab"}}, ReadCase{"OnlyNewline", "\n", {""}},
                      // A NUL ends a line as LF does; what follows it is the next line.
                      ReadCase{"NulEndsALine", "Ann\0" "500\r\nBob\r\n400\r\n"s, {"Ann", "500", "Bob", "400"}},
                      ReadCase{"NulAfterCr", "a\r\0b\n"s, {"a", "b"}},
                      ReadCase{"TwoNuls", "a\0\0b"s, {"a", "", "b"}}, ReadCase{"OnlyNul", "\0"s, {""}},
                      ReadCase{"NulThenLf", "a\0\nb"s, {"a", "", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty data, embedded or received, reads as the end at once.
TEST(Streams, EmptyDataReadsAsTheEnd) {
  // A registered block of no bytes still opens a stream, unlike a name that was not registered,
  // which gives 0.
  incbin_register("test/empty.txt", nullptr, 0);
  const int embedded = open_file_read("incbin::test/empty.txt");
  ASSERT_NE(embedded, 0);
  EXPECT_EQ(stream_read_line(embedded), "");
  EXPECT_EQ(stream_eof(embedded), 1);
  stream_close(embedded);
  const int received = core::stream_from_bytes({});
  EXPECT_EQ(stream_read_line(received), "");
  EXPECT_EQ(stream_read_line(received), "");
  EXPECT_EQ(stream_eof(received), 1);
  stream_close(received);
}

TEST(Streams, MissingLinesReadAsEmptyAndZero) {
  const std::string path = test::fresh_dir() + "/short.dat";
  test::write_bytes(path, bytes_of("5\r\n"));
  int s = open_file_read(path);
  ASSERT_NE(s, 0);
  EXPECT_EQ(string_to_int(stream_read_line(s)), 5);
  EXPECT_EQ(stream_read_line(s), "");
  // Empty text converts to 0, so a number missing from a short file reads as 0.
  EXPECT_EQ(string_to_int(stream_read_line(s)), 0);
  stream_close(s);
}

TEST(Streams, ReadsEmbeddedData) {
  static const char data[] = "one\r\ntwo\r\n";
  // The literal's closing NUL is left out; it would count as a line end and add a third, empty
  // line.
  incbin_register("test/lines.txt", data, sizeof data - 1);
  int s = open_file_read("incbin::test/lines.txt");
  ASSERT_NE(s, 0);
  EXPECT_EQ(read_all_lines(s), (std::vector<std::string>{"one", "two"}));
  stream_close(s);
  EXPECT_EQ(open_file_read("incbin::test/absent.txt"), 0);
}

TEST(Streams, MissingFileOrFolderGivesNoStream) {
  const std::string dir = test::fresh_dir();
  EXPECT_EQ(open_file_read(dir + "/absent.dat"), 0);
  EXPECT_EQ(open_file_write(dir + "/no/such/folder/x.dat"), 0);
  EXPECT_EQ(open_file_write(dir), 0);  // a folder is not a file
  // A handle that is not open gives harmless answers. Reporting the end as reached matters here,
  // since a loop that reads until stream_eof would otherwise go on for ever.
  EXPECT_EQ(stream_close(12345678), 0);
  EXPECT_EQ(stream_read_line(12345678), "");
  EXPECT_EQ(stream_eof(12345678), 1);
}

TEST(AtomicWrite, OldFileStaysWholeUntilClose) {
  const std::string dir = test::fresh_dir();
  const std::string path = dir + "/hiscore.dat";
  test::write_bytes(path, bytes_of("old\r\n"));
  int s = open_file_write(path);
  ASSERT_NE(s, 0);
  for (int i = 0; i < 1000; ++i) stream_write_line(s, "new line " + std::to_string(i));
  // By now 13890 bytes have been handed to the stream, and a reader of the target still sees only
  // the old content.
  EXPECT_EQ(test::read_text(path), "old\r\n");
  EXPECT_EQ(stream_close(s), 1);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "new line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(test::read_text(path), expected);
  // Nothing is left beside it.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists();
  EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, CloseReportsFailureWhenTheFolderIsGone) {
  const std::string dir = test::fresh_dir() + "/settings";
  ASSERT_EQ(create_dir(dir), 1);
  const std::string path = dir + "/.settings.dat";
  test::write_bytes(path, bytes_of("1\r\n"));
  int s = open_file_write(path);
  ASSERT_NE(s, 0);
  stream_write_line(s, "0");
  // This takes the temporary file away with the folder, so the close has nothing to put in place.
  // Its 0 is how the caller learns that the save was lost.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(stream_close(s), 0);
  EXPECT_EQ(file_type(path), 0);
}

TEST(AtomicWrite, UnclosedStreamNeverTouchesTheTarget) {
  const std::string dir = test::fresh_dir();
  const std::string path = dir + "/Mission.dat";
  test::write_bytes(path, bytes_of("keep\r\n"));
  // Both streams write to the same target, each through a temporary file of its own. The order of
  // closing decides the content, not the order of opening: s2 lands first and s1 then replaces it.
  int s1 = open_file_write(path);
  int s2 = open_file_write(path);
  ASSERT_NE(s1, 0);
  ASSERT_NE(s2, 0);
  stream_write_line(s1, "first");
  stream_write_line(s2, "second");
  EXPECT_EQ(stream_close(s2), 1);
  EXPECT_EQ(test::read_text(path), "second\r\n");
  EXPECT_EQ(stream_close(s1), 1);
  EXPECT_EQ(test::read_text(path), "first\r\n");
}

// file_type gives 0 for nothing there, 1 for a file and 2 for a folder. create_dir gives 1 when
// the folder exists afterwards, whether or not this call made it, and builds missing parents only
// when its second argument is 1.
TEST(Files, CreateDirFileTypeAndCreateFile) {
  const std::string dir = test::fresh_dir();
  EXPECT_EQ(create_dir(dir + "/a/b/c"), 0);  // parents missing, no recursion
  EXPECT_EQ(file_type(dir + "/a"), 0);
  EXPECT_EQ(create_dir(dir + "/a/b/c", 1), 1);
  EXPECT_EQ(file_type(dir + "/a/b/c"), 2);
  EXPECT_EQ(create_dir(dir + "/a/b/c", 1), 1);  // present already
  EXPECT_EQ(create_dir(dir + "/x/y/", 1), 1);    // trailing slash
  EXPECT_EQ(file_type(dir + "/x/y"), 2);
  const std::string file = dir + "/a/f.dat";
  test::write_bytes(file, bytes_of("content"));
  EXPECT_EQ(file_type(file), 1);
  EXPECT_EQ(create_dir(file), 0);  // a file is in the way
  // An existing file is emptied, not left as it was.
  EXPECT_EQ(create_file(file), 1);
  EXPECT_EQ(test::read_text(file), "");
  EXPECT_EQ(file_type(dir + "/a/none"), 0);
  EXPECT_EQ(create_file(dir + "/missing/f"), 0);
}

TEST(Files, ChangeDirMakesRelativePathsResolveThere) {
  const std::string dir = test::fresh_dir();
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(change_dir(dir), 1);
  int s = open_file_write("rel.dat");
  ASSERT_NE(s, 0);
  stream_write_line(s, "x");
  EXPECT_EQ(stream_close(s), 1);
  EXPECT_EQ(change_dir(dir + "/nope"), 0);
  // The current folder belongs to the whole process, so it goes back before the tests that follow.
  // The last check uses an absolute path and does not depend on it.
  ASSERT_EQ(change_dir(old), 1);
  EXPECT_EQ(test::read_text(dir + "/rel.dat"), "x\r\n");
}

// ---------------------------------------------------------------- special files

struct SpecialCase {
  const char* name;
  std::function<std::string(const std::string& dir)> make;  // makes the file, returns its path
};
class SpecialFiles : public ::testing::TestWithParam<SpecialCase> {};
// Only regular files are read: a pipe would hold start-up up for ever, a
// link to /dev/zero would read until memory ran out.
TEST_P(SpecialFiles, OpenNoStreamAndReturnAtOnce) {
  const std::string dir = test::fresh_dir();
  const std::string path = GetParam().make(dir);
  int stream = -1;
  // Opening a FIFO for reading normally blocks until a writer opens it, so the call runs under a
  // limit of five seconds and a regression fails the test instead of hanging the run.
  const bool returned =
      test::ReturnsWithin([&] { stream = open_file_read(path); }, 5.0, [&] { test::ReleasePipeReader(path); });
  ASSERT_TRUE(returned) << "open_file_read blocked";
  EXPECT_EQ(stream, 0);
  std::vector<unsigned char> out;
  EXPECT_FALSE(read_resource(path, out));
  EXPECT_TRUE(out.empty());
  // create_file leaves such a file alone instead of blocking on it.
  int created = -1;
  ASSERT_TRUE(test::ReturnsWithin([&] { created = create_file(path); }, 5.0, [] {}));
  EXPECT_EQ(created, 0);
}
// A FIFO blocks on opening, while /dev/zero opens at once and then has no end, so both the open
// and the read are covered. The linked cases show that the file behind the link is what counts,
// since the link alone says nothing about its kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialFiles,
    ::testing::Values(SpecialCase{"Fifo",
                                  [](const std::string& dir) {
                                    const std::string p = dir + "/.settings.dat";
                                    EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
                                    return p;
                                  }},
                      SpecialCase{"LinkToDevZero",
                                  [](const std::string& dir) {
                                    const std::string p = dir + "/hiscore.dat";
                                    EXPECT_EQ(::symlink("/dev/zero", p.c_str()), 0);
                                    return p;
                                  }},
                      SpecialCase{"LinkToAFifo",
                                  [](const std::string& dir) {
                                    const std::string fifo = dir + "/pipe";
                                    EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
                                    const std::string p = dir + "/Mission.dat";
                                    EXPECT_EQ(::symlink(fifo.c_str(), p.c_str()), 0);
                                    return p;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the linked cases above: a link as such is no reason to refuse a file.
TEST(Streams, ALinkToARegularFileIsRead) {
  const std::string dir = test::fresh_dir();
  test::write_bytes(dir + "/real.dat", bytes_of("a\r\nb\r\n"));
  ASSERT_EQ(::symlink((dir + "/real.dat").c_str(), (dir + "/hiscore.dat").c_str()), 0);
  const int s = open_file_read(dir + "/hiscore.dat");
  ASSERT_NE(s, 0);
  EXPECT_EQ(read_all_lines(s), (std::vector<std::string>{"a", "b"}));
  stream_close(s);
}

TEST(Streams, AHugeFileReadsOnlyItsFirstMebibyte) {
  const std::string path = test::fresh_dir() + "/hiscore.dat";
  // 20 MB of 16-byte lines.
  std::vector<unsigned char> bytes;
  // Each round adds 16 bytes: 13 columns of number, CR LF, and a lone LF that reads back as an
  // empty line.
  for (int i = 0; bytes.size() < 20u << 20; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%13d\r\n", i);
    bytes.insert(bytes.end(), line, line + 15);
    bytes.push_back('\n');
  }
  test::write_bytes(path, bytes);
  const int s = open_file_read(path);
  ASSERT_NE(s, 0);
  std::size_t total = 0, lines = 0;
  std::string last;
  while (!stream_eof(s)) {
    const std::string line = stream_read_line(s);
    total += line.size() + (line.empty() ? 1 : 2);  // CR LF after each number, then a lone LF
    // The last line read is an empty one, so the latest number has to be remembered separately.
    if (!line.empty()) last = line;
    ++lines;
  }
  stream_close(s);
  EXPECT_EQ(total, core::kTextFileCap);
  // With a cap of 1048576 bytes there are 65536 whole records, so 131072 lines, and the last
  // number is 65535. The cap has to be a multiple of 16 for these sums to hold, or a record would
  // be cut in the middle.
  EXPECT_EQ(lines, 2 * (core::kTextFileCap / 16));
  EXPECT_EQ(string_to_int(last), static_cast<int>(core::kTextFileCap / 16) - 1);  // the lines in order up to the cap
}

// ---------------------------------------------------------------- temporary files of cut-off writes

TEST(AtomicWrite, TheNextWriteInTheFolderRemovesStaleTemporaryFiles) {
  const std::string dir = test::fresh_dir();
  // A leftover's name is a dot, a file name, ".tmp." and exactly six letters or digits. The names
  // to keep each miss one part: the leading dot, the file name, the count of six, or, with
  // "Ab-2Cd", the kind of character.
  const std::vector<std::string> stale = {".hiscore.dat.tmp.Ab12Cd", ".settings.dat.tmp.zzzzzz", ".x.tmp.000000"};
  // Names that only look alike, a folder, and a link are not ours to remove.
  const std::vector<std::string> kept = {"hiscore.dat.tmp.Ab12Cd", ".hiscore.dat.tmp.Ab12C", ".hiscore.dat.tmp.Ab12Cde",
                                         ".hiscore.dat.tmp.Ab-2Cd", "..tmp.Ab12Cd", ".tmp.Ab12Cd", "notes.txt",
                                         "Mission.dat"};
  for (const auto& n : stale) test::write_bytes(dir + "/" + n, bytes_of("half a tab"));
  for (const auto& n : kept) test::write_bytes(dir + "/" + n, bytes_of("mine"));
  // The names of this folder and the link below fit the pattern completely; only their type saves
  // them.
  ASSERT_EQ(create_dir(dir + "/.folder.tmp.ABCDEF"), 1);
  ASSERT_EQ(::symlink((dir + "/notes.txt").c_str(), (dir + "/.link.tmp.ABCDEF").c_str()), 0);
  // A write still in progress in this folder keeps its temporary file.
  const int inProgress = open_file_write(dir + "/joyconfig.dat");
  ASSERT_NE(inProgress, 0);
  stream_write_line(inProgress, "1");

  // This second open cleans the folder while the joyconfig.dat write is unfinished. That write's
  // close further down succeeds only if its temporary file was spared.
  const int s = open_file_write(dir + "/hiscore.dat");
  ASSERT_NE(s, 0);
  stream_write_line(s, "new");
  EXPECT_EQ(stream_close(s), 1);
  for (const auto& n : stale) EXPECT_EQ(file_type(dir + "/" + n), 0) << n;
  for (const auto& n : kept) EXPECT_EQ(file_type(dir + "/" + n), 1) << n;
  EXPECT_EQ(file_type(dir + "/.folder.tmp.ABCDEF"), 2);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/.link.tmp.ABCDEF"));
  EXPECT_EQ(test::read_text(dir + "/hiscore.dat"), "new\r\n");

  EXPECT_EQ(stream_close(inProgress), 1);
  EXPECT_EQ(test::read_text(dir + "/joyconfig.dat"), "1\r\n");
  // No other temporary file is left behind.
  std::size_t temps = 0, lookAlikes = 2;  // the folder and the link
  for (auto& e : std::filesystem::directory_iterator(dir))
    temps += e.path().filename().string().find(".tmp.") != std::string::npos;
  // Six of the eight kept names contain ".tmp.", which with the folder and the link makes eight in
  // all. One more would be a forgotten temporary file.
  for (const auto& n : kept) lookAlikes += n.find(".tmp.") != std::string::npos;
  EXPECT_EQ(temps, lookAlikes);
}

// ---------------------------------------------------------------- another process writing in the same folder

std::vector<std::string> temps_in(const std::string& folder) {
  std::vector<std::string> temps;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp.") != std::string::npos) temps.push_back(e.path().filename());
  return temps;
}

// Another copy of the game, halfway through a save: its temporary file is
// no stale leftover, whatever this process writes in the folder meanwhile.
TEST(AtomicWrite, AnotherProcessesWriteInProgressKeepsItsTemporaryFile) {
  const std::string dir = test::fresh_dir();
  // Two one-way signals: the child says on ready that its file is open, and the parent says on go
  // that the child may close it.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    const int s = open_file_write(dir + "/hiscore.dat");
    stream_write_line(s, "theirs");
    char c = s != 0 ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(go[0], &c, 1);
    // The child reports through its exit status, not through test assertions. _exit skips the exit
    // handlers and the flushing of output buffers copied by the fork, which would print their text
    // twice.
    _exit(stream_close(s) == 1 ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(go[0]);
  char c = 0;
  // The parent has closed its own copy of the writing end, so if the child dies early this read
  // returns 0 instead of waiting for ever.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // Each of these opens gets a chance to clean the folder, and the second one even writes to the
  // very file the child is saving.
  for (const char* name : {"joyconfig.dat", "hiscore.dat", ".settings.dat"}) {
    const int s = open_file_write(dir + "/" + name);
    stream_write_line(s, "ours");
    EXPECT_EQ(stream_close(s), 1) << name;
  }
  // The one file left is the child's, as the three writes above are closed.
  EXPECT_EQ(temps_in(dir).size(), 1u);
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's save failed";
  EXPECT_EQ(test::read_text(dir + "/hiscore.dat"), "theirs\r\n");  // the later save wins
  EXPECT_EQ(test::read_text(dir + "/joyconfig.dat"), "ours\r\n");
  EXPECT_EQ(temps_in(dir), std::vector<std::string>{});
}

// A clean-up that comes between a temporary file's making and its locking
// finds it unlocked and removes it; the write then makes another and the
// save still lands.
std::string raced_temp;
void clean_up_in_between(const std::string& temp) {
  // Has to come first: the open below makes a temporary file too and would call this hook again
  // without end.
  core::set_temp_file_made_hook(nullptr);
  raced_temp = temp;
  // Keeps the folder with its slash and swaps the file name, so "/t/.a.tmp.Ab12Cd" leads to
  // "/t/joyconfig.dat".
  const int s = open_file_write(temp.substr(0, temp.rfind('/') + 1) + "joyconfig.dat");  // cleans the folder up
  stream_write_line(s, "1");
  stream_close(s);
}
TEST(AtomicWrite, ACleanUpBetweenMakingAndLockingCostsNoSave) {
  const std::string dir = test::fresh_dir();
  test::write_bytes(dir + "/hiscore.dat", bytes_of("old\r\n"));
  raced_temp.clear();
  // The hook runs inside the next open, after the temporary file is made and before it is locked.
  core::set_temp_file_made_hook(clean_up_in_between);
  const int s = open_file_write(dir + "/hiscore.dat");
  core::set_temp_file_made_hook(nullptr);
  ASSERT_NE(s, 0);
  // Shows that the hook really ran. With an empty path the next check would pass without proving
  // anything.
  ASSERT_FALSE(raced_temp.empty());
  EXPECT_FALSE(std::filesystem::exists(raced_temp)) << "the clean-up left the unlocked file";
  stream_write_line(s, "new");
  EXPECT_EQ(stream_close(s), 1);
  EXPECT_EQ(test::read_text(dir + "/hiscore.dat"), "new\r\n");
  EXPECT_EQ(temps_in(dir), std::vector<std::string>{});
}

// ---------------------------------------------------------------- writes through links

// A folder a link leads into is not the game's: only the linked file's own
// leftovers are removed there. The game's folder is cleaned as ever.
TEST(AtomicWrite, InAFolderALinkLeadsIntoOnlyThatFilesLeftoversGo) {
  const std::string game = test::fresh_dir(), dotfiles = test::fresh_dir();
  test::write_bytes(dotfiles + "/fizz-scores", bytes_of("old\r\n"));
  ASSERT_EQ(::chmod((dotfiles + "/fizz-scores").c_str(), 0600), 0);
  ASSERT_EQ(::symlink((dotfiles + "/fizz-scores").c_str(), (game + "/hiscore.dat").c_str()), 0);
  // Only the first of these goes: the second belongs to another file, and the third has seven
  // characters at its end instead of six.
  for (const char* n : {".fizz-scores.tmp.Ab12Cd", ".notes.txt.tmp.Ab12Cd", ".fizz-scores.tmp.Ab12Cde"})
    test::write_bytes(dotfiles + "/" + n, bytes_of("x"));
  test::write_bytes(game + "/.settings.dat.tmp.zzzzzz", bytes_of("x"));

  const int s = open_file_write(game + "/hiscore.dat");
  ASSERT_NE(s, 0);
  stream_write_line(s, "new");
  EXPECT_EQ(stream_close(s), 1);
  // The new content lands in the file behind the link. Putting the temporary file in place under
  // the link's own name would have replaced the link with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(game + "/hiscore.dat"));
  EXPECT_EQ(test::read_text(dotfiles + "/fizz-scores"), "new\r\n");
  EXPECT_EQ(temps_in(game), std::vector<std::string>{});
  std::vector<std::string> left = temps_in(dotfiles);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".fizz-scores.tmp.Ab12Cde", ".notes.txt.tmp.Ab12Cd"}));
  // The file keeps the mode it had.
  struct stat st{};
  ASSERT_EQ(::stat((dotfiles + "/fizz-scores").c_str(), &st), 0);
  // The finished file is a new one put in the old one's place, so the old mode has to be carried
  // over. The mask leaves out the file type bits.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(AtomicWrite, FailuresSayWhyInErrno) {
  const std::string dir = test::fresh_dir();
  // Cleared before each call, because a success need not reset errno and an earlier error could
  // pass for the expected one.
  errno = 0;
  EXPECT_EQ(open_file_write(dir + "/missing/x.dat"), 0);
  EXPECT_EQ(errno, ENOENT);
  test::write_bytes(dir + "/file", bytes_of("x"));
  errno = 0;
  EXPECT_EQ(open_file_write(dir + "/file/x.dat"), 0);
  EXPECT_EQ(errno, ENOTDIR);
  errno = 0;
  EXPECT_EQ(open_file_write(dir), 0);
  EXPECT_EQ(errno, EISDIR);
  errno = 0;
  EXPECT_EQ(open_file_read(dir + "/nothing.dat"), 0);
  EXPECT_EQ(errno, ENOENT);
  // Links: to a folder, round in a circle, into a folder that is not there.
  ASSERT_EQ(::symlink(dir.c_str(), (dir + "/to-folder").c_str()), 0);
  // The target is relative to the link's own folder, so this link points at itself.
  ASSERT_EQ(::symlink("loop", (dir + "/loop").c_str()), 0);
  ASSERT_EQ(::symlink("missing/x.dat", (dir + "/nowhere").c_str()), 0);
  for (const auto& [name, error] : std::vector<std::pair<std::string, int>>{
           {"to-folder", EISDIR}, {"loop", ELOOP}, {"nowhere", ENOENT}}) {
    errno = 0;
    EXPECT_EQ(open_file_write(dir + "/" + name), 0) << name;
    EXPECT_EQ(errno, error) << name;
    // A failed open must leave the link standing, not put a file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/" + name)) << name;
  }
}

// ---------------------------------------------------------------- the settings folder

// The environment of one case; nullptr: the variable is unset.
struct FolderCase {
  const char* name;
  const char* home;
  const char* xdg;
  const char* expected;  // "<home>", "<xdg>" or "<account>" followed by the rest
};
// Cases change HOME and XDG_DATA_HOME for the whole process, so both are saved before and put back
// after each one.
class SettingsFolder : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    if (const char* h = std::getenv("HOME")) savedHome_ = h;
    if (const char* x = std::getenv("XDG_DATA_HOME")) savedXdg_ = x;
  }
  void TearDown() override {
    // The password database test below expects the real account's folder, so the one set for a
    // case must not outlast it.
    core::set_account_home("");
    restore("HOME", savedHome_);
    restore("XDG_DATA_HOME", savedXdg_);
  }
  static void set(const char* var, const char* value) {
    if (value) setenv(var, value, 1);
    else unsetenv(var);
  }
  static void restore(const char* var, const std::optional<std::string>& v) { set(var, v ? v->c_str() : nullptr); }
  // Empty optional means the variable was unset, which has to be restored differently from a
  // variable set to empty text.
  std::optional<std::string> savedHome_, savedXdg_;
};
// Always an absolute folder: a relative XDG_DATA_HOME is ignored, and a
// relative, empty or missing HOME gives way to the account's home folder.
TEST_P(SettingsFolder, IsAlwaysAbsolute) {
  const FolderCase& c = GetParam();
  core::set_account_home("/home/account");
  set("HOME", c.home);
  set("XDG_DATA_HOME", c.xdg);
  EXPECT_EQ(settings_dir(), c.expected);
  // Resolved once: changing the current folder changes nothing.
  const std::string dir = test::fresh_dir();
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(change_dir(dir), 1);
  EXPECT_EQ(settings_dir(), c.expected);
  ASSERT_EQ(change_dir(old), 1);
}
// An absolute XDG_DATA_HOME wins even over an unusable HOME; next comes an absolute HOME, then the
// account's folder. Trailing slashes are folded, so "/data/xdg//" gives "/data/xdg/VA_01demo/" and
// a HOME of "/" gives "/.local", not "//.local". The result ends in one slash, ready for a file
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFolder,
    ::testing::Values(
        FolderCase{"HomeOnly", "/home/pilot", nullptr, "/home/pilot/.local/share/VA_01demo/"},
        FolderCase{"XdgWins", "/home/pilot", "/data/xdg", "/data/xdg/VA_01demo/"},
        FolderCase{"XdgTrailingSlash", "/home/pilot", "/data/xdg//", "/data/xdg/VA_01demo/"},
        FolderCase{"XdgRelative", "/home/pilot", "data/xdg", "/home/pilot/.local/share/VA_01demo/"},
        FolderCase{"XdgEmpty", "/home/pilot", "", "/home/pilot/.local/share/VA_01demo/"},
        FolderCase{"HomeRelative", "rel", nullptr, "/home/account/.local/share/VA_01demo/"},
        FolderCase{"HomeDotRelative", "./rel/", "", "/home/account/.local/share/VA_01demo/"},
        FolderCase{"HomeRelativeXdgRelative", "rel", "data", "/home/account/.local/share/VA_01demo/"},
        FolderCase{"HomeRelativeXdgAbsolute", "rel", "/data/xdg", "/data/xdg/VA_01demo/"},
        FolderCase{"HomeEmpty", "", nullptr, "/home/account/.local/share/VA_01demo/"},
        FolderCase{"HomeUnset", nullptr, nullptr, "/home/account/.local/share/VA_01demo/"},
        FolderCase{"HomeRoot", "/", nullptr, "/.local/share/VA_01demo/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Files, SettingsFolderFallsBackOnThePasswordDatabase) {
  const char* saved = std::getenv("HOME");
  // Copied before setenv, which may make the pointer from getenv invalid. After that, saved only
  // tells whether HOME was set.
  const std::string keep = saved ? saved : "";
  setenv("HOME", "relative", 1);
  unsetenv("XDG_DATA_HOME");
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  // Trailing slashes are taken off to match what settings_dir does, so an account home of "/"
  // becomes empty text here.
  std::string home = pw->pw_dir;
  while (!home.empty() && home.back() == '/') home.pop_back();
  EXPECT_EQ(settings_dir(), home + "/.local/share/VA_01demo/");
  if (saved) setenv("HOME", keep.c_str(), 1);
  else unsetenv("HOME");
}

TEST(Files, SettingsDirFollowsXdgDataHome) {
  const std::string dir = test::fresh_dir();
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(settings_dir(), dir + "/VA_01demo/");
  // An empty variable counts as unset. The changes in this test show up in the next call, so the
  // first answer is not kept for the life of the process.
  setenv("XDG_DATA_HOME", "", 1);
  setenv("HOME", "/home/pilot", 1);
  EXPECT_EQ(settings_dir(), "/home/pilot/.local/share/VA_01demo/");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
  EXPECT_EQ(settings_dir(), "/home/pilot/.local/share/VA_01demo/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(settings_dir(), "/home/pilot/.local/share/VA_01demo/");
}

TEST(PrintLine, OneLineOnStandardOutput) {
  ::testing::internal::CaptureStdout();
  print_line("Screenshot saved as screen001.png");
  print_line("");
  // Each call adds a single LF, without the CR that stream_write_line puts before it.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Screenshot saved as screen001.png\n\n");
}

TEST(Resources, FilesAndEmbeddedBlocks) {
  const std::string path = test::fresh_dir() + "/blob.bin";
  test::write_bytes(path, {0, 1, 2, 255});
  std::vector<unsigned char> out;
  ASSERT_TRUE(read_resource(path, out));
  EXPECT_EQ(out, (std::vector<unsigned char>{0, 1, 2, 255}));
  static const unsigned char block[] = {9, 8, 7};
  incbin_register("graphics/x.bmp", block, sizeof block);
  // The vector still holds the four bytes from the file; a read replaces them and does not append.
  ASSERT_TRUE(read_resource("incbin::graphics/x.bmp", out));
  EXPECT_EQ(out, (std::vector<unsigned char>{9, 8, 7}));
  EXPECT_FALSE(read_resource("incbin::graphics/y.bmp", out));
  EXPECT_FALSE(read_resource("graphics/x.bmp", out));  // without the prefix it is a file path
  EXPECT_FALSE(read_resource(test::fresh_dir(), out));  // a folder has no bytes
}
}  // namespace
