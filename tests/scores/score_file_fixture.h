// A fresh settings folder per test with the score tables cleared, and
// helpers to write and read score files as raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "tests/startup/temp_settings_home.h"

using Entry = std::pair<std::string, std::string>;  // name line, score line

// The bytes of a score file holding these records.
inline std::string Records(const std::vector<Entry>& records) {
  std::string out;
  for (const auto& [name, scoreText] : records) out += name + "\r\n" + scoreText + "\r\n";
  return out;
}

class ScoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seed_random(11);
    EnsureSettingsFiles();
    for (int i = 0; i < scoreTableSize; ++i) {
      arcadeNames[i] = asteroidNames[i] = survivalNames[i] = "";
      arcadeScores[i] = asteroidScores[i] = survivalScores[i] = 0;
    }
    arcadeMode = 1;
    survivalKills = 0;
  }
  TempSettingsHome home_;
};
