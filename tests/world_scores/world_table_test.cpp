#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"

namespace {

const std::string kNine(9, ' ');
const std::string kTen(10, ' ');

struct Row {
  std::string name, score;
};

class WorldTable : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    worldTableIsSurvival = worldTableIsAsteroid = 0;
    worldScoreText.clear();
    worldScoreTokenizer = new TextTokenizer();
  }
  void TearDown() override {
    delete worldScoreTokenizer;
    worldScoreTokenizer = nullptr;
  }

  // Parses the page line and draws the table into a fresh frame.
  void ParseAndDraw(const std::string& page) {
    worldScoreText = page;
    ParseWorldScores();
    Draw();
  }
  void Draw() {
    present_frame(0);
    DrawWorldScores();
  }

  std::vector<headless::DrawCall> TextCalls() {
    std::vector<headless::DrawCall> out;
    for (const auto& c : headless::current_frame())
      if (c.op == headless::Op::Text) out.push_back(c);
    return out;
  }
  // The rows drawn, checked for their places: each row is a title at
  // (10, 5), the name at (10, 20 + 15 i) and the score at (230, 20 + 15 i),
  // all at half size.
  std::vector<Row> Rows(const std::string& title = "Worlds Greatest!") {
    const auto calls = TextCalls();
    EXPECT_EQ(calls.size() % 3, 0u);
    std::vector<Row> rows;
    for (std::size_t k = 0; k + 2 < calls.size(); k += 3) {
      const float y = 20.0f + 15.0f * static_cast<float>(rows.size());
      EXPECT_EQ(calls[k].text, title);
      EXPECT_EQ(calls[k].x, 10);
      EXPECT_EQ(calls[k].y, 5);
      EXPECT_EQ(calls[k + 1].x, 10);
      EXPECT_EQ(calls[k + 1].y, y);
      EXPECT_EQ(calls[k + 2].x, 230);
      EXPECT_EQ(calls[k + 2].y, y);
      for (std::size_t j = k; j < k + 3; ++j) {
        EXPECT_EQ(calls[j].scaleX, 0.5f);
        EXPECT_EQ(calls[j].scaleY, 0.5f);
      }
      rows.push_back({calls[k + 1].text, calls[k + 2].text});
    }
    return rows;
  }
};

bool operator==(const Row& a, const Row& b) { return a.name == b.name && a.score == b.score; }
void PrintTo(const Row& r, std::ostream* os) { *os << "{\"" << r.name << "\", \"" << r.score << "\"}"; }

TEST_F(WorldTable, TwoEntriesDrawNameAndSpacedScore) {
  ParseAndDraw("[ann][500]<br>[bob][300]");
  EXPECT_EQ(Rows(), (std::vector<Row>{{"ann ", kNine + "500"}, {"bob ", kNine + "300"}}));
}

TEST_F(WorldTable, TrailingBreakGivesALastEmptyRow) {
  ParseAndDraw("[ann][500]<br>");
  EXPECT_EQ(Rows(), (std::vector<Row>{{"ann ", kNine + "500"}, {"", ""}}));
}

TEST_F(WorldTable, EmptyPageShowsTheTitleAndOneEmptyRow) {
  ParseAndDraw("");
  EXPECT_EQ(Rows(), (std::vector<Row>{{"", ""}}));
}

TEST_F(WorldTable, NothingIsDrawnBeforeAnyParse) {
  Draw();
  EXPECT_TRUE(TextCalls().empty());
}

TEST_F(WorldTable, NoTokenizerDrawsAndParsesNothing) {
  delete worldScoreTokenizer;
  worldScoreTokenizer = nullptr;
  worldScoreText = "[ann][500]";
  EXPECT_EQ(ParseWorldScores(), 0);
  Draw();
  EXPECT_TRUE(TextCalls().empty());
}

TEST_F(WorldTable, TitleFollowsTheTableFlags) {
  worldTableIsSurvival = 1;
  ParseAndDraw("[a][1]");
  EXPECT_EQ(Rows("Worlds Greatest Survivors!").size(), 1u);
  worldTableIsAsteroid = 1;  // survival still wins
  Draw();
  EXPECT_EQ(Rows("Worlds Greatest Survivors!").size(), 1u);
  worldTableIsSurvival = 0;
  Draw();
  EXPECT_EQ(Rows("Worlds Greatest Asteroid Belters!").size(), 1u);
}

