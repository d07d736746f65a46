#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "modes/name_entry.h"
#include "modes/score_tables.h"
#include "score_file_fixture.h"

namespace {

class NameEntry : public ScoreFiles {
 protected:
  void SetUp() override {
    ScoreFiles::SetUp();
    // Nine stored entries 900 .. 100; slot 9 holds 100 after loading.
    std::vector<Entry> r;
    for (int i = 0; i < 9; ++i) r.push_back({"P" + std::to_string(i), std::to_string(900 - 100 * i)});
    stored_ = Records(r);
    home_.write("hiscore.dat", stored_);
    home_.write("Mission.dat", stored_);
    home_.write("survivalscore.dat", stored_);
    LoadArcadeScores();
    LoadAsteroidScores();
    LoadSurvivalScores();
    // A screen that never ends fails the test instead of hanging it.
    headless::set_frame_hook([](int frame) {
      if (frame > 2000) throw headless::LeaveLoop{};
    });
  }

  // Queues one typed character every other frame from frame `from`, then
  // Return two frames after the last.
  void TypeSlowly(const std::vector<int>& codes, int from = 1) {
    int f = from;
    for (int code : codes) {
      headless::at_frame(f, [code] { headless::type_char(code); });
      f += 2;
    }
    headless::at_frame(f + 1, [] { headless::tap_key(13); });
  }

  // The names of the table in file order.
  std::vector<std::string> FileNames(const std::string& file) {
    std::vector<std::string> names;
    std::string bytes = home_.read(file);
    size_t pos = 0;
    for (int line = 0; pos < bytes.size(); ++line) {
      const size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) break;
      if (line % 2 == 0) names.push_back(bytes.substr(pos, end - pos));
      pos = end + 2;
    }
    return names;
  }

  std::string stored_;
};

TEST_F(NameEntry, ScoreEqualToSlotNineOpensNoScreen) {
  EXPECT_EQ(EnterArcadeHighScore(100, 1, 1), 0);
  EXPECT_EQ(headless::frames_presented(), 0);
  EXPECT_EQ(home_.read("hiscore.dat"), stored_);
  survivalKills = 100;
  EnterSurvivalHighScore(1, 1);
  EnterAsteroidHighScore(100, 1, 1);
  EXPECT_EQ(headless::frames_presented(), 0);
  EXPECT_EQ(home_.read("survivalscore.dat"), stored_);
  EXPECT_EQ(home_.read("Mission.dat"), stored_);
}

TEST_F(NameEntry, OnePointMoreOpensTheScreenAndStoresTheName) {
  TypeSlowly({'Z', 'o', 'e'});
  EnterArcadeHighScore(101, 1, 1);
  EXPECT_GT(headless::frames_presented(), 3);
  const auto names = FileNames("hiscore.dat");
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names[8], "Zoe");
  EXPECT_EQ(arcadeScores[8], 101);
}

