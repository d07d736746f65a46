// Start-up's share of the world table: the first fetch of the Arcade page and
// the one tokenizer of the run, which the menu parses into when it starts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "local_score_service.h"
#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/headless/headless.h"
#include "startup/game_state.h"
#include "startup/startup.h"
#include "tests/startup/temp_settings_home.h"

namespace {

using Paths = std::vector<std::string>;

class StartupWorldTable : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    unsetenv("FIZZWICK_SCORE_HOST");
    unsetenv("FIZZWICK_SCORE_PASSWORD");
  }
  void TearDown() override {
    unsetenv("FIZZWICK_SCORE_HOST");
    unsetenv("FIZZWICK_SCORE_PASSWORD");
  }
  // Runs start-up and returns all it wrote to standard output and error.
  std::string Run() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunStartup();
    const std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }
  TempSettingsHome home_;
};

TEST_F(StartupWorldTable, FetchesTheArcadePageAndLeavesAnEmptyTokenizer) {
  LocalScoreService service([](const std::string&) { return LocalScoreService::Ok("[ann][500]<br>[bob][300]\n"); });
  setenv("FIZZWICK_SCORE_HOST", service.host().c_str(), 1);
  setenv("FIZZWICK_SCORE_PASSWORD", "Zq7wX3", 1);
  const std::string printed = Run();
  EXPECT_EQ(service.paths(), (Paths{kArcadeScorePage}));
  EXPECT_EQ(worldScoreText, "[ann][500]<br>[bob][300]");
  ASSERT_NE(worldScoreTokenizer, nullptr);
  EXPECT_EQ(worldScoreTokenizer->Count(), 0);
  EXPECT_EQ(worldScoreTokenizer->HasMoreTokens(), 0);
  EXPECT_EQ(worldScoreTokenizer->GetText(), "");
  // The menu's parse at its start fills it.
  ParseWorldScores();
  EXPECT_EQ(worldScoreTokenizer->ToArray(), (std::vector<std::string>{"[ann][500]", "[bob][300]"}));
  // The password is a setting and nothing more: never printed.
  EXPECT_EQ(scoreServicePassword, "Zq7wX3");
  EXPECT_EQ(printed.find("Zq7wX3"), std::string::npos);
  EXPECT_EQ(printed.find(service.host()), std::string::npos);
}

// A service that takes the request and never answers, or answers one byte a
// second, holds start-up for the default limit, 3 s, and start-up then goes
// on with an empty table.
TEST_F(StartupWorldTable, AServiceThatDoesNotAnswerHoldsStartUpForOneLimit) {
  for (const auto& c : LocalScoreService::UnansweringReplies()) {
    SCOPED_TRACE(c.what);
    startupDone = 0;  // start-up runs once per program; each case is a new start
    worldScoreText.clear();
    LocalScoreService service([&c](const std::string&) { return c.reply; });
    setenv("FIZZWICK_SCORE_HOST", service.host().c_str(), 1);
    Run();
    const auto done = std::chrono::steady_clock::now();
    ASSERT_EQ(service.accepted().size(), 1u);
    const double waited = std::chrono::duration<double>(done - service.accepted()[0]).count();
    EXPECT_GE(waited, 2.9);
    EXPECT_LT(waited, 3.0 + 1.5);
    EXPECT_EQ(worldScoreText, "");
    ASSERT_NE(worldScoreTokenizer, nullptr);
  }
}

TEST_F(StartupWorldTable, WithoutAServiceTheTokenizerStillExists) {
  Run();
  EXPECT_EQ(worldScoreText, "");
  ASSERT_NE(worldScoreTokenizer, nullptr);
  EXPECT_EQ(worldScoreTokenizer->Count(), 0);
}

}  // namespace