// Bodies the service might send that do not follow the format: each draws
// without reading past the text, by the same rule as a good entry.
struct EntryCase {
  std::string entry;
  Row row;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
  static const char kHex[] = "0123456789abcdef";
  *os << '"';
  for (unsigned char ch : c.entry) {
    if (ch >= 32 && ch < 127) *os << ch;
    else *os << "\\x" << kHex[ch >> 4] << kHex[ch & 15];
  }
  *os << '"';
}
class WorldTableEntry : public WorldTable, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(WorldTableEntry, DrawsByTheBracketRule) {
  ParseAndDraw(GetParam().entry);
  EXPECT_EQ(Rows(), (std::vector<Row>{GetParam().row}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldTableEntry,
    ::testing::Values(
        // No "][": the whole entry, brackets removed, stands as the score.
        EntryCase{"[lonely]", {"", "lonely"}}, EntryCase{"plain words", {"", "plain words"}},
        EntryCase{"[ann][lots]", {"ann ", kNine + "lots"}}, EntryCase{"[][]", {" ", kNine}},
        EntryCase{"[ann][", {"ann ", kNine}}, EntryCase{"ann][500", {"ann", kTen + "500"}},
        EntryCase{"][", {"", kTen}}, EntryCase{"[a][1][2]", {"a ", kNine + "1" + kTen + "2"}},
        // The pair stands further right than the shortened text reaches: no
        // score text, and the name is the whole text.
        EntryCase{"[[[[[[[[[[[[x][", {"x" + kTen, ""}}, EntryCase{"[[[[", {"", ""}},
        EntryCase{"[\xE9l\xE8ne][-12]", {"\xE9l\xE8ne ", kNine + "-12"}}));

TEST_F(WorldTable, AtMostFiftyRowsAndTheSameRowsNextFrame) {
  std::string page;
  for (int i = 0; i < 80; ++i) page += "[p" + std::to_string(i) + "][" + std::to_string(1000 - i) + "]<br>";
  ParseAndDraw(page);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[0], (Row{"p0 ", kNine + "1000"}));
  EXPECT_EQ(rows[49], (Row{"p49 ", kNine + "951"}));
  Draw();  // the cursor went back to the top after the draw
  const auto again = Rows();
  ASSERT_EQ(again.size(), 50u);
  EXPECT_EQ(again[0], rows[0]);
  EXPECT_EQ(worldScoreTokenizer->Count(), 81);
}

TEST_F(WorldTable, DrawLeavesTextAtFullSize) {
  set_draw_color(10, 20, 30);
  ParseAndDraw("[ann][500]");
  draw_text("after", 0, 0);
  const auto calls = TextCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().scaleX, 1.0f);
  EXPECT_EQ(calls.back().scaleY, 1.0f);
  // The table itself is drawn from a reset state: white.
  EXPECT_EQ(calls.front().r, 255);
  EXPECT_EQ(calls.front().g, 255);
}

TEST_F(WorldTable, AHugeLineDrawsItsRows) {
  const std::string name(400000, 'n');
  ParseAndDraw("[" + name + "][7]<br>[b][2]");
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // The name is drawn only as far as the screen reaches; the rest of the
  // row and the next row are whole.
  EXPECT_EQ(rows[0], (Row{TextThatFits(name + " ", 10, 0.5f), kNine + "7"}));
  EXPECT_LT(rows[0].name.size(), 2 * static_cast<std::size_t>(kWidestScreenWidth) + 1);
  EXPECT_EQ(rows[1], (Row{"b ", kNine + "2"}));
}

// Names cut from the row as every occurrence of the score text, including
// ones that overlap each other or sit inside the name.
TEST_F(WorldTable, ScoreTextIsCutFromTheNameWhereverItStands) {
  ParseAndDraw("[aa" + kNine + "1][1]");  // the name holds the score text
  EXPECT_EQ(Rows(), (std::vector<Row>{{"aa ", kNine + "1"}}));
}

// A long run that nearly matches the tail at every place: the row is still
// cut exactly, and in time the menu can afford every frame.
TEST_F(WorldTable, ANearlyRepeatingLongEntryDrawsExactly) {
  const std::string a(300000, 'a');
  const std::string entry = std::string(10, '[') + a + "][" + a + "b";
  const WorldRow row = WorldRowOf(entry);
  EXPECT_EQ(row.name, a + std::string(10, ' '));
  EXPECT_EQ(row.score, a + "b");
  ParseAndDraw(entry);
  for (int frame = 0; frame < 3; ++frame) {
    Draw();
    EXPECT_EQ(Rows(), (std::vector<Row>{{TextThatFits(row.name, 10, 0.5f), TextThatFits(row.score, 230, 0.5f)}}));
  }
}

}  // namespace
