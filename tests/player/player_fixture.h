// A clean playfield for the player tests: fresh backend, graphics open at the
// chosen size, images of the game's sizes, every pool empty, the game state
// of a running wave and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

void ClearPlayfield();
void MakeTestImages();
void ResetPlayState();
// Alive message texts, in slot order.
std::vector<std::string> LiveMessages();
int CountLiveMessages(const std::string& text);
// Texts drawn so far in the frame being drawn.
std::vector<std::string> CurrentTexts();
int CountAliveSparks();
int CountAliveBursts();
// Live wave enemies of one kind.
int CountAliveKind(int kind);
bool Contains(const std::vector<std::string>& texts, const std::string& text);

// Runs a blocking screen. After every present past the first `skipPresents`,
// `each` runs (it may change state or script input) and the screen is left
// once `stop` holds; it is left in any case after `limit` presents. Returns
// true when the screen returned by itself.
bool RunScreenUntil(const std::function<void()>& screen, const std::function<void(int present)>& each,
                    const std::function<bool()>& stop, int limit, int skipPresents);

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(640, 480); }
  void Open(int width, int height);
  float sx = 1.0f, sy = 1.0f;
};