TEST_F(NameEntry, ScreenShowsItsTextsAndTheNameLarge) {
  TypeSlowly({'A', 'b'});
  std::vector<std::vector<headless::DrawCall>> frames;
  headless::set_frame_hook([&](int frame) {
    frames.push_back(headless::last_frame());
    if (frame > 2000) throw headless::LeaveLoop{};
  });
  EnterArcadeHighScore(500, 1, 1);
  ASSERT_FALSE(frames.empty());
  bool sawName = false;
  for (const auto& c : frames.back()) {
    if (c.op != headless::Op::Text) continue;
    if (c.text == "Ab") {
      sawName = true;
      EXPECT_EQ(c.scaleX, 3.0f);
      EXPECT_EQ(c.x, 10);
      EXPECT_EQ(c.y, 150);
    }
  }
  EXPECT_TRUE(sawName);
  const auto texts = [&] {
    std::vector<std::string> t;
    for (const auto& c : frames.back())
      if (c.op == headless::Op::Text) t.push_back(c.text);
    return t;
  }();
  for (const char* expected : {"Nice one matey!", "Type your name!", "Hit return to confirm your name..."})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST_F(NameEntry, ReturnAtOnceStoresAnEmptyName) {
  // Return on the screen's first frame, once it has opened (its first input
  // query is the flush that opens it).
  bool pressed = false;
  headless::set_pump_hook([&pressed](int pumpsSinceFrame) {
    if (!pressed && headless::frames_presented() == 0 && pumpsSinceFrame > 1) {
      pressed = true;
      headless::tap_key(13);
    }
  });
  EnterArcadeHighScore(950, 1, 1);
  EXPECT_EQ(headless::frames_presented(), 1);
  EXPECT_EQ(arcadeNames[0], "");
  EXPECT_EQ(arcadeScores[0], 950);
  EXPECT_EQ(home_.read("hiscore.dat").substr(0, 7), "\r\n950\r\n");
}

TEST_F(NameEntry, BackspaceRemovesTheLastCharacterAndDoesNothingOnAnEmptyName) {
  headless::at_frame(1, [] { headless::tap_key(8); });  // on an empty name
  headless::at_frame(3, [] { headless::type_char('a'); });
  headless::at_frame(5, [] { headless::type_char('b'); });
  headless::at_frame(7, [] { headless::tap_key(8); });
  headless::at_frame(9, [] { headless::type_char('c'); });
  headless::at_frame(12, [] { headless::tap_key(13); });
  EnterAsteroidHighScore(150, 1, 1);
  EXPECT_EQ(FileNames("Mission.dat")[8], "ac");
}

TEST_F(NameEntry, TenCharactersAtMostAndBackspaceStillWorksThere) {
  std::vector<int> codes;
  for (char c : std::string("abcdefghijklm")) codes.push_back(c);
  int f = 1;
  for (int code : codes) {
    headless::at_frame(f, [code] { headless::type_char(code); });
    f += 2;
  }
  headless::at_frame(f, [] { headless::tap_key(8); });
  headless::at_frame(f + 2, [] { headless::type_char('Z'); });
  headless::at_frame(f + 5, [] { headless::tap_key(13); });
  survivalKills = 1000;
  EnterSurvivalHighScore(1, 1);
  EXPECT_EQ(survivalNames[0], "abcdefghiZ");
  EXPECT_EQ(survivalScores[0], 1000);
}

TEST_F(NameEntry, ControlAndWideCharactersNeverReachTheFile) {
  // Tab, line feed, carriage return, DEL, a C1 code and a code above 255 are
  // dropped; a Latin-1 letter is kept as its byte.
  TypeSlowly({'a', 9, 10, 13, 127, 150, 0x263A, 0xE9, 'b'});
  EnterArcadeHighScore(700, 1, 1);
  const auto names = FileNames("hiscore.dat");
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names[2], "a\xE9" "b");
  EXPECT_EQ(arcadeScores[2], 700);
}

TEST_F(NameEntry, ATieGoesAboveTheStoredEntry) {
  TypeSlowly({'N'});
  EnterArcadeHighScore(500, 1, 1);
  const auto names = FileNames("hiscore.dat");
  EXPECT_EQ(names[3], "P3");
  EXPECT_EQ(names[4], "N");
  EXPECT_EQ(names[5], "P4");
}

TEST_F(NameEntry, SecondEntryOfARunNeedsToBeatOnlyTheTenthEntry) {
  TypeSlowly({'A'});
  EnterArcadeHighScore(850, 1, 1);  // table now ends ..., 100 in slot 9
  ASSERT_EQ(arcadeScores[9], 100);
  // 100 is now the tenth entry: equal to it opens nothing, one more does.
  const int before = headless::frames_presented();
  EnterArcadeHighScore(100, 1, 1);
  EXPECT_EQ(headless::frames_presented(), before);
  headless::at_frame(before + 1, [] { headless::tap_key(13); });
  EnterArcadeHighScore(101, 1, 1);
  EXPECT_GT(headless::frames_presented(), before);
}

