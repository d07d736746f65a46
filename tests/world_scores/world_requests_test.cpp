#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "local_score_service.h"
#include "modes/world_scores.h"
#include "platform/core/core_controls.h"
#include "platform/core/streams_internal.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"

namespace {

using Paths = std::vector<std::string>;
const std::string kPage = "/members/dorvin/Fizzwick_Survival.php";

// The query of a path split into its keys and values, in order.
std::vector<std::pair<std::string, std::string>> QueryOf(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::size_t q = path.find('?');
  if (q == std::string::npos) return out;
  std::string rest = path.substr(q + 1);
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t amp = rest.find('&', start);
    if (amp == std::string::npos) amp = rest.size();
    const std::string pair = rest.substr(start, amp - start);
    const std::size_t eq = pair.find('=');
    out.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    start = amp + 1;
  }
  return out;
}

class WorldRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    core::set_http_time_limits(2000, 5000);
    scoreServicePassword = "pw1234";
    worldScoreText = "old table";
    worldScoreStream = 0;
  }
  void TearDown() override {
    core::set_http_time_limits(1500, 3000);  // the defaults
    scoreServiceHost.clear();
    scoreServicePassword.clear();
  }
  void Use(LocalScoreService& service) { scoreServiceHost = service.host(); }
};

// ---------------------------------------------------------------- the world-table fetch

TEST_F(WorldRequests, FetchSendsAPlainGetOfThePage) {
  LocalScoreService service([](const std::string&) { return LocalScoreService::Ok("[ann][500]<br>[bob][300]<br>\n"); });
  Use(service);
  FetchWorldScorePage("/members/dorvin/Fizzwick_2.php");
  EXPECT_EQ(worldScoreText, "[ann][500]<br>[bob][300]<br>");
  EXPECT_EQ(worldScoreStream, 0);  // closed and not kept
  EXPECT_EQ(service.requests(),
            (Paths{"GET /members/dorvin/Fizzwick_2.php HTTP/1.0\r\nHost: " + service.host() + "\r\n\r\n"}));
}

TEST_F(WorldRequests, FetchKeepsTheLastOfAtMostFiftyLines) {
  struct Case {
    int lines;
    std::string kept;
  };
  for (const Case& c : {Case{1, "line1"}, Case{49, "line49"}, Case{50, "line50"}, Case{51, "line50"}, Case{400, "line50"}}) {
    SCOPED_TRACE(c.lines);
    std::string body;
    for (int i = 1; i <= c.lines; ++i) body += "line" + std::to_string(i) + "\r\n";
    LocalScoreService service([body](const std::string&) { return LocalScoreService::Ok(body); });
    Use(service);
    FetchWorldScorePage(kArcadeScorePage);
    EXPECT_EQ(worldScoreText, c.kept);
  }
}

TEST_F(WorldRequests, FetchThatFindsNoPageKeepsTheOldTable) {
  struct Case {
    const char* what;
    std::string reply;
  };
  for (const auto& c : {Case{"not found", LocalScoreService::NotFound()}, Case{"empty body", LocalScoreService::Ok("")},
                        Case{"not HTTP", "garbage\r\n\r\n[x][1]"}}) {
    SCOPED_TRACE(c.what);
    LocalScoreService service([&c](const std::string&) { return c.reply; });
    Use(service);
    FetchWorldScorePage(kExtendScorePage);
    EXPECT_EQ(worldScoreText, "old table");
    EXPECT_EQ(service.requests().size(), 1u);
  }
}

TEST_F(WorldRequests, FetchFromAnUnreachableHostKeepsTheOldTable) {
  scoreServiceHost = "127.0.0.1:" + std::to_string(ClosedLocalPort());
  FetchWorldScorePage(kArcadeScorePage);
  EXPECT_EQ(worldScoreText, "old table");
  EXPECT_EQ(worldScoreStream, 0);
}

TEST_F(WorldRequests, ASilentServiceEndsAsAFailedFetch) {
  core::set_http_time_limits(200, 500);
  LocalScoreService service([](const std::string&) { return LocalScoreService::kSilent; });
  Use(service);
  FetchWorldScorePage(kArcadeScorePage);
  EXPECT_EQ(worldScoreText, "old table");
}

// ---------------------------------------------------------------- the score submission

// Answers every page; records the requests.
LocalScoreService::Handler AnswerAll() {
  return [](const std::string&) { return LocalScoreService::Ok("thanks"); };
}

TEST_F(WorldRequests, SubmissionGetsThePageThenSendsTheScore) {
  LocalScoreService service(AnswerAll());
  Use(service);
  SubmitWorldScore(kPage, "Zoe", 4321);
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], "GET " + kPage + " HTTP/1.0\r\nHost: " + service.host() + "\r\n\r\n");
  EXPECT_EQ(requests[1],
            "GET " + kPage + "?password=pw1234&name=Zoe&score=4321 HTTP/1.0\r\nHost: " + service.host() + "\r\n\r\n");
}

