// One fuzz input for the parsers of what the game receives and stores: a
// world-table page and the seven files of the settings folder. The input is
// cut at each "#~#" into pieces: the first is the page's body, the next seven
// are ".settings.dat", "joyconfig.dat", "joyconfig2.dat", "joyconfig3.dat",
// "hiscore.dat", "survivalscore.dat" and "Mission.dat" (a file with no piece
// is missing). Each input is read, parsed, drawn and written back as the
// game does, and what must always hold is checked; a broken rule aborts.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "modes/score_tables.h"
#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/core/streams_internal.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"

namespace {

constexpr std::string_view kPartMark = "#~#";
const char* const kFiles[] = {".settings.dat", "joyconfig.dat",     "joyconfig2.dat", "joyconfig3.dat",
                              "hiscore.dat",   "survivalscore.dat", "Mission.dat"};

[[noreturn]] void Broken(const char* rule) {
  std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
  std::abort();
}
void Require(bool holds, const char* rule) {
  if (!holds) Broken(rule);
}

// A settings folder of the fuzzer's own, made once; in memory where the
// system offers a folder there, since every input saves seven files.
const std::string& Folder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm
                                                                                   : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "fizz_fuzz_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) Broken("a temporary folder can be made");
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::getenv("XDG_DATA_HOME"), ec);
    });
    return settings_dir();
  }();
  return folder;
}

std::vector<std::string> Pieces(std::string_view input) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t at = input.find(kPartMark);
    parts.emplace_back(input.substr(0, at));
    if (at == std::string_view::npos) break;
    input.remove_prefix(at + kPartMark.size());
  }
  return parts;
}

bool IsFlag(int v) { return v == 0 || v == 1; }

// A line as read never holds a line feed, a carriage return or a NUL.
bool IsLine(const Text& t) { return t.find_first_of(std::string("\n\r\0", 3)) == Text::npos; }

void FuzzWorldPage(const std::string& body) {
  worldScoreText.clear();
  const int stream = core::stream_from_bytes({body.begin(), body.end()});
  ReadWorldScorePage(stream);
  stream_close(stream);
  Require(worldScoreText.size() <= static_cast<std::size_t>(kWorldLineKeptChars), "a page line is kept short");
  Require(IsLine(worldScoreText), "the kept text is one line");
  ParseWorldScores();
  // k separators give k + 1 pieces, which join back to the text.
  const std::vector<Text> tokens = worldScoreTokenizer->ToArray();
  Text joined;
  for (std::size_t i = 0; i < tokens.size(); ++i) joined += (i ? "<br>" : "") + tokens[i];
  Require(joined == worldScoreText, "the pieces join back to the text");
  std::size_t separators = 0;
  for (std::size_t at = worldScoreText.find("<br>"); at != Text::npos; at = worldScoreText.find("<br>", at + 4))
    ++separators;
  Require(tokens.size() == separators + 1, "k separators give k + 1 pieces");

  present_frame(0);
  DrawWorldScores();
  std::size_t rows = 0;
  for (const auto& c : headless::current_frame()) {
    if (c.op != headless::Op::Text) continue;
    rows += c.x == 10 && c.y == 5;
    Require(c.text.size() <= 2u * kWidestScreenWidth + 1, "a row draws no more than the screen holds");
  }
  Require(rows == std::min<std::size_t>(tokens.size(), kWorldTableRows), "one title a row, at most 50 rows");
  Require(worldScoreTokenizer->HasMoreTokens() == (tokens.empty() ? 0 : 1), "the table draws from the top again");
  for (std::size_t i = 0; i < tokens.size() && i < 4; ++i) {
    const WorldRow row = WorldRowOf(tokens[i]);
    Require(row.name.find_first_of("[]") == Text::npos && row.score.find_first_of("[]") == Text::npos,
            "no bracket is drawn");
  }
}

void WriteFiles(const std::vector<std::string>& parts) {
  for (std::size_t i = 0; i < 7; ++i) {
    const std::string path = Folder() + kFiles[i];
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (i + 1 < parts.size()) std::ofstream(path, std::ios::binary) << parts[i + 1];
  }
}

