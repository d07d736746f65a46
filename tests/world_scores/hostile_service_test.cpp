// A score service that answers with pages the game never expects, or does
// not answer at all: what the game keeps of a page, what it draws of it, and
// how long it waits, against a service on 127.0.0.1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "local_score_service.h"
#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game's font, loaded once.
int GameFont() {
  static const int font = [] {
    RegisterEmbeddedAssets();
    return load_image_font("incbin::QV01.TTF", 20, 4);
  }();
  return font;
}

class HostileService : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    saved_ = core::http_time_limits();
    for (const char* v : {"FIZZWICK_SCORE_HOST", "FIZZWICK_SCORE_PASSWORD", "FIZZWICK_SCORE_CONNECT_TIMEOUT_MS",
                          "FIZZWICK_SCORE_TIMEOUT_MS"})
      unsetenv(v);
    scoreServiceConnectLimitMs = 1500;
    scoreServiceTotalLimitMs = 3000;
    scoreServicePassword = "pw1234";
    worldScoreText = "old table";
    worldScoreStream = 0;
    worldTableIsSurvival = worldTableIsAsteroid = 0;
    worldScoreTokenizer = new TextTokenizer();
  }
  void TearDown() override {
    delete worldScoreTokenizer;
    worldScoreTokenizer = nullptr;
    scoreServiceHost.clear();
    scoreServicePassword.clear();
    core::set_http_time_limits(saved_.connectMs, saved_.totalMs);
  }
  core::HttpTimeLimits saved_;
};

// ---------------------------------------------------------------- one long line

// Rows of the recorded frame: the text calls after each title.
std::vector<std::vector<std::string>> RowsOf(const std::vector<headless::DrawCall>& frame) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& c : frame) {
    if (c.op != headless::Op::Text) continue;
    if (c.x == 10 && c.y == 5) rows.emplace_back();
    else if (!rows.empty()) rows.back().push_back(c.text);
  }
  return rows;
}

struct LongLine {
  const char* name;
  std::string line;  // the page's one line (no LF, CR or NUL in it)
};
void PrintTo(const LongLine& c, std::ostream* os) { *os << c.name; }

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  s.reserve(n);
  while (s.size() < n) {
    const char c = static_cast<char>(rng() & 0xFF);
    if (c != '\n' && c != '\r' && c != '\0') s.push_back(c);
  }
  return s;
}

std::string Repeat(const std::string& piece, std::size_t n) {
  std::string s;
  while (s.size() < n) s += piece;
  return s;
}

class WorldPageLine : public HostileService, public ::testing::WithParamInterface<LongLine> {};

// A page of one line of a megabyte: no more is kept than the table's rows can
// show, the rows are those of the kept text by the usual rules, and a frame
// draws no more of any row than fits on the screen.
TEST_P(WorldPageLine, KeepsAndDrawsOnlyWhatTheTableCanShow) {
  const std::string& line = GetParam().line;
  LocalScoreService service([&line](const std::string&) { return LocalScoreService::Ok(line); });
  scoreServiceHost = service.host();
  FetchWorldScorePage(kArcadeScorePage);
  ASSERT_EQ(service.requests().size(), 1u);
  ASSERT_GT(line.size(), static_cast<std::size_t>(kWorldLineKeptChars));
  // The start of the line, no more.
  EXPECT_EQ(worldScoreText, line.substr(0, kWorldLineKeptChars));
  ParseWorldScores();
  std::size_t kept = 0;
  const std::vector<std::string> tokens = worldScoreTokenizer->ToArray();
  for (const auto& t : tokens) kept += t.size();
  EXPECT_LE(kept, static_cast<std::size_t>(kWorldLineKeptChars));

  // On the widest screen with the game's font, over a few frames.
  ASSERT_NE(GameFont(), 0);
  set_image_font(GameFont());
  ASSERT_EQ(open_graphics(1024, 768, 0, 60, 0), 1);
  for (int frame = 0; frame < 3; ++frame) {
    present_frame(0);
    DrawWorldScores();
    const auto rows = RowsOf(headless::current_frame());
    ASSERT_EQ(rows.size(), std::min<std::size_t>(tokens.size(), kWorldTableRows));
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 2u);
      const WorldRow row = WorldRowOf(tokens[i]);
      EXPECT_EQ(rows[i][0], TextThatFits(row.name, 10, 0.5f)) << "row " << i;
      EXPECT_EQ(rows[i][1], TextThatFits(row.score, 230, 0.5f)) << "row " << i;
      for (int k = 0; k < 2; ++k) {
        // What is drawn starts its last glyph left of the right edge.
        const std::string& t = rows[i][k];
        const double room = 1024.0 - (k == 0 ? 10 : 230);
        if (!t.empty()) {
          EXPECT_LT(text_width(t.substr(0, t.size() - 1)) * 0.5, room) << "row " << i;
        }
        glyphs += t.size();
      }
    }
    // At most a screen's width of half-size glyphs per text.
    EXPECT_LE(glyphs, rows.size() * 2 * (2 * kWidestScreenWidth + 2));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WorldPageLine,
    ::testing::Values(LongLine{"RandomBytes", RandomBytes(1000000, 15)}, LongLine{"BracketPairs", Repeat("][", 1000000)},
                      LongLine{"OneHugeName", "[" + std::string(1000000, 'n') + "][5]"},
                      LongLine{"OnlyBreaks", Repeat("<br>", 1000000)},
                      LongLine{"ManyEntries", Repeat("[somebody][123456]<br>", 1000000)}),
    [](const auto& info) { return std::string(info.param.name); });