struct NameCase {
  std::string name, encoded;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.encoded << '"'; }
class SubmittedName : public WorldRequests, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SubmittedName, IsPercentEncodedAndAddsNoKey) {
  LocalScoreService service(AnswerAll());
  Use(service);
  SubmitWorldScore(kPage, GetParam().name, 77);
  const auto paths = service.paths();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], kPage);
  EXPECT_EQ(paths[1], kPage + "?password=pw1234&name=" + GetParam().encoded + "&score=77");
  using KV = std::pair<std::string, std::string>;
  EXPECT_EQ(QueryOf(paths[1]), (std::vector<KV>{{"password", "pw1234"}, {"name", GetParam().encoded}, {"score", "77"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubmittedName,
    ::testing::Values(NameCase{"A B", "A%20B"}, NameCase{"  ", "%20%20"}, NameCase{"a&b=c", "a%26b%3Dc"},
                      NameCase{"&score=1", "%26score%3D1"}, NameCase{"100%+", "100%25%2B"},
                      NameCase{"Az09-._~", "Az09-._~"}, NameCase{"?#/[]", "%3F%23%2F%5B%5D"},
                      NameCase{"\xA0\xE9\xFF", "%A0%E9%FF"}, NameCase{"\x9F\x80", "%9F%80"},
                      NameCase{"a\r\nHost", "a%0D%0AHost"}, NameCase{std::string("x\0y", 3), "x%00y"},
                      NameCase{"", ""}));

TEST_F(WorldRequests, ScoreGoesInDecimal) {
  for (const auto& [score, text] : std::vector<std::pair<int, std::string>>{
           {0, "0"}, {7, "7"}, {-250, "-250"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}}) {
    SCOPED_TRACE(text);
    LocalScoreService service(AnswerAll());
    Use(service);
    SubmitWorldScore(kPage, "n", score);
    const auto paths = service.paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(QueryOf(paths[1]).back(), (std::pair<std::string, std::string>{"score", text}));
  }
}

TEST_F(WorldRequests, PasswordCannotAddKeysEither) {
  scoreServicePassword = "a&b c";
  LocalScoreService service(AnswerAll());
  Use(service);
  SubmitWorldScore(kPage, "n", 1);
  const auto paths = service.paths();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[1], kPage + "?password=a%26b%20c&name=n&score=1");
}

TEST_F(WorldRequests, NoScoreIsSentWhenThePlainGetFails) {
  struct Case {
    const char* what;
    std::string reply;
  };
  for (const auto& c : {Case{"not found", LocalScoreService::NotFound()},
                        Case{"server error", "HTTP/1.0 500 Oops\r\n\r\n"}, Case{"not HTTP", "nonsense\r\n\r\n"}}) {
    SCOPED_TRACE(c.what);
    // Only the bare page fails; a submission would be answered.
    LocalScoreService service([&c](const std::string& path) {
      return path.find('?') == std::string::npos ? c.reply : LocalScoreService::Ok("thanks");
    });
    Use(service);
    SubmitWorldScore(kPage, "Zoe", 10);
    EXPECT_EQ(service.paths(), (Paths{kPage}));
  }
}

TEST_F(WorldRequests, NoScoreIsSentWhenThePlainGetRunsOutOfTime) {
  core::set_http_time_limits(200, 500);
  LocalScoreService service([](const std::string& path) {
    return path.find('?') == std::string::npos ? LocalScoreService::kSilent : LocalScoreService::Ok("thanks");
  });
  Use(service);
  SubmitWorldScore(kPage, "Zoe", 10);
  EXPECT_EQ(service.paths(), (Paths{kPage}));
}

TEST_F(WorldRequests, SubmissionToAnUnreachableHostEndsQuietly) {
  scoreServiceHost = "127.0.0.1:" + std::to_string(ClosedLocalPort());
  EXPECT_EQ(SubmitWorldScore(kPage, "Zoe", 10), 0);
  // The service is back: the next submission goes through as a pair.
  LocalScoreService service(AnswerAll());
  Use(service);
  SubmitWorldScore(kPage, "Zoe", 10);
  EXPECT_EQ(service.paths().size(), 2u);
}

TEST_F(WorldRequests, RequestsLeaveNoStreamOpen) {
  LocalScoreService service(AnswerAll());
  Use(service);
  // The stream table numbers its streams upwards: every handle between two
  // probes belongs to the requests made in between.
  const int before = core::stream_from_bytes({'x'});
  ASSERT_NE(before, 0);
  stream_close(before);
  SubmitWorldScore(kPage, "Zoe", 10);
  FetchWorldScorePage(kPage);
  const int after = core::stream_from_bytes({'x'});
  ASSERT_NE(after, 0);
  stream_close(after);
  EXPECT_EQ(after - before, 4);  // two for the submission, one for the fetch
  for (int h = before + 1; h < after; ++h) EXPECT_EQ(stream_close(h), 0) << "stream " << h << " was left open";
}

}  // namespace