// When frames come slower than the typing, several characters arrive
// between two frames; every one of them reaches the name, in order, however
// many come per frame and however soon Return follows the last.
struct SlowFrames {
  int charsPerFrame;
  int returnAfter;  // frames after the frame of the last characters (0: the same frame)
};
void PrintTo(const SlowFrames& c, std::ostream* os) { *os << c.charsPerFrame << " a frame, Return +" << c.returnAfter; }
class TypingAtASlowFrameRate : public NameEntry, public ::testing::WithParamInterface<SlowFrames> {};
TEST_P(TypingAtASlowFrameRate, KeepsEveryCharacterInOrder) {
  const SlowFrames& c = GetParam();
  const std::string typed = "abcdefghij";
  int frame = 1;
  for (std::size_t i = 0; i < typed.size(); i += static_cast<std::size_t>(c.charsPerFrame), ++frame) {
    const std::string burst = typed.substr(i, static_cast<std::size_t>(c.charsPerFrame));
    headless::at_frame(frame, [burst] {
      for (char ch : burst) headless::type_char(ch);
    });
  }
  headless::at_frame(frame - 1 + c.returnAfter, [] { headless::tap_key(13); });
  std::vector<std::string> shown;  // the large name of each frame
  headless::set_frame_hook([&shown](int f) {
    for (const auto& call : headless::last_frame())
      if (call.op == headless::Op::Text && call.scaleX == 3.0f) shown.push_back(call.text);
    if (f > 2000) throw headless::LeaveLoop{};
  });
  EnterArcadeHighScore(950, 1, 1);
  EXPECT_EQ(arcadeNames[0], typed);
  EXPECT_EQ(FileNames("hiscore.dat")[0], typed);
  // Frame by frame the name grows in order, by one character at most.
  ASSERT_FALSE(shown.empty());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(typed.compare(0, shown[i].size(), shown[i]), 0) << shown[i];
    if (i > 0) {
      EXPECT_LE(shown[i].size(), shown[i - 1].size() + 1);
      EXPECT_GE(shown[i].size(), shown[i - 1].size());
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Rates, TypingAtASlowFrameRate,
                         ::testing::Values(SlowFrames{1, 2}, SlowFrames{2, 1}, SlowFrames{3, 0}, SlowFrames{3, 1},
                                           SlowFrames{3, 20}, SlowFrames{5, 4}, SlowFrames{10, 0}, SlowFrames{10, 1},
                                           SlowFrames{10, 30}));

// More than ten characters in a burst: the first ten make the name, as at
// any speed.
TEST_F(NameEntry, ABurstOfMoreThanTenCharactersKeepsTheFirstTen) {
  headless::at_frame(1, [] {
    for (char ch : std::string("abcdefghijklmno")) headless::type_char(ch);
  });
  headless::at_frame(3, [] { headless::tap_key(13); });
  EnterAsteroidHighScore(950, 1, 1);
  EXPECT_EQ(asteroidNames[0], "abcdefghij");
}

// The three screens share the typing; Survival's too keeps every character.
TEST_F(NameEntry, SurvivalKeepsABurstToo) {
  headless::at_frame(1, [] {
    for (char ch : std::string("Zoe Q")) headless::type_char(ch);
  });
  headless::at_frame(2, [] { headless::tap_key(13); });
  survivalKills = 950;
  EnterSurvivalHighScore(1, 1);
  EXPECT_EQ(survivalNames[0], "Zoe Q");
}

// Typing order and what came before the screen, on each of the three
// screens: keys pressed in play or on the end screen before name entry opens
// count for nothing, and characters, Backspaces and Returns are taken in the
// order they were typed, however many come between two frames.
struct Screen {
  const char* what;
  void (*enter)();  // opens the screen with a score that goes to the top
  const Text& (*topName)();
  const char* file;
};
const Screen kScreens[] = {
    {"Arcade", [] { EnterArcadeHighScore(950, 1, 1); }, []() -> const Text& { return arcadeNames[0]; }, "hiscore.dat"},
    {"Asteroid", [] { EnterAsteroidHighScore(950, 1, 1); }, []() -> const Text& { return asteroidNames[0]; },
     "Mission.dat"},
    {"Survival",
     [] {
       survivalKills = 950;
       EnterSurvivalHighScore(1, 1);
     },
     []() -> const Text& { return survivalNames[0]; }, "survivalscore.dat"},
};

// A key as the real keyboard gives it: the press, its text, the release.
void PressTyping(int code, int ch) {
  headless::press_key(code);
  headless::type_char(ch);
  headless::release_key(code);
}

struct Burst {
  int frame;         // at_frame
  std::string text;  // headless::type_text: "\b" Backspace, "\r" Return
};
// One character every other frame from frame 1, then Return.
std::vector<Burst> Slowly(const std::string& text) {
  std::vector<Burst> bursts;
  int f = 1;
  for (char c : text) {
    bursts.push_back({f, std::string(1, c)});
    f += 2;
  }
  bursts.push_back({f + 1, "\r"});
  return bursts;
}

struct Typing {
  const char* what;
  void (*before)();  // input given before the screen opens, or none
  std::vector<Burst> bursts;
  std::string name;  // the name stored
};
const Typing kTypings[] = {
    {"a Space before", [] { PressTyping(32, ' '); }, Slowly("BENCH"), "BENCH"},
    {"x and y before", [] {
       PressTyping('X', 'x');
       PressTyping('Y', 'y');
     }, Slowly("BENCH"), "BENCH"},
    {"keypad * before", [] { PressTyping(106, '*'); }, Slowly("BENCH"), "BENCH"},
    {"Return before", [] { headless::tap_key(13); }, Slowly("BENCH"), "BENCH"},
    {"a key still held", [] {
       headless::press_key(32);
       headless::type_char(' ');
     }, Slowly("BENCH"), "BENCH"},
    {"Backspace the frame after a character",
     nullptr,
     {{1, "B"}, {3, "E"}, {5, "N"}, {7, "X"}, {8, "\b"}, {10, "C"}, {12, "H"}, {14, "\r"}},
     "BENCH"},
    {"Backspace inside a burst", nullptr, {{1, "BENX\bCH"}, {3, "\r"}}, "BENCH"},
    {"Backspaces first, twice and last", nullptr, {{1, "\bBEE\bNX\bCHQ\b"}, {20, "\r"}}, "BENCH"},
    {"Backspaces in a burst before the last is taken", nullptr, {{1, "BENXY"}, {2, "\b\bCH\r"}}, "BENCH"},
    {"Return in the burst", nullptr, {{1, "BENCH\r"}}, "BENCH"},
    {"typing after Return in the burst", nullptr, {{1, "BENX\bCH\rXY\b"}}, "BENCH"},
    {"ten characters", nullptr, {{1, "ABCDEFGHIJ\r"}}, "ABCDEFGHIJ"},
    {"twelve characters", nullptr, {{1, "ABCDEFGHIJKL\r"}}, "ABCDEFGHIJ"},
    {"twelve, Backspace, one more", nullptr, {{1, "ABCDEFGHIJKL\bZ\r"}}, "ABCDEFGHIZ"},
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }
void PrintTo(const Typing& t, std::ostream* os) { *os << t.what; }
class TypingOrder : public NameEntry, public ::testing::WithParamInterface<std::tuple<Screen, Typing>> {};
TEST_P(TypingOrder, StoresWhatWasTypedOnTheScreen) {
  const auto& [screen, typing] = GetParam();
  if (typing.before) typing.before();
  for (const Burst& b : typing.bursts) headless::at_frame(b.frame, [text = b.text] { headless::type_text(text); });
  screen.enter();
  EXPECT_EQ(screen.topName(), typing.name);
  const auto names = FileNames(screen.file);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], typing.name);
}
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Screen, Typing>>& info) {
  std::string name = std::string(std::get<0>(info.param).what) + "_" + std::get<1>(info.param).what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
INSTANTIATE_TEST_SUITE_P(Screens, TypingOrder,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kTypings)), CaseName);

}  // namespace
