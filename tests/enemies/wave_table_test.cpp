// Every wave of the campaign and the bonus run, at every difficulty: the
// counts, speeds and intervals, rescuables, the other per-wave settings and
// the backdrop. Each value starts from a marker, so the test also catches a
// wave that sets something it should leave to the waves before it.
#include <vector>

#include "enemies/enemy_kind_table.h"
#include "enemies/wave_script.h"
#include "enemy_fixture.h"

namespace {

// Markers written before a wave is set up. In a table row the same value means that the wave must
// leave the setting alone, so a marker must not equal a value that a wave really sets. -123.5 is
// exact in a float, so it survives the round trip unchanged.
constexpr int kUnset = -12345;
constexpr float kUnsetF = -123.5f;
constexpr int kMarkImage = -4242;

// The expected fire interval as a rule over the difficulty, so that one table entry serves all
// three difficulties. What a and b mean depends on the rule, and None ignores both.
struct Interval {
  enum Rule { None, Fixed, Div, DivAtLeast, D1Else } rule;
  int a, b;
  // Turns the rule into a number for difficulty d, which must not be 0 because two of the rules
  // divide by it. AllCases passes 1 to 3.
  int At(int d) const {
    switch (rule) {
      case Fixed:
        return a;
      case Div:
        // Integer division drops the remainder: Div(70) gives 70, 35 and 23 for difficulties 1, 2
        // and 3.
        return a / d;
      case DivAtLeast:
        // The quotient is held at b or above. DivAtLeast(8, 4) gives 8, 4 and 4, since 8 / 3 is 2
        // and is raised to 4.
        return a / d < b ? b : a / d;
      case D1Else:
        return d == 1 ? a : b;
      default:
        // Reached by None: the interval must still hold its marker after SetUpWave.
        return kUnset;
    }
  }
};
// These helpers keep the rows short. They share names with enumerators of Interval, which is why
// the enumerators are qualified here, while inside At the plain names find the enumerators first.
constexpr Interval Keep() { return {Interval::None, 0, 0}; }
constexpr Interval Fixed(int n) { return {Interval::Fixed, n, 0}; }
constexpr Interval Div(int n) { return {Interval::Div, n, 0}; }
constexpr Interval DivAtLeast(int n, int least) { return {Interval::DivAtLeast, n, least}; }
// The first value is for difficulty 1 and the second for 2 and 3, so D1Else(100, 60) gives 100, 60
// and 60.
constexpr Interval D1Else(int normal, int harder) { return {Interval::D1Else, normal, harder}; }

// count 0: a kind absent from the wave whose speed or interval the wave sets.
struct KindRow {
  // A kind should have one row at most in a wave, because the test loop lets a later row for the
  // same kind overwrite the earlier one.
  int kind, count;
  // Multiplies the count alone. Ten Grunts with this set are expected as 10, 20 and 30 over the
  // three difficulties, while the speed stays the same.
  bool timesDifficulty;
  // Holds kUnsetF where the wave gives the kind no speed, as in the Crawler rows.
  float speed;
  Interval interval;
};

// Intervals of the two boss kinds, which are checked apart from FireIntervalOf. The second number
// is the burst interval for TwinBoss and the fan interval for BigBoss. An empty {} leaves kind at
// 0, which matches neither boss, so all four globals are then expected to keep their markers.
struct BossRow {
  int kind, ring, second;
};

// Settings a wave may or may not touch. A number equal to kUnset or kUnsetF, or a null image
// pointer, means the marker must still be there afterwards. The two flags work differently, as
// noted on them.
struct Others {
  int toughness;
  float bulletSpeed;
  int launched;
  float driftMax;
  // A flag and not a number, since the expected speed depends on the screen scale: 1.0 times
  // scaleX when true, the marker when false.
  bool aimedSpeed;
  int crawlerMode;
  float spinStep;
  // False does not mean untouched. MarkEverything turns the feedback on, so a wave with false here
  // must have switched it off.
  bool feedback;
  // Pointers to the image variables, so that their values are read when a case runs and not when
  // the table is built, which happens earlier, while the test cases are being listed.
  const int* gruntImage;
  const int* wobblerImage;
};

// With set false, which is what {} gives, the wave must leave all four backdrop globals as they
// were, and the other members here are not read.
struct Backdrop {
  bool set;
  int r, g, b;
  float alpha;
};

// One wave's expectations. The rows are filled by position, so adding or moving a member here
// means changing each row in Table to match.
struct WaveRow {
  int wave;
  std::vector<KindRow> kinds;
  BossRow boss;
  // Has no marker form: each wave must write its own number, even the 0 of wave 50.
  int rescuables;
  Others other;
  Backdrop backdrop;
};

// clang-format off
const std::vector<WaveRow>& Table() {
  // Built on the first call and kept for the rest of the program, so the references handed out
  // stay valid. Being local to the function, it is also ready whenever AllCases asks for it, with
  // no dependence on the order in which globals are initialised.
  static const std::vector<WaveRow> rows = {
    {1, {{Grunt, 10, true, 0.4f, Keep()}}, {}, 5, {1, 3.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, false, &grunt2Image, nullptr}, {true, 255, 100, 255, 0.2f}},
    {2, {{Invincible, 5, false, 0.2f, Keep()}, {Wobbler, 10, true, 0.3f, Keep()}}, {}, 5, {1, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, &grunt5Image}, {true, 255, 100, 255, 0.1f}},
    {3, {{Grunt, 10, true, 0.5f, Keep()}, {Hunter, 6, false, 0.4f, Keep()}, {Invincible, 5, false, 0.3f, Keep()}}, {}, 10, {1, kUnsetF, 2, kUnsetF, false, kUnset, kUnsetF, false, &grunt9Image, nullptr}, {true, 100, 0, 255, 0.2f}},
    {4, {{Hunter, 6, false, 0.5f, Keep()}, {Invincible, 5, false, 0.3f, Keep()}, {Wobbler, 10, true, 0.5f, Keep()}}, {}, 10, {1, 3.0f, 2, kUnsetF, false, kUnset, kUnsetF, false, nullptr, &grunt11Image}, {true, 255, 0, 255, 0.1f}},
    {5, {{Grunt, 10, true, 0.5f, Keep()}, {HeavyGunner, 2, true, 0.1f, Div(70)}, {Invincible, 5, false, 0.3f, Keep()}}, {}, 10, {1, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, &launcherImage, nullptr}, {true, 0, 125, 255, 0.3f}},
    {6, {{Grunt, 10, true, 0.4f, Keep()}, {Invincible, 5, false, 0.3f, Keep()}, {Gunner, 2, true, 0.2f, Div(60)}}, {}, 10, {1, 3.0f, 2, kUnsetF, false, kUnset, kUnsetF, false, &grunt12Image, nullptr}, {true, 250, 55, 150, 0.2f}},
    {7, {{Grunt, 10, true, 0.6f, Keep()}, {Hunter, 4, false, 0.5f, Keep()}, {RingGunner, 3, true, 0.2f, Div(60)}, {HeavyGunner, 0, false, kUnsetF, Div(30)}, {Invincible, 0, false, 0.3f, Keep()}}, {}, 10, {1, kUnsetF, 2, kUnsetF, false, kUnset, kUnsetF, false, &grunt14Image, nullptr}, {true, 128, 0, 255, 0.3f}},
    {8, {{Grunt, 10, true, 0.5f, Keep()}, {Hunter, 2, false, 0.5f, Keep()}, {Invincible, 5, false, 0.6f, Keep()}, {Spreader, 1, true, 0.2f, Div(60)}}, {}, 10, {1, kUnsetF, 3, kUnsetF, false, kUnset, kUnsetF, false, &launcherImage, nullptr}, {true, 250, 0, 0, 0.2f}},
    {9, {{Invincible, 5, false, 0.3f, Keep()}, {Electrode, 2, false, 1.0f, Fixed(10)}, {Wobbler, 10, true, 0.5f, Keep()}}, {}, 10, {1, 5.0f, 3, kUnsetF, false, kUnset, kUnsetF, false, nullptr, &grunt9Image}, {true, 150, 0, 255, 0.2f}},
    {10, {{Grunt, 5, false, 0.5f, Keep()}, {Circler, 50, false, 0.4f, Div(100)}}, {}, 15, {2, 1.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, &grunt11Image, nullptr}, {true, 150, 0, 255, 0.1f}},
    {11, {}, {}, 100, {kUnset, 3.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {12, {{Grunt, 25, true, 0.7f, Keep()}, {Invincible, 5, false, 0.5f, Keep()}, {Crawler, 2, false, kUnsetF, Div(100)}}, {}, 5, {2, 3.0f, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.1f}},
    {13, {{Invincible, 3, false, 0.6f, Keep()}, {SpikyBall, 10, false, 2.0f, Keep()}, {Launcher, 3, true, 0.1f, Div(150)}}, {}, 10, {3, kUnsetF, 3, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 128, 0, 255, 0.3f}},
    {14, {{Grunt, 15, true, 0.5f, Keep()}, {Invincible, 5, false, 0.6f, Keep()}, {FourWay, 1, false, 0.6f, Div(80)}}, {}, 15, {2, 3.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {15, {{Invincible, 5, false, 0.3f, Keep()}, {Spinner, 1, false, 0.5f, Div(5)}}, {}, 20, {3, kUnsetF, 3, kUnsetF, false, kUnset, 13.0f, false, nullptr, nullptr}, {true, 128, 0, 255, 0.3f}},
    {16, {{Grunt, 10, true, 0.6f, Keep()}, {Invincible, 5, false, 0.8f, Keep()}, {ThreeWay, 3, false, 0.2f, Div(40)}}, {}, 10, {3, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 150, 0, 255, 0.2f}},
    {17, {{SpikyBall, 30, false, 3.5f, Keep()}}, {}, 15, {3, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 250, 0, 0, 0.2f}},
    {18, {{Invincible, 5, false, 0.8f, Keep()}, {Crawler, 3, false, kUnsetF, Div(50)}, {Spinner, 1, false, 0.5f, Div(6)}}, {}, 10, {3, kUnsetF, kUnset, kUnsetF, false, 1, 0.4f, false, nullptr, nullptr}, {true, 250, 0, 0, 0.2f}},
    {19, {{Grunt, 20, true, 0.5f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {DriftGenerator, 1, true, 0.2f, DivAtLeast(8, 4)}, {Hunter, 0, false, 0.5f, Keep()}}, {}, 30, {2, kUnsetF, kUnset, 4.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {20, {{Spreader, 10, false, 0.5f, Div(20)}}, {}, 30, {kUnset, 1.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 0, 125, 255, 0.3f}},
    {21, {}, {}, 100, {kUnset, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 250, 55, 150, 0.2f}},
    {22, {{Grunt, 10, true, 0.5f, Keep()}, {Invincible, 5, false, 0.5f, Keep()}, {Crawler, 2, false, kUnsetF, Div(60)}, {RingGunner, 7, false, 0.25f, Div(30)}}, {}, 15, {3, 4.0f, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {}},
    {23, {{Grunt, 15, true, 0.5f, Keep()}, {Invincible, 5, false, 0.8f, Keep()}, {FourWay, 2, false, 0.4f, Div(30)}}, {}, 5, {1, 4.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {24, {{Invincible, 5, false, 1.2f, Keep()}, {Crawler, 2, false, kUnsetF, Div(50)}, {Electrode, 8, false, 1.5f, Fixed(15)}}, {}, 10, {kUnset, 4.0f, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {25, {{Invincible, 5, false, 0.5f, Keep()}, {Spinner, 1, false, 0.4f, Div(6)}, {ThreeWay, 5, false, 0.2f, Div(30)}}, {}, 10, {kUnset, 3.0f, 3, kUnsetF, false, kUnset, 0.4f, false, nullptr, nullptr}, {true, 150, 0, 255, 0.1f}},
    {26, {{Invincible, 5, false, 0.3f, Keep()}, {SpikyBall, 15, false, kUnsetF, Keep()}, {FourWay, 2, false, 0.4f, Div(20)}, {Spreader, 2, false, 0.5f, Div(30)}}, {}, 15, {3, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 0, 255, 0.1f}},
    {27, {{Invincible, 5, false, 0.5f, Keep()}, {FourWay, 6, false, 0.3f, Div(50)}}, {}, 20, {kUnset, 3.0f, 3, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 0, 255, 0.1f}},
    {28, {{Invincible, 5, false, 0.3f, Keep()}, {Spinner, 2, false, 0.6f, Div(10)}}, {}, 25, {3, kUnsetF, kUnset, kUnsetF, false, kUnset, 12.0f, false, nullptr, nullptr}, {}},
    {29, {{FourWay, 2, false, 0.4f, Div(50)}, {Spinner, 1, false, 0.3f, Div(5)}}, {}, 15, {3, 3.0f, kUnset, kUnsetF, false, kUnset, 13.0f, false, nullptr, nullptr}, {true, 128, 0, 255, 0.3f}},
    {30, {{Invincible, 5, false, 1.2f, Keep()}, {AimedGenerator, 2, false, 0.2f, Fixed(3)}}, {}, 25, {3, 3.0f, kUnset, kUnsetF, true, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {31, {}, {}, 100, {kUnset, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 128, 0, 255, 0.3f}},
    {32, {{Invincible, 5, false, 0.8f, Keep()}, {Launcher, 5, false, 0.4f, Div(100)}, {ThreeWay, 3, false, 0.0f, Div(10)}}, {}, 10, {3, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 150, 0, 255, 0.2f}},
    {33, {{Hunter, 5, false, 0.8f, Keep()}, {Invincible, 5, false, 1.2f, Keep()}, {Crawler, 2, false, kUnsetF, Fixed(30)}, {Gunner, 30, false, 1.0f, Fixed(10)}, {FourWay, 1, false, 0.5f, Fixed(40)}}, {}, 15, {kUnset, kUnsetF, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {34, {{Crawler, 2, false, kUnsetF, Div(40)}, {Launcher, 10, false, 0.4f, Div(100)}}, {}, 10, {3, kUnsetF, kUnset, kUnsetF, false, 2, kUnsetF, false, nullptr, nullptr}, {}},
    {35, {{Hunter, 8, false, 0.8f, Keep()}, {Invincible, 5, false, 0.6f, Keep()}, {Crawler, 4, false, kUnsetF, Div(50)}, {DriftGenerator, 1, false, 0.2f, Fixed(10)}}, {}, 30, {kUnset, 3.0f, kUnset, 3.0f, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {36, {{Hunter, 5, false, 0.8f, Keep()}, {Invincible, 5, false, 0.6f, Keep()}, {FourWay, 2, false, 0.3f, Div(20)}, {DriftGenerator, 1, false, 0.2f, Fixed(10)}}, {}, 15, {kUnset, kUnsetF, kUnset, 3.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {37, {{Hunter, 5, false, 0.8f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {DriftGenerator, 1, false, 0.2f, Fixed(10)}, {RingGunner, 8, false, 0.3f, Div(20)}}, {}, 15, {kUnset, kUnsetF, kUnset, 3.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {38, {{Spinner, 1, false, 0.4f, Div(6)}, {Launcher, 5, false, 0.4f, Div(60)}, {DriftGenerator, 2, false, 0.2f, Fixed(15)}}, {}, 15, {kUnset, 3.0f, 3, 3.0f, false, kUnset, 0.4f, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {39, {{Invincible, 5, false, 0.6f, Keep()}, {Crawler, 2, false, kUnsetF, Div(50)}, {Electrode, 7, false, 1.7f, Fixed(10)}}, {}, 10, {kUnset, kUnsetF, kUnset, kUnsetF, false, 2, kUnsetF, false, nullptr, nullptr}, {}},
    {40, {{RingGunner, 4, false, 0.0f, Div(100)}, {Strafer, 70, false, 5.0f, D1Else(100, 60)}}, {}, 10, {3, 1.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 150, 0, 255, 0.1f}},
    {41, {}, {}, 100, {kUnset, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 250, 0, 0, 0.2f}},
    {42, {{Invincible, 5, false, 0.5f, Keep()}, {Launcher, 3, false, 0.4f, Div(100)}, {ThreeWay, 5, false, 0.0f, Fixed(10)}}, {}, 10, {3, 1.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 150, 0, 255, 0.2f}},
    {43, {{Invincible, 5, false, 0.8f, Keep()}, {Spinner, 1, false, 0.5f, Fixed(6)}, {Launcher, 3, false, 0.4f, Div(150)}, {DriftGenerator, 2, false, 0.2f, Fixed(5)}}, {}, 15, {3, 1.0f, kUnset, 3.0f, false, 1, 0.8f, false, nullptr, nullptr}, {}},
    {44, {{Invincible, 5, false, 0.8f, Keep()}, {Crawler, 3, false, kUnsetF, Fixed(30)}, {Launcher, 3, false, 0.2f, Div(40)}, {TripleRing, 10, false, 0.5f, Div(40)}}, {}, 0, {kUnset, kUnsetF, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {}},
    {45, {{Grunt, 15, false, 0.5f, Keep()}, {Circler, 80, false, 0.8f, Div(50)}}, {}, 15, {2, 0.5f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, &grunt11Image, nullptr}, {true, 150, 0, 255, 0.1f}},
    {46, {{Spreader, 15, false, 0.5f, Div(20)}}, {}, 30, {kUnset, 1.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 0, 125, 255, 0.3f}},
    {47, {{Invincible, 5, false, 1.2f, Keep()}, {AimedGenerator, 3, false, 0.2f, Fixed(3)}}, {}, 25, {kUnset, 3.0f, kUnset, kUnsetF, true, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {48, {{RingGunner, 6, false, 0.0f, Div(50)}, {Strafer, 90, false, 10.0f, D1Else(80, 50)}}, {}, 10, {kUnset, 1.0f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 150, 0, 255, 0.1f}},
    {49, {{Invincible, 5, false, 0.4f, Keep()}, {TwinBoss, 2, false, kUnsetF, Keep()}}, {TwinBoss, 10, 10}, 10, {kUnset, 1.5f, kUnset, kUnsetF, false, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 150, 0, 255, 0.1f}},
    {50, {{BigBoss, 1, false, kUnsetF, Keep()}}, {BigBoss, 10, 10}, 0, {3, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, true, nullptr, nullptr}, {true, 150, 0, 255, 0.1f}},
    {51, {{Grunt, 25, false, 0.5f, Keep()}, {Hunter, 5, false, 0.5f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {DriftGenerator, 1, false, 0.2f, Fixed(10)}}, {}, 30, {2, kUnsetF, kUnset, 4.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {52, {{Grunt, 75, false, 0.5f, Keep()}, {Hunter, 8, false, 0.8f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {DriftGenerator, 3, false, 0.2f, Fixed(20)}}, {}, 20, {2, kUnsetF, kUnset, 4.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {53, {{Hunter, 24, false, 0.8f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {Crawler, 4, false, kUnsetF, Fixed(30)}, {DriftGenerator, 3, false, 0.2f, Fixed(10)}}, {}, 30, {kUnset, kUnsetF, kUnset, 3.0f, false, 1, kUnsetF, false, nullptr, nullptr}, {}},
    {54, {{Hunter, 24, false, 0.8f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {ThreeWay, 4, false, 0.3f, Fixed(20)}, {DriftGenerator, 3, false, 0.2f, Fixed(10)}}, {}, 30, {kUnset, kUnsetF, kUnset, 4.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {55, {{Invincible, 5, false, 0.6f, Keep()}, {Launcher, 15, false, 0.5f, Keep()}, {DriftGenerator, 3, false, 0.2f, Fixed(5)}}, {}, 0, {kUnset, 3.0f, 3, 3.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {56, {{Hunter, 15, false, 0.8f, Keep()}, {Invincible, 15, false, kUnsetF, Keep()}, {FourWay, 2, false, 0.3f, Fixed(20)}, {DriftGenerator, 3, false, 0.2f, Fixed(10)}}, {}, 15, {kUnset, kUnsetF, kUnset, 3.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {57, {{Hunter, 15, false, 0.8f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {Gunner, 30, false, 0.1f, Fixed(20)}, {DriftGenerator, 3, false, 0.2f, Fixed(15)}}, {}, 15, {kUnset, kUnsetF, kUnset, 3.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {58, {{Hunter, 5, false, 0.8f, Keep()}, {Invincible, 5, false, kUnsetF, Keep()}, {Spinner, 1, false, 0.4f, Fixed(6)}, {DriftGenerator, 3, false, 0.2f, Fixed(10)}}, {}, 15, {kUnset, kUnsetF, kUnset, 3.0f, false, kUnset, 0.4f, false, nullptr, nullptr}, {}},
    {59, {{Invincible, 5, false, kUnsetF, Keep()}, {Launcher, 15, false, 0.4f, Fixed(50)}, {DriftGenerator, 3, false, 0.2f, Fixed(10)}}, {}, 15, {kUnset, kUnsetF, kUnset, 3.0f, false, kUnset, kUnsetF, false, nullptr, nullptr}, {}},
    {60, {{Spinner, 1, false, 0.4f, Fixed(6)}, {Launcher, 15, false, 0.4f, Fixed(60)}, {DriftGenerator, 2, false, 0.2f, Fixed(15)}}, {}, 15, {kUnset, 3.0f, 3, 3.0f, false, kUnset, 0.4f, false, nullptr, nullptr}, {true, 255, 255, 255, 0.1f}},
    {61, {{Hunter, 5, false, 0.8f, Keep()}, {Invincible, 5, false, 1.2f, Keep()}, {Crawler, 4, false, kUnsetF, Fixed(30)}, {Gunner, 20, false, 0.5f, Fixed(3)}}, {}, 15, {kUnset, kUnsetF, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {62, {{Hunter, 5, false, 0.8f, Keep()}, {Invincible, 5, false, 1.2f, Keep()}, {Crawler, 2, false, kUnsetF, Fixed(30)}, {Gunner, 30, false, 0.5f, Fixed(10)}, {FourWay, 1, false, 0.5f, Fixed(40)}}, {}, 15, {kUnset, kUnsetF, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {63, {{Invincible, 5, false, 0.6f, Keep()}, {Crawler, 2, false, kUnsetF, Fixed(30)}, {ThreeWay, 24, false, 0.4f, Fixed(35)}}, {}, 10, {kUnset, kUnsetF, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {64, {{Invincible, 5, false, 0.9f, Keep()}, {FourWay, 12, false, 0.5f, Fixed(40)}}, {}, 25, {kUnset, kUnsetF, kUnset, kUnsetF, false, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {65, {{HeavyGunner, 45, false, 0.5f, Fixed(10)}, {Invincible, 5, false, 1.2f, Keep()}, {Crawler, 4, false, kUnsetF, Fixed(30)}}, {}, 10, {kUnset, 3.0f, 3, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {66, {{HeavyGunner, 15, false, 0.05f, Fixed(20)}, {Invincible, 5, false, 1.2f, Keep()}, {Crawler, 3, false, kUnsetF, Fixed(30)}, {Gunner, 20, false, 0.5f, Fixed(10)}}, {}, 15, {kUnset, kUnsetF, kUnset, kUnsetF, false, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.1f}},
    {67, {{Invincible, 5, false, 1.2f, Keep()}, {AimedGenerator, 3, false, 0.2f, Fixed(3)}}, {}, 5, {kUnset, kUnsetF, kUnset, kUnsetF, true, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {68, {{Invincible, 5, false, 1.2f, Keep()}, {AimedGenerator, 3, false, 0.2f, Fixed(3)}}, {}, 25, {kUnset, kUnsetF, kUnset, kUnsetF, true, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {69, {{Grunt, 45, false, 0.5f, Keep()}, {Crawler, 3, false, kUnsetF, Fixed(30)}, {AimedGenerator, 3, false, 0.2f, Fixed(5)}}, {}, 15, {3, kUnsetF, kUnset, kUnsetF, true, 1, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
    {70, {{Hunter, 5, false, 1.2f, Keep()}, {DriftGenerator, 3, false, 0.2f, Fixed(20)}, {AimedGenerator, 3, false, 0.2f, Fixed(4)}}, {}, 35, {kUnset, 3.0f, 3, 3.0f, true, kUnset, kUnsetF, false, nullptr, nullptr}, {true, 255, 100, 255, 0.2f}},
  };
  return rows;
}
// clang-format on

struct TableCase {
  // row is a zero-based index into Table, not the wave number: row 0 is wave 1.
  int row, difficulty;
};

// Pairs each row with difficulties 1 to 3, which makes 210 cases for 70 rows. The difficulty
// changes fastest, so the cases of one wave stand next to each other.
std::vector<TableCase> AllCases() {
  std::vector<TableCase> cases;
  for (int r = 0; r < static_cast<int>(Table().size()); ++r) {
    for (int d = 1; d <= 3; ++d) cases.push_back({r, d});
  }
  return cases;
}

// Puts a recognisable value into each global that the test compares, so a value left over from an
// earlier case cannot pass for one the wave has set. It must run before SetUpWave, and it leaves
// difficulty, waveNumber and arcadeMode alone.
void MarkEverything() {
  for (int k = 1; k <= kLastEnemyKind; ++k) {
    *WaveCountOf(k) = 99;
    // Not each kind need have a speed or an interval. A null pointer means there is nothing to
    // mark, and the test skips the matching check in the same way.
    if (float* s = WaveSpeedOf(k)) *s = kUnsetF;
    if (int* iv = FireIntervalOf(k)) *iv = kUnset;
  }
  ringIntervalKind22 = burstIntervalKind22 = ringIntervalKind23 = fanIntervalKind23 = kUnset;
  // Not a marker to be kept. No row expects 77, so this number surviving in any wave is an error,
  // just as a count of 99 is.
  rescuableCount = 77;
  // Starts switched on, so that waves without feedback prove they turn it off.
  waveFeedbackOn = 1;
  gruntToughness = kUnset;
  enemyBulletSpeed = kUnsetF;
  launchedSpeed = kUnset;
  driftSpawnlingMaxSpeed = kUnsetF;
  aimedSpawnlingSpeed = kUnsetF;
  crawlerShotMode = kUnset;
  spinnerSpinStep = kUnsetF;
  currentGruntImage = kMarkImage;
  currentWobblerImage = kMarkImage;
  backdropRed = backdropGreen = backdropBlue = kUnset;
  backdropAlpha = kUnsetF;
}

class WaveTable : public EnemyTest, public ::testing::WithParamInterface<TableCase> {};

// Runs SetUpWave over marked globals and compares the result with one table row. Because unnamed
// settings are expected to keep their markers, the test fails both when a wave misses a setting
// and when it writes one it should not.
TEST_P(WaveTable, SetsWhatTheWaveNamesAndNothingElse) {
  const WaveRow& w = Table()[GetParam().row];
  const int d = GetParam().difficulty;
  // Different from 1, so that a scale left out of the aimed spawnling speed shows up: the expected
  // value is 1.6.
  const float sx = 1.6f;
  // The inputs of the wave set-up are globals, so they have to be in place before the call.
  difficulty = d;
  waveNumber = w.wave;
  arcadeMode = 1;  // wave 51 then ends the game instead of looping
  MarkEverything();
  SetUpWave(sx, 1.6f);
  // Adds the wave and difficulty to the message of each check that fails from here to the end of
  // the test.
  SCOPED_TRACE(::testing::Message() << "wave " << w.wave << " difficulty " << d);

  int sum = 0;
  for (int k = 1; k <= kLastEnemyKind; ++k) {
    // What is expected of a kind that has no row: its count is cleared to 0, but its speed and
    // interval are left alone. Counts are therefore reset for each wave, while the other two carry
    // over from earlier waves.
    int count = 0;
    float speed = kUnsetF;
    int interval = kUnset;
    for (const KindRow& r : w.kinds) {
      if (r.kind != k) continue;
      // In wave 5 at difficulty 3, HeavyGunner is expected 2 * 3 = 6 times with interval 70 / 3 =
      // 23, while Invincible stays at 5.
      count = r.timesDifficulty ? r.count * d : r.count;
      speed = r.speed;
      interval = r.interval.At(d);
    }
    EXPECT_EQ(*WaveCountOf(k), count) << "count of kind " << k;
    if (const float* s = WaveSpeedOf(k)) {
      EXPECT_FLOAT_EQ(*s, speed) << "speed of kind " << k;
    }
    if (const int* iv = FireIntervalOf(k)) {
      EXPECT_EQ(*iv, interval) << "interval of kind " << k;
    }
    // Adds up the expected counts, not the actual ones, so the slot total is checked against the
    // table. Wave 5 at difficulty 3 gives 30 + 6 + 5 = 41, and a wave with no kinds, such as 11,
    // gives 0.
    sum += count;
  }
  EXPECT_EQ(enemySlotCount, sum);
  EXPECT_EQ(rescuableCount, w.rescuables);

  // A row names one boss kind at most, so at least two of these four intervals must keep their
  // markers in each case.
  EXPECT_EQ(ringIntervalKind22, w.boss.kind == TwinBoss ? w.boss.ring : kUnset);
  EXPECT_EQ(burstIntervalKind22, w.boss.kind == TwinBoss ? w.boss.second : kUnset);
  EXPECT_EQ(ringIntervalKind23, w.boss.kind == BigBoss ? w.boss.ring : kUnset);
  EXPECT_EQ(fanIntervalKind23, w.boss.kind == BigBoss ? w.boss.second : kUnset);

  const Others& o = w.other;
  EXPECT_EQ(gruntToughness, o.toughness);
  EXPECT_FLOAT_EQ(enemyBulletSpeed, o.bulletSpeed);
  EXPECT_EQ(launchedSpeed, o.launched);
  EXPECT_FLOAT_EQ(driftSpawnlingMaxSpeed, o.driftMax);
  // Scaled by sx only when the wave sets it; the marker itself is never scaled.
  EXPECT_FLOAT_EQ(aimedSpawnlingSpeed, o.aimedSpeed ? 1.0f * sx : kUnsetF);
  EXPECT_EQ(crawlerShotMode, o.crawlerMode);
  EXPECT_FLOAT_EQ(spinnerSpinStep, o.spinStep);
  EXPECT_EQ(waveFeedbackOn, o.feedback ? 1 : 0);
  // A null pointer in the row means the image must still be the mark, so it is tested before being
  // read.
  EXPECT_EQ(currentGruntImage, o.gruntImage ? *o.gruntImage : kMarkImage);
  EXPECT_EQ(currentWobblerImage, o.wobblerImage ? *o.wobblerImage : kMarkImage);

  if (w.backdrop.set) {
    EXPECT_EQ(backdropRed, w.backdrop.r);
    EXPECT_EQ(backdropGreen, w.backdrop.g);
    EXPECT_EQ(backdropBlue, w.backdrop.b);
    EXPECT_FLOAT_EQ(backdropAlpha, w.backdrop.alpha);
  } else {
    // The backdrop of the wave before stays on screen, so none of the four values may be written.
    EXPECT_EQ(backdropRed, kUnset);
    EXPECT_EQ(backdropGreen, kUnset);
    EXPECT_EQ(backdropBlue, kUnset);
    EXPECT_FLOAT_EQ(backdropAlpha, kUnsetF);
  }
}

INSTANTIATE_TEST_SUITE_P(AllWaves, WaveTable, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           // Gives names such as Wave5D3, so a failing case can be picked out with
                           // a test filter. Names within a suite have to be unique, which holds as
                           // long as no wave number appears twice in the table.
                           return "Wave" + std::to_string(Table()[info.param.row].wave) + "D" +
                                  std::to_string(info.param.difficulty);
                         });

// Guards the table itself. WaveTable tests only the rows that exist, so a wave dropped from the
// table would otherwise go unnoticed.
TEST(WaveTableRows, CoverWavesOneToSeventyInOrder) {
  // Stops the test on a wrong size, since the loop below indexes up to 69 and would read past the
  // end of a shorter table.
  ASSERT_EQ(Table().size(), 70u);
  for (int r = 0; r < 70; ++r) EXPECT_EQ(Table()[r].wave, r + 1);
}

}  // namespace