struct Options {
  std::vector<int> values;
  std::vector<Text> axes;
  bool operator==(const Options& o) const { return values == o.values && axes == o.axes; }
};
Options Current() {
  return {{soundOn, musicOn, autofireOn, shrapnelLevel, showFps, joystickOn, hideCursorLines, keyUp, keyDown, keyLeft,
           keyRight, joyFireUpButton, joyFireDownButton, joyFireLeftButton, joyFireRightButton, progressLevel,
           joystickInGame, feedbackOn, joyAxisRange, joystickPort, aimStickFireOn, joyButtonSuicide, keySuicide,
           joyButtonPause},
          {joyMoveXAxis, joyMoveYAxis, joyAimXAxis, joyAimYAxis}};
}

void FuzzSettings() {
  EnsureSettingsFiles();
  ReadSettingsFiles();
  for (int v : {soundOn, musicOn, autofireOn, showFps, joystickOn, hideCursorLines, joystickInGame, feedbackOn})
    Require(IsFlag(v), "a switch is 0 or 1");
  Require(shrapnelLevel >= 0 && shrapnelLevel <= 2, "shrapnel is 0, 1 or 2");
  Require(aimStickFireOn + digitalFireOn == 1 && IsFlag(aimStickFireOn), "one firing mode");
  for (const Text& a : {joyMoveXAxis, joyMoveYAxis, joyAimXAxis, joyAimYAxis}) Require(IsLine(a), "an axis name is a line");
  // What is saved reads back the same.
  const Options before = Current();
  SaveSettings();
  ReadSettingsFiles();
  Require(Current() == before, "saved settings read back the same");
}

void FuzzScores() {
  struct Table {
    int (*load)();
    int (*save)();
    int (*show)();
    Text* names;
    int* scores;
  };
  const Table tables[] = {{LoadArcadeScores, SaveArcadeScores, ShowArcadeScores, arcadeNames, arcadeScores},
                          {LoadSurvivalScores, SaveSurvivalScores, ShowSurvivalScores, survivalNames, survivalScores},
                          {LoadAsteroidScores, SaveAsteroidScores, ShowAsteroidScores, asteroidNames, asteroidScores}};
  for (const Table& t : tables) {
    for (int i = 0; i < scoreTableSize; ++i) {
      t.names[i] = "";
      t.scores[i] = 0;
    }
    t.load();
    for (int i = 1; i <= 9; ++i) Require(IsLine(t.names[i]), "a loaded name is one line");
    present_frame(0);
    t.show();
    std::size_t texts = 0;
    for (const auto& c : headless::current_frame()) {
      ++texts;
      Require(c.text.size() <= kWidestScreenWidth + 1u, "a shown line fits the screen");
    }
    Require(texts >= 1 && texts <= 30, "a title and at most ten rows");
    // Saved and loaded again, records 1 to 9 come back in slots 1 to 9.
    Text names[scoreTableSize];
    int scores[scoreTableSize];
    for (int i = 0; i < scoreTableSize; ++i) {
      names[i] = t.names[i];
      scores[i] = t.scores[i];
    }
    t.save();
    t.load();
    for (int i = 1; i <= 9; ++i)
      Require(t.names[i] == names[i - 1] && t.scores[i] == scores[i - 1], "a saved table loads back");
  }
}

// The game enters the settings folder for every file it touches; the fuzzer
// reads its corpus and writes what it finds by paths relative to the folder
// it was started in, so that folder is made current again after each input.
class KeepWorkingFolder {
 public:
  KeepWorkingFolder() {
    static const int start = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) Broken("the working folder can be opened");
    start_ = start;
  }
  ~KeepWorkingFolder() {
    if (::fchdir(start_) != 0) Broken("the working folder can be entered again");
  }

 private:
  int start_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const KeepWorkingFolder keep;
  static const bool ready = [] {
    Folder();
    worldScoreTokenizer = new TextTokenizer();
    return true;
  }();
  (void)ready;
  headless::reset();
  const std::vector<std::string> parts = Pieces(std::string_view(reinterpret_cast<const char*>(data), size));
  FuzzWorldPage(parts[0]);
  WriteFiles(parts);
  FuzzSettings();
  FuzzScores();
  return 0;
}
