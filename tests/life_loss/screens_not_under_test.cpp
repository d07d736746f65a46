// The wave game's end screens, pause menu and name entry live in the same
// object as the warp-in these tests run through. Until those screens are
// part of the library, weak stand-ins let the tests link; the real ones win
// as soon as they exist. None of them is reached by these tests.
#include <cstdlib>

#define NOT_UNDER_TEST(signature) \
  __attribute__((weak)) int signature { std::abort(); }

NOT_UNDER_TEST(RunPauseMenu(float, float))
NOT_UNDER_TEST(RunGameOverScreen(float, float))
NOT_UNDER_TEST(RunGameCompleteScreen(float, float))
NOT_UNDER_TEST(EnterArcadeHighScore(int, float, float))
