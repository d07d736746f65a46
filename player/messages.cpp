// Floating messages. Plain popups rise and fade near where they were added;
// a fixed list of announcement texts, recognised by exact text, is drawn
// large at the left edge instead.
#include "player/messages.h"

#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

bool IsCountdownWave() { return waveNumber == 11 || waveNumber == 21 || waveNumber == 31 || waveNumber == 41; }

int AddMessage(const Text& text, float x, float y) {
  int j = ProbeFreeSlot(messageAlive, messageCapacity);
  if (j < 0) return 0;  // every slot shows a message already: this one is dropped
  messageAlive[j] = 1;
  messageLife[j] = 1.0f;
  messageX[j] = x;
  messageY[j] = y;
  messageText[j] = text;
  return 0;
}

void DrawLarge(const Text& text, float scale, float y) {
  set_draw_scale(scale, scale);
  draw_text(text, 50.0f, y);
}

// Draws one announcement; false when the text is not one of them.
bool DrawAnnouncement(const Text& text, float s, float y) {
  if (text == "Survive!" || text == "Checkpoint!" || text == "Invincible!") {
    DrawLarge(text, 3.0f, y);
    return true;
  }
  if (text == "Wave Clear!") {
    DrawLarge(text, s == 1.0f ? 2.5f : 3.5f, y);
    set_draw_scale(2.0f, 2.0f);
    return true;
  }
  if (text == "Shot ") {
    DrawLarge(text, 2.0f, y);
    draw_text(string_from_int(shotHitsThisLife) + " x" + string_from_int(static_cast<long long>(multiplier) * 10),
              300.0f, y);
    return true;
  }
  if (text == "Collected ") {
    DrawLarge(text, 2.0f, y);
    draw_text(string_from_int(collectedThisLife) + " x" + string_from_int(static_cast<long long>(multiplier) * 10),
              450.0f, y);
    return true;
  }
  if (text == "Fight!") {
    DrawLarge(IsCountdownWave() ? Text("Bonus!!!") : "Wave " + string_from_int(waveNumber), 3.5f, y);
    return true;
  }
  if (text == "2x Multi At 50" || text == "4x Multi At 500" || text == "10x Multi At 2000" ||
      text == "Multiplier Max!") {
    DrawLarge(text, 2.0f, y);
    return true;
  }
  return false;
}

}  // namespace

int AddMessageAtPlayer(const Text& text) {
  float w = static_cast<float>(image_width(blueFlatImage));
  float h = static_cast<float>(image_height(blueFlatImage));
  return AddMessage(text, playerX - w, playerY - h);
}

int AddMessageAbovePlayer(const Text& text) {
  float w = static_cast<float>(image_width(blueFlatImage));
  float h = static_cast<float>(image_height(blueFlatImage));
  return AddMessage(text, playerX - w, playerY - 2.0f * h);
}

int AddMessageAt(const Text& text, int x, int y) {
  return AddMessage(text, static_cast<float>(x), static_cast<float>(y));
}

int UpdateMessages(float s) {
  const float w = static_cast<float>(image_width(blueFlatImage));
  const Text timeBonusText = "Time Bonus " + string_from_int(timeBonus);
  for (int i = 0; i < messageCapacity; ++i) {
    if (messageAlive[i] != 1) continue;
    messageLife[i] -= 0.02f;
    if (messageLife[i] <= 0.0f) messageAlive[i] = 0;  // drawn once more, unseen
    messageY[i] -= 0.5f;
    set_draw_alpha(messageLife[i]);
    const Text& text = messageText[i];
    float y = messageY[i];
    if (DrawAnnouncement(text, s, y)) continue;
    if (IsCountdownWave()) {
      if (text == "5" || text == "4" || text == "3" || text == "2" || text == "1") DrawLarge(text, 2.0f, y);
      continue;  // every other popup stays hidden on the rescue waves
    }
    if (text == "Life Bonus x1000" || text == timeBonusText) {
      DrawLarge(text, 2.0f, y);
      continue;
    }
    float popupScale = s == 1.0f ? 0.5f : 0.75f;
    set_draw_scale(popupScale, popupScale);
    draw_text(text, messageX[i] - w * s / 2.0f, y);
  }
  return 0;
}
