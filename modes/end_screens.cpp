/*
 * Plays the closing animation of a finished wave game through one shared loop; the two public
 * functions differ only in the flag they pass, which picks the length, title, unlock lines and
 * second line. Each frame turns and enlarges the backdrop, draws it first, lays the text over it,
 * adds a burst on even frames and then updates the particles before presenting. The loop counter
 * is also the title's vertical position, so changing a length changes how far the title travels.
 * waveNumber and difficulty are only read here, so they must still hold the finished game's
 * values.
 */
#include "modes/end_screens.h"

#include "modes/backgrounds.h"
#include "platform/platform.h"
#include "player/particles.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"

namespace {

constexpr int kCompleteFrames = 350;
constexpr int kGameOverFrames = 300;

void DrawUnlockLinesComplete() {
  set_draw_scale(1, 1);
  if (waveNumber >= 20) {
    if (difficulty == 1) {
      draw_text("You Have Un-Locked Survival Mode!", 10, 10);
    } else {
      draw_text("You Have Un-Locked Asteriod Belt!", 10, 40);
    }
  }
  // This test adds to the one above: on Normal, wave 50 shows rows at 10, 40 and 60.
  if (waveNumber >= 50) {
    if (difficulty == 1) {
      draw_text("You Have Un-Locked Hard Mode!", 10, 40);
      draw_text("You Have Un-Locked Torvel Mode!", 10, 60);
    } else {
      // The belt line holds y 40 on this branch, so the Turbo line takes the
      // row below it, as the Torvel line does on Normal.
      draw_text("You Have Un-Locked Turbo Mode!", 10, 60);
    }
  }
}

void DrawUnlockLinesGameOver() {
  set_draw_scale(1, 1);
  if (waveNumber >= 20) draw_text("You Have Un-Locked Survival Mode!", 10, 10);
}

int RunEndScreen(float scaleX, float scaleY, bool complete) {
  float turn = static_cast<float>(rand_int_range(0, 350));
  float zoom = 15.0f;
  const int length = complete ? kCompleteFrames : kGameOverFrames;
  for (int n = 1; n <= length; ++n) {
    backdropAlpha = 0.1f;
    turn += 0.05f;
    if (turn > 359) turn = 0;
    zoom += 0.08f;
    if (feedbackOn == 1) DrawBackground(scaleX, scaleY, zoom, turn, 100, 0, 255, 320, 240);
    DrawMenuFeedbackBackground(scaleX, scaleY, zoom, turn, 100, 0, 255);

    if (complete) {
      DrawUnlockLinesComplete();
    } else {
      DrawUnlockLinesGameOver();
    }

    set_draw_scale(1.5f * scaleX, 1.5f * scaleX);
    draw_text(complete ? "Game Complete!" : "Game Over!", 50, static_cast<float>(n) * scaleY);
    if (complete) {
      set_draw_scale(1, 1);
      // Trails the title by 80 rows: above the top edge at first, at 0 on frame 80 and at 270
      // (times scaleY) on frame 350.
      draw_text(difficulty == 1 ? "Now Try Hard!" : "You Rock!", 50, static_cast<float>(n - 80) * scaleY);
    }

    if (n % 2 == 0) {
      const int x = rand_int_range(1, static_cast<int>(640 * scaleX));
      const int y = rand_int_range(1, static_cast<int>(480 * scaleY));
      const int red = rand_int_range(0, 255);
      const int green = rand_int_range(0, 255);
      const int blue = rand_int_range(0, 255);
      const int emitter = rand_int_range(0, 999);
      SpawnBurst(scaleX, scaleY, static_cast<float>(x), static_cast<float>(y), 0.2f, red, green, blue, emitter);
    }

    UpdateParticles(scaleX, scaleY);
    present_frame(-1);
    DimScreen(scaleX, scaleY);
  }
  return 0;
}

}  // namespace

int RunGameCompleteScreen(float scaleX, float scaleY) { return RunEndScreen(scaleX, scaleY, true); }
int RunGameOverScreen(float scaleX, float scaleY) { return RunEndScreen(scaleX, scaleY, false); }
