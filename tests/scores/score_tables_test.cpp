/*
 * Exercises the arcade, asteroid and survival score tables through their files. Each test writes
 * raw bytes into the fixture's settings folder, runs a load, merge, save or show call, and then
 * checks the global name and score arrays, the rewritten file or the recorded draw calls. Slot 0
 * holds the new entry and a load fills slots 1 to 9, so merge tests set slot 0 and the file first;
 * the merge reads the stored records itself. The arrays outlive a test, which is why the fixture
 * clears them and why tests plant marker values to see what a call leaves alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "modes/score_tables.h"
#include "platform/core/core_controls.h"
#include "startup/draw_helpers.h"
#include "score_file_fixture.h"

namespace {

using ScoreTables = ScoreFiles;

// Ten stored records, best first, scores 1000, 900, ... 100.
std::vector<Entry> TenRecords() {
  std::vector<Entry> r;
  // The name carries the record's index, so record i must turn up in slot i + 1 after a load.
  for (int i = 0; i < 10; ++i) r.push_back({"P" + std::to_string(i), std::to_string(1000 - 100 * i)});
  return r;
}

TEST_F(ScoreTables, LoadReadsNineRecordsIntoSlotsOneToNine) {
  home_.write("hiscore.dat", Records(TenRecords()));
  arcadeNames[0] = "keep0";
  arcadeScores[0] = 5;
  arcadeNames[10] = "keep10";
  arcadeScores[10] = 6;
  EXPECT_EQ(LoadArcadeScores(), 0);
  for (int slot = 1; slot <= 9; ++slot) {
    // Slot 1 gets P0 with 1000 and slot 9 gets P8 with 200.
    EXPECT_EQ(arcadeNames[slot], "P" + std::to_string(slot - 1));
    EXPECT_EQ(arcadeScores[slot], 1000 - 100 * (slot - 1));
  }
  // The tenth record never comes back; slots 0 and 10 are left alone.
  EXPECT_EQ(arcadeNames[0], "keep0");
  EXPECT_EQ(arcadeScores[0], 5);
  EXPECT_EQ(arcadeNames[10], "keep10");
  EXPECT_EQ(arcadeScores[10], 6);
}

TEST_F(ScoreTables, EachTableReadsItsOwnFile) {
  // Names and scores differ between the files, so reading the wrong file or filling the wrong
  // array shows up.
  home_.write("hiscore.dat", Records({{"arc", "3"}}));
  home_.write("Mission.dat", Records({{"ast", "2"}}));
  home_.write("survivalscore.dat", Records({{"sur", "1"}}));
  LoadArcadeScores();
  LoadAsteroidScores();
  LoadSurvivalScores();
  EXPECT_EQ(arcadeNames[1], "arc");
  EXPECT_EQ(arcadeScores[1], 3);
  EXPECT_EQ(asteroidNames[1], "ast");
  EXPECT_EQ(asteroidScores[1], 2);
  EXPECT_EQ(survivalNames[1], "sur");
  EXPECT_EQ(survivalScores[1], 1);
}

// The byte count 29 is passed because the text holds a NUL, where a std::string built from the
// bare literal would end.
TEST_F(ScoreTables, ShortFileAndOddLinesReadAsEmptyOrZero) {
  // LF-only lines, a NUL that ends a line (what follows it is the next line),
  // blanks and a sign, no digits.
  home_.write("Mission.dat", std::string("ann\n  -42\nbo\0" "b\n17xyz\r\nx\nnone\n", 29));
  // Slot 5 lies past the last record in the file, so its old values must be replaced, not kept.
  asteroidNames[5] = "stale";
  asteroidScores[5] = 99;
  LoadAsteroidScores();
  EXPECT_EQ(asteroidNames[1], "ann");
  EXPECT_EQ(asteroidScores[1], -42);
  EXPECT_EQ(asteroidNames[2], "bo");
  EXPECT_EQ(asteroidScores[2], 0);  // "b"
  EXPECT_EQ(asteroidNames[3], "17xyz");
  EXPECT_EQ(asteroidScores[3], 0);  // "x"
  // The seventh and last line is a name without a score line, which reads as score 0.
  EXPECT_EQ(asteroidNames[4], "none");
  EXPECT_EQ(asteroidScores[4], 0);
  for (int slot = 5; slot <= 9; ++slot) {
    EXPECT_EQ(asteroidNames[slot], "");
    EXPECT_EQ(asteroidScores[slot], 0);
  }
}

// Both numbers have eleven digits, beyond the 32-bit range, and must stop at its nearer end.
TEST_F(ScoreTables, HugeScoreTextSaturatesInsteadOfWrapping) {
  home_.write("survivalscore.dat", Records({{"big", "99999999999"}, {"low", "-99999999999"}}));
  LoadSurvivalScores();
  EXPECT_EQ(survivalScores[1], 2147483647);
  // The minimum is written as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(survivalScores[2], -2147483647 - 1);
}

TEST_F(ScoreTables, MissingFileLeavesTheTableAsItWas) {
  // With no file to open, the load keeps the slots. An empty file is different: it clears slots 1
  // to 9.
  std::filesystem::remove(home_.path("survivalscore.dat"));
  survivalNames[3] = "mem";
  survivalScores[3] = 33;
  LoadSurvivalScores();
  EXPECT_EQ(survivalNames[3], "mem");
  EXPECT_EQ(survivalScores[3], 33);
  ShowSurvivalScores();
  EXPECT_EQ(headless::current_frame().size(), 1u);  // only the title
  EXPECT_EQ(headless::current_frame()[0].text, "Top Survivors!");
}

TEST_F(ScoreTables, MergeAndSaveWriteTheExactBytes) {
  // Nine stored entries with a tie at 500; the new entry of 500 goes above it.
  home_.write("hiscore.dat",
              Records({{"Ann", "900"}, {"Bob", "800"}, {"Cy", "700"}, {"Di", "600"}, {"Ed", "500"},
                       {"Flo", "400"}, {"Gus", "300"}, {"Hal", "200"}, {"Ida", "100"}, {"Jo", "50"}}));
  // Jo is the tenth stored record, so the merge does not read it. All eleven slots are saved,
  // which is why the file ends with the empty slot 10 and its score 0.
  arcadeNames[0] = "New";
  arcadeScores[0] = 500;
  MergeArcadeScores();
  SaveArcadeScores();
  EXPECT_EQ(home_.read("hiscore.dat"),
            Records({{"Ann", "900"}, {"Bob", "800"}, {"Cy", "700"}, {"Di", "600"}, {"New", "500"},
                     {"Ed", "500"}, {"Flo", "400"}, {"Gus", "300"}, {"Hal", "200"}, {"Ida", "100"},
                     {"", "0"}}));
}

TEST_F(ScoreTables, MergeKeepsTiesInOrderAcrossTheWholeTable) {
  // Stored in file order a, b, c all at 10; the new entry 10 ends first and a
  // negative score sinks below the empty slot 10.
  home_.write("Mission.dat", Records({{"a", "10"}, {"b", "10"}, {"neg", "-5"}, {"c", "10"}}));
  // Before sorting, the slots hold new, a, b, neg, c and six empty entries. An empty entry counts
  // as score 0, so it ranks above -5.
  asteroidNames[0] = "new";
  asteroidScores[0] = 10;
  MergeAsteroidScores();
  const char* names[] = {"new", "a", "b", "c", "", "", "", "", "", "", "neg"};
  const int scores[] = {10, 10, 10, 10, 0, 0, 0, 0, 0, 0, -5};
  for (int i = 0; i < scoreTableSize; ++i) {
    EXPECT_EQ(asteroidNames[i], names[i]) << "slot " << i;
    EXPECT_EQ(asteroidScores[i], scores[i]) << "slot " << i;
  }
}

TEST_F(ScoreTables, MergeMovesALowNewEntryDownAndABestOneStaysOnTop) {
  struct Case { int newScore; int expectedSlot; };
  // The nine loaded scores run from 1000 to 200, so 150 and 100 both land in slot 9; the stored
  // 100 is not loaded and cannot tie. A score of -1 falls below the empty slot 10.
  const Case cases[] = {{1001, 0}, {950, 1}, {150, 9}, {100, 9}, {-1, 10}};
  for (const auto& c : cases) {
    home_.write("hiscore.dat", Records(TenRecords()));
    // A load leaves slot 10 alone, so the arrays are cleared to keep one case's result out of the
    // next.
    for (int i = 0; i < scoreTableSize; ++i) arcadeNames[i] = "", arcadeScores[i] = 0;
    arcadeNames[0] = "me";
    arcadeScores[0] = c.newScore;
    MergeArcadeScores();
    const int slot = static_cast<int>(std::find(arcadeNames, arcadeNames + scoreTableSize, "me") - arcadeNames);
    EXPECT_EQ(slot, c.expectedSlot) << c.newScore;
    EXPECT_TRUE(std::is_sorted(arcadeScores, arcadeScores + scoreTableSize, std::greater<int>()));
  }
}

TEST_F(ScoreTables, ShowDrawsTheTitleAndTenRecordsAsRead) {
  auto records = TenRecords();
  records[2].second = " 0800";  // drawn as read, not converted
  // Showing stops after ten records, one more than loading keeps, so this eleventh must not be
  // drawn.
  records.push_back({"eleventh", "1"});
  home_.write("survivalscore.dat", Records(records));
  ShowSurvivalScores();
  std::vector<headless::DrawCall> names, scores;
  int titles = 0;
  for (const auto& c : headless::current_frame()) {
    ASSERT_EQ(c.op, headless::Op::Text);
    EXPECT_EQ(c.scaleX, 1.0f);
    // The title shares x = 10 with the names, so it has to be picked out by its text before the
    // column test.
    if (c.text == "Top Survivors!") {
      ++titles;
      EXPECT_EQ(c.x, 10);
      EXPECT_EQ(c.y, 10);
    } else if (c.x == 10) {
      names.push_back(c);
    } else {
      scores.push_back(c);
    }
  }
  EXPECT_GE(titles, 1);
  ASSERT_EQ(names.size(), 10u);
  ASSERT_EQ(scores.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(names[i].text, records[i].first);
    // Rows are 30 apart from y = 50, so the tenth is at 320.
    EXPECT_EQ(names[i].y, 50 + 30 * i);
    EXPECT_EQ(scores[i].text, records[i].second);
    EXPECT_EQ(scores[i].x, 230);
    EXPECT_EQ(scores[i].y, 50 + 30 * i);
  }
}

TEST_F(ScoreTables, EmptyFileShowsTenEmptyRowsAndLoadsZeros) {
  home_.write("Mission.dat", "");
  ShowAsteroidScores();
  int empties = 0;
  for (const auto& c : headless::current_frame()) {
    if (c.text == "Top Scorers!") continue;
    EXPECT_EQ(c.text, "");
    ++empties;
  }
  // Ten rows with a name and a score each make 20 texts.
  EXPECT_EQ(empties, 20);
  asteroidScores[4] = 7;
  LoadAsteroidScores();
  EXPECT_EQ(asteroidScores[4], 0);
}

using namespace std::string_literals;

// A NUL byte ends a line just as a line feed does, and what follows it is
// the next line, so no later record shifts.
struct NulCase {
  const char* name;
  std::string bytes;
  std::vector<Entry> loaded;  // records 1 on, as (name, score text)
};
// GoogleTest calls this to print a case by name instead of dumping its bytes.
void PrintTo(const NulCase& c, std::ostream* os) { *os << c.name; }
class ScoreFileNul : public ScoreFiles, public ::testing::WithParamInterface<NulCase> {};
TEST_P(ScoreFileNul, EndsTheLineAndStartsTheNext) {
  home_.write("hiscore.dat", GetParam().bytes);
  LoadArcadeScores();
  const auto& want = GetParam().loaded;
  for (int slot = 1; slot <= 9; ++slot) {
    const std::size_t k = static_cast<std::size_t>(slot - 1);
    // Slots past the expected records must be empty. An expected score text without digits, such
    // as "Bob", goes through string_to_int like the others.
    EXPECT_EQ(arcadeNames[slot], k < want.size() ? want[k].first : "") << slot;
    EXPECT_EQ(arcadeScores[slot], k < want.size() ? string_to_int(want[k].second) : 0) << slot;
  }
  // The table shown reads the same lines.
  ShowArcadeScores();
  std::vector<std::string> rows;
  for (const auto& c : headless::current_frame())
    if (c.text != "Top Scorers!") rows.push_back(c.text);
  // Texts come in pairs, so record k is at rows 2k and 2k + 1.
  ASSERT_EQ(rows.size(), 20u);
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(rows[2 * k], want[k].first);
    EXPECT_EQ(rows[2 * k + 1], want[k].second);
  }
}
// In NulBeforeTheLineBreak the NUL ends "Ann" and the CR LF after it ends an empty line, so "500"
// becomes the next name. Literals are split after a NUL when a digit follows, because "\0500"
// would be read as the octal escape \050 and a 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreFileNul,
    ::testing::Values(
        NulCase{"NulInsteadOfALineBreak", "Ann\0" "500\r\nBob\r\n400\r\n"s, {{"Ann", "500"}, {"Bob", "400"}}},
        NulCase{"NulBeforeTheLineBreak", "Ann\0\r\n500\r\nBob\r\n400\r\n"s,
                {{"Ann", ""}, {"500", "Bob"}, {"400", ""}}},
        NulCase{"NulInTheScore", "Ann\r\n5\0" "00\r\nBob\r\n400\r\n"s, {{"Ann", "5"}, {"00", "Bob"}, {"400", ""}}},
        NulCase{"NulAtTheEnd", "Ann\r\n500\0"s, {{"Ann", "500"}}},
        NulCase{"OnlyNuls", "\0\0\0\0"s, {{"", ""}, {"", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged file of any size costs the menu, which shows the table every
// frame, no more than what one screen shows.
TEST_F(ScoreTables, AHugeFileShowsOnlyWhatFitsOnTheScreen) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each record takes 14 bytes, so 20 MB holds about 1.5 million of them.
  std::string shortLines;
  while (shortLines.size() < (20u << 20)) shortLines += "Pilot\r\n12345\r\n";
  for (const Case& c : {Case{"one 20 MB line", std::string(20u << 20, 'W')}, Case{"20 MB of records", shortLines},
                        Case{"a 3 MB name", std::string(3u << 20, 'n') + "\r\n7\r\n"}}) {
    SCOPED_TRACE(c.what);
    home_.write("survivalscore.dat", c.bytes);
    // Ends the previous pass's frame, so its draw calls are not counted again.
    present_frame(0);
    ShowSurvivalScores();
    std::size_t drawn = 0;
    for (const auto& call : headless::current_frame()) {
      EXPECT_LE(call.text.size(), static_cast<std::size_t>(kWidestScreenWidth) + 1);
      drawn += call.text.size();
    }
    // 21 texts are the title, ten names and ten scores.
    EXPECT_LE(drawn, 21u * (kWidestScreenWidth + 1));
    LoadSurvivalScores();  // a bounded read: nothing to assert but that it ends
    EXPECT_LE(survivalNames[1].size(), core::kTextFileCap);
  }
}

TEST(StorableNameChars, PrintableBytesOnly) {
  // The accepted codes include both ends of the ranges 32 to 126 and 160 to 255; the refused ones
  // include their direct neighbours and values outside a byte.
  for (int code : {32, 65, 126, 160, 200, 255}) EXPECT_TRUE(IsStorableNameChar(code)) << code;
  for (int code : {0, 8, 9, 10, 13, 27, 31, 127, 128, 159, 256, 0x263A, -1}) EXPECT_FALSE(IsStorableNameChar(code)) << code;
}

}  // namespace
