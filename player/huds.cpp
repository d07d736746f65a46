// The corner overlays of the wave game, Asteroid mode and Survival, and the
// pulsing hint line of the first ten waves.
#include "player/huds.h"

#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"

namespace {

// Text has just two sizes: 0.5 at a scale of exactly 1, and 0.75 at any other. Positions scale
// continuously, so text and spacing do not grow in step.
void SetHudTextScale(float first) {
  float s = first == 1.0f ? 0.5f : 0.75f;
  set_draw_scale(s, s);
}

// Pads seconds below 10 with a zero: 3 minutes and 7 seconds read "Time : 3:07".
Text ClockText() {
  Text t = "Time : " + string_from_int(clockMinutes);
  t += clockSeconds < 10 ? ":0" : ":";
  return t + string_from_int(clockSeconds);
}

struct WaveHintLine {
  const char* text;
  float y;  // logical, times scaleY
};

// Indexed by wave number less 1, so the order of the rows is the order of the waves.
constexpr WaveHintLine kWaveHints[10] = {
    {"Kill All Enemies To Finish Wave!", 450.0f},
    {"Kill Ships, Grab Gold!", 430.0f},
    {"Grab Lots Of Gold For Laser Shots!", 430.0f},
    {"Shoot Enemies Without Dying For Multiplier!", 450.0f},
    {"Score 50,000 For 1-UP!", 450.0f},
    {"Multipliers Available 2x, 4x And 10x!", 450.0f},
    {"Collect Blue For Triple Shot!", 430.0f},
    {"Collect Red For 1-UP!", 450.0f},
    {"Collect Yellow For +2000 x Multiplier!", 450.0f},
    {"Boss Wave!", 450.0f},
};

}  // namespace

int DrawArcadeHud(float scaleX, float scaleY) {
  SetHudTextScale(scaleX);
  draw_text("Score: " + string_from_int(score), 10.0f, 10.0f);
  draw_text("x" + string_from_int(multiplier), 260.0f * scaleX, 10.0f);
  draw_text("Wave: " + string_from_int(waveNumber), 290.0f * scaleX, 10.0f);
  draw_text("lives: " + string_from_int(lives), 500.0f * scaleX, 10.0f);
  // Widened so that the subtractions below cannot overflow. At multiplier 2 with 120 hits the line
  // shows 380.
  long long hits = shotHitsThisLife;
  Text next;
  switch (multiplier) {
    case 1: next = "Next Multi in: " + string_from_int(100 - hits); break;
    case 2: next = "Next Multi in: " + string_from_int(500 - hits); break;
    case 4: next = "Next Multi in: " + string_from_int(1000 - hits); break;
    case 10: next = "Multi Max! "; break;
    // Any other multiplier leaves the text empty, and the line is then not drawn.
    default: break;
  }
  if (!next.empty()) draw_text(next, 500.0f * scaleX, 470.0f * scaleY);
  return 0;
}

int DrawAsteroidHud(float s) {
  SetHudTextScale(s);
  draw_text(ClockText(), 500.0f * s, 10.0f);
  draw_text("Score: " + string_from_int(score), 10.0f, 10.0f);
  return 0;
}

int DrawSurvivalHud(float s) {
  SetHudTextScale(s);
  draw_text("Kills: " + string_from_int(survivalKills), 10.0f, 10.0f);
  draw_text("Multi: x" + string_from_int(multiplier), 290.0f * s, 10.0f);
  draw_text(ClockText(), 500.0f * s, 10.0f);
  return 0;
}

int DrawWaveHint(float scaleX, float scaleY) {
  ResetDrawState();
  set_draw_alpha(0.7f);
  // The pulse moves one step per call, so its pace follows the frame rate. The step changes sign
  // at 0.5 and at 1.5, which keeps the value swinging between them.
  waveHintPulse += waveHintPulseStep;
  if (waveHintPulse >= 1.5f) waveHintPulseStep = -waveHintPulseStep;
  if (waveHintPulse <= 0.5f) waveHintPulseStep = -waveHintPulseStep;
  float base = scaleX == 1.0f ? 0.5f : 0.75f;
  // Only the width pulses: at a pulse of 1.5 and a base of 0.5 the text is drawn 0.75 wide and 0.5
  // high.
  set_draw_scale(waveHintPulse * base, base);
  // Keeps the table index within 0 to 9; on later waves the pulse still advances but nothing is
  // drawn.
  if (waveNumber >= 1 && waveNumber <= 10) {
    const WaveHintLine& line = kWaveHints[waveNumber - 1];
    draw_text(line.text, 10.0f, line.y * scaleY);
  }
  ResetDrawState();
  return 0;
}
