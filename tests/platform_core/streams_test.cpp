#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "tests/platform_core/test_support.h"

namespace {
std::vector<unsigned char> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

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
  stream_write_line(s, std::string("a\xE9z"));
  EXPECT_EQ(stream_close(s), 1);
  EXPECT_EQ(test::read_text(path), std::string("87\r\n\r\na\xE9z\r\n"));
}

struct ReadCase {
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
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamReadLines,
    ::testing::Values(ReadCase{"CrLf", "1\r\n2\r\n", {"1", "2"}}, ReadCase{"LfOnly", "1\n2\n", {"1", "2"}},
                      ReadCase{"NoFinalNewline", "1\r\n2", {"1", "2"}},
                      ReadCase{"EmptyLinesAtEnd", "a\r\n\r\n\n", {"a", "", ""}}, ReadCase{"Empty", "", {}},
                      ReadCase{"LoneCr", "a\rb\n", {"ab"}}, ReadCase{"OnlyNewline", "\n", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Streams, MissingLinesReadAsEmptyAndZero) {
  const std::string path = test::fresh_dir() + "/short.dat";
  test::write_bytes(path, bytes_of("5\r\n"));
  int s = open_file_read(path);
  ASSERT_NE(s, 0);
  EXPECT_EQ(string_to_int(stream_read_line(s)), 5);
  EXPECT_EQ(stream_read_line(s), "");
  EXPECT_EQ(string_to_int(stream_read_line(s)), 0);
  stream_close(s);
}

TEST(Streams, ReadsEmbeddedData) {
  static const char data[] = "one\r\ntwo\r\n";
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
  std::filesystem::remove_all(dir);
  EXPECT_EQ(stream_close(s), 0);
  EXPECT_EQ(file_type(path), 0);
}

TEST(AtomicWrite, UnclosedStreamNeverTouchesTheTarget) {
  const std::string dir = test::fresh_dir();
  const std::string path = dir + "/Mission.dat";
  test::write_bytes(path, bytes_of("keep\r\n"));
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
  ASSERT_EQ(change_dir(old), 1);
  EXPECT_EQ(test::read_text(dir + "/rel.dat"), "x\r\n");
}

TEST(Files, SettingsDirFollowsXdgDataHome) {
  const std::string dir = test::fresh_dir();
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(settings_dir(), dir + "/VA_01demo/");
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
  ASSERT_TRUE(read_resource("incbin::graphics/x.bmp", out));
  EXPECT_EQ(out, (std::vector<unsigned char>{9, 8, 7}));
  EXPECT_FALSE(read_resource("incbin::graphics/y.bmp", out));
  EXPECT_FALSE(read_resource("graphics/x.bmp", out));  // without the prefix it is a file path
  EXPECT_FALSE(read_resource(test::fresh_dir(), out));  // a folder has no bytes
}
}  // namespace