// A line no longer than what is kept is kept whole.
TEST_F(HostileService, AnOrdinaryPageIsKeptWhole) {
  const std::string line = Repeat("[somebody][123456]<br>", kWorldLineKeptChars - 30);
  ASSERT_LE(line.size(), static_cast<std::size_t>(kWorldLineKeptChars));
  LocalScoreService service([&line](const std::string&) { return LocalScoreService::Ok(line + "\r\n"); });
  scoreServiceHost = service.host();
  FetchWorldScorePage(kExtendScorePage);
  EXPECT_EQ(worldScoreText, line);
}

// The kept share of a line covers what any row can show: the narrowest glyph
// of the game's font at the table's half size, from the name's place and from
// the score's to the right edge of the widest screen, with the brackets.
TEST_F(HostileService, WhatIsKeptCoversTheWidestRow) {
  ASSERT_NE(GameFont(), 0);
  const core::FontData* font = core::font_get(GameFont());
  ASSERT_NE(font, nullptr);
  int narrowest = 1000;
  for (int c = 32; c < 256; ++c)
    if (!(c >= 127 && c < 160) && font->glyphs[c].advance > 0) narrowest = std::min(narrowest, font->glyphs[c].advance);
  ASSERT_GT(narrowest, 0);
  const double perPixel = 0.5 * narrowest;
  const double nameChars = (kWidestScreenWidth - 10) / perPixel + 1;
  const double scoreChars = (kWidestScreenWidth - 230) / perPixel + 1;
  EXPECT_GE(kWorldRowChars, nameChars + scoreChars + 4);
  EXPECT_EQ(kWorldLineKeptChars, kWorldTableRows * kWorldRowChars);
}

// ---------------------------------------------------------------- the time limits

