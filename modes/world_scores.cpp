#include "modes/world_scores.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "modes/text_tokenizer.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"

namespace {

constexpr int kMaxPageLines = 50;
constexpr int kMaxRows = kWorldTableRows;
constexpr float kTableTextScale = 0.5f;

// "http::" + host + path, or "" when no service is configured.
Text ServiceAddress(const Text& path) {
  if (scoreServiceHost.empty()) return {};
  return "http::" + scoreServiceHost + path;
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// A query value that cannot end the value, add a key or break the request
// line: every byte outside the unreserved set becomes %XX.
Text EncodeQueryValue(const Text& value) {
  static const char kHex[] = "0123456789ABCDEF";
  Text out;
  for (unsigned char c : value) {
    if (Unreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// The text with every occurrence of the piece removed, left to right and not
// overlapping (as string_replace_all with ""), in time linear in both: the
// piece is the entry's tail, and a naive search for a long tail in a long
// entry would freeze the menu for seconds every frame.
Text RemoveAll(const Text& text, const Text& piece) {
  const std::size_t m = piece.size();
  if (m == 0 || m > text.size()) return text;
  // failure[k]: length of the longest proper border of piece[0..k].
  std::vector<std::size_t> failure(m, 0);
  for (std::size_t k = 1, b = 0; k < m; ++k) {
    while (b > 0 && piece[k] != piece[b]) b = failure[b - 1];
    if (piece[k] == piece[b]) ++b;
    failure[k] = b;
  }
  Text out;
  std::size_t kept = 0;     // first character not yet copied to out
  std::size_t matched = 0;  // characters of piece matched so far
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (matched > 0 && text[i] != piece[matched]) matched = failure[matched - 1];
    if (text[i] == piece[matched]) ++matched;
    if (matched == m) {
      const std::size_t start = i + 1 - m;
      out.append(text, kept, start - kept);
      kept = i + 1;
      matched = 0;  // occurrences do not overlap
    }
  }
  out.append(text, kept, Text::npos);
  return out;
}

const char* WorldTableTitle() {
  if (worldTableIsSurvival == 1) return "Worlds Greatest Survivors!";
  if (worldTableIsAsteroid == 1) return "Worlds Greatest Asteroid Belters!";
  return "Worlds Greatest!";
}

// A time limit from the environment: whole milliseconds, 1 to 600,000; any
// other value leaves the limit as it is.
void ReadTimeLimit(const char* variable, int& limitMs) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return;
  char* end = nullptr;
  errno = 0;
  const long ms = std::strtol(value, &end, 10);
  if (errno != 0 || *end != '\0' || ms < 1 || ms > 600000) {
    std::fprintf(stderr, "Fizzwick: %s=\"%s\" is not a time in milliseconds (1 to 600000); keeping %d\n", variable,
                 value, limitMs);
    return;
  }
  limitMs = static_cast<int>(ms);
}

}  // namespace

WorldRow WorldRowOf(const Text& entry) {
  // "[name][score]": the pair "][" becomes ten spaces and the brackets go,
  // so the score is what stands from the pair's place on (nine spaces and
  // the digits) and the name is what remains (followed by one space).
  const int pair = string_find(entry, "][");
  Text shown = string_replace_all(entry, "][", "          ");
  shown = string_replace_all(shown, "[", "");
  shown = string_replace_all(shown, "]", "");
  WorldRow row;
  row.score = pair < 0 ? shown : string_slice(shown, pair, static_cast<int>(shown.size()));
  row.name = row.score.empty() ? shown : RemoveAll(shown, row.score);
  return row;
}

void ReadScoreServiceSettings() {
  if (const char* host = std::getenv("FIZZWICK_SCORE_HOST")) scoreServiceHost = host;
  if (const char* password = std::getenv("FIZZWICK_SCORE_PASSWORD")) scoreServicePassword = password;
  ReadTimeLimit("FIZZWICK_SCORE_CONNECT_TIMEOUT_MS", scoreServiceConnectLimitMs);
  ReadTimeLimit("FIZZWICK_SCORE_TIMEOUT_MS", scoreServiceTotalLimitMs);
  set_http_time_limits(scoreServiceConnectLimitMs, scoreServiceTotalLimitMs);
}

int ParseWorldScores() {
  if (!worldScoreTokenizer) return 0;
  worldScoreTokenizer->SetText(worldScoreText);
  worldScoreTokenizer->Split("<br>");
  return 0;
}

int DrawWorldScores() {
  if (!worldScoreTokenizer) return 0;
  ResetDrawState();
  set_draw_scale(kTableTextScale, kTableTextScale);
  for (int i = 0; worldScoreTokenizer->HasMoreTokens() == 1 && i < kMaxRows; ++i) {
    draw_text(WorldTableTitle(), 10, 5);
    const WorldRow row = WorldRowOf(worldScoreTokenizer->NextToken());
    const float y = 20.0f + 15.0f * static_cast<float>(i);
    draw_text(TextThatFits(row.name, 10, kTableTextScale), 10, y);
    draw_text(TextThatFits(row.score, 230, kTableTextScale), 230, y);
  }
  worldScoreTokenizer->Reset();
  set_draw_scale(1.0f, 1.0f);
  return 0;
}

int FetchWorldScorePage(const Text& pagePath) {
  const Text address = ServiceAddress(pagePath);
  if (address.empty()) return 0;
  worldScoreStream = open_stream_read(address);
  if (worldScoreStream == 0) return 0;
  ReadWorldScorePage(worldScoreStream);
  stream_close(worldScoreStream);
  worldScoreStream = 0;  // the handle is gone; keep no stale one
  return 0;
}

void ReadWorldScorePage(int stream) {
  for (int lines = 0; stream_eof(stream) == 0 && lines < kMaxPageLines; ++lines) {
    worldScoreText = stream_read_line(stream);
    // A longer line holds nothing more the table could show, and parsing and
    // drawing it every frame would cost the menu its frame rate.
    if (worldScoreText.size() > static_cast<std::size_t>(kWorldLineKeptChars)) {
      worldScoreText.resize(kWorldLineKeptChars);
      worldScoreText.shrink_to_fit();
    }
  }
}

int SubmitWorldScore(const Text& pagePath, const Text& name, int score) {
  const Text address = ServiceAddress(pagePath);
  if (address.empty()) return 0;
  const Text encodedName = EncodeQueryValue(name);
  // Only a service whose page answers gets the score.
  const int page = open_stream_read(address);
  if (page == 0) return 0;
  const Text query = "?password=" + EncodeQueryValue(scoreServicePassword) + "&name=" + encodedName +
                     "&score=" + string_from_int(score);
  const int sent = open_stream_write(address + query);
  if (sent != 0) stream_close(sent);  // the answer's body is not wanted
  stream_close(page);
  return 0;
}