struct LimitCase {
  const char* name;
  std::optional<std::string> connect, total;  // nullopt: the variable is unset
  long connectMs, totalMs;                    // the limits in force after
  bool complains;                              // something said on standard error
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
class ServiceTimeLimits : public HostileService, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ServiceTimeLimits, ComeFromTheEnvironment) {
  const LimitCase& c = GetParam();
  if (c.connect) setenv("FIZZWICK_SCORE_CONNECT_TIMEOUT_MS", c.connect->c_str(), 1);
  if (c.total) setenv("FIZZWICK_SCORE_TIMEOUT_MS", c.total->c_str(), 1);
  core::set_http_time_limits(1, 1);
  testing::internal::CaptureStderr();
  ReadScoreServiceSettings();
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("FIZZWICK_SCORE_CONNECT_TIMEOUT_MS");
  unsetenv("FIZZWICK_SCORE_TIMEOUT_MS");
  EXPECT_EQ(core::http_time_limits().connectMs, c.connectMs);
  EXPECT_EQ(core::http_time_limits().totalMs, c.totalMs);
  EXPECT_EQ(!err.empty(), c.complains) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceTimeLimits,
    ::testing::Values(LimitCase{"Defaults", std::nullopt, std::nullopt, 1500, 3000, false},
                      LimitCase{"BothSet", "800", "2000", 800, 2000, false},
                      LimitCase{"OnlyTotal", std::nullopt, "10000", 1500, 10000, false},
                      LimitCase{"Empty", "", "", 1500, 3000, false},
                      LimitCase{"Extremes", "1", "600000", 1, 600000, false},
                      LimitCase{"Zero", "0", "-5", 1500, 3000, true},
                      LimitCase{"NotNumbers", "fast", "12ms", 1500, 3000, true},
                      LimitCase{"TooLong", "600001", "99999999999999999999", 1500, 3000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// How a service fails to answer.
enum class Hostile { Silent, OneByteASecond };
struct WaitCase {
  const char* name;
  Hostile how;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
LocalScoreService::Handler Answering(Hostile how) {
  return [how](const std::string&) {
    return how == Hostile::Silent ? LocalScoreService::kSilent
                                  : LocalScoreService::Trickle(LocalScoreService::Ok("[ann][500]"));
  };
}
constexpr double kSlack = 1.5;  // seconds on top of a limit, for a loaded machine

class HostileWait : public HostileService, public ::testing::WithParamInterface<WaitCase> {};

// With the limits a player gets by default, a world-table fetch is given up
// after 3 s, the window answering all the while.
TEST_P(HostileWait, AFetchEndsAtTheTotalLimit) {
  ReadScoreServiceSettings();
  LocalScoreService service(Answering(GetParam().how));
  scoreServiceHost = service.host();
  int pumps = 0;
  headless::set_pump_hook([&pumps](int) { ++pumps; });
  const auto start = Clock::now();
  FetchWorldScorePage(kSurvivalScorePage);
  const double waited = SecondsSince(start);
  EXPECT_EQ(worldScoreText, "old table");
  EXPECT_GE(waited, 2.9);
  EXPECT_LT(waited, 3.0 + kSlack);
  EXPECT_GT(pumps, 50);  // events handled every few milliseconds
}

// A name entry's submission asks the page first; when that is not answered
// nothing more is sent, so it waits one limit, not two.
TEST_P(HostileWait, ASubmissionEndsAtTheTotalLimitOfItsFirstRequest) {
  ReadScoreServiceSettings();
  LocalScoreService service(Answering(GetParam().how));
  scoreServiceHost = service.host();
  const auto start = Clock::now();
  SubmitWorldScore(kArcadeScorePage, "Ann", 500);
  const double waited = SecondsSince(start);
  EXPECT_LT(waited, 3.0 + kSlack);
  EXPECT_EQ(service.paths(), (std::vector<std::string>{kArcadeScorePage}));
}

// Each of a submission's two requests has a limit of its own: a page that
// answers just in time followed by a submission that is never answered
// holds the game for close to two limits, never more.
TEST_P(HostileWait, ASubmissionWaitsAtMostTheLimitOfEachOfItsTwoRequests) {
  ReadScoreServiceSettings();
  const Hostile how = GetParam().how;
  LocalScoreService service([how](const std::string& path) {
    return path.find('?') == std::string::npos ? LocalScoreService::After(2500, LocalScoreService::Ok("[ann][500]"))
                                               : Answering(how)(path);
  });
  scoreServiceHost = service.host();
  const auto start = Clock::now();
  SubmitWorldScore(kArcadeScorePage, "Ann", 500);
  const double waited = SecondsSince(start);
  EXPECT_GE(waited, 5.4);
  EXPECT_LT(waited, 6.0 + kSlack);
  EXPECT_EQ(service.paths().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Services, HostileWait,
                         ::testing::Values(WaitCase{"Silent", Hostile::Silent},
                                           WaitCase{"OneByteASecond", Hostile::OneByteASecond}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits set in the environment are the ones a request keeps to.
TEST_F(HostileService, AShorterLimitFromTheEnvironmentHolds) {
  setenv("FIZZWICK_SCORE_TIMEOUT_MS", "400", 1);
  ReadScoreServiceSettings();
  unsetenv("FIZZWICK_SCORE_TIMEOUT_MS");
  LocalScoreService service(Answering(Hostile::OneByteASecond));
  scoreServiceHost = service.host();
  const auto start = Clock::now();
  FetchWorldScorePage(kArcadeScorePage);
  const double waited = SecondsSince(start);
  EXPECT_GE(waited, 0.35);
  EXPECT_LT(waited, 0.4 + kSlack);
  EXPECT_EQ(worldScoreText, "old table");
}

}  // namespace
