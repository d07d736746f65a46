// The resources the game expects inside the program: names, picture sizes
// and depths, sound formats, and the lengths of the looping tracks.
#pragma once

#include <string>
#include <vector>

struct ExpectedImage {
  std::string name;
  int width, height, bits;
};

struct ExpectedSound {
  std::string name;
  int rate, channels;
  double loopSeconds;  // 0 for sounds that play once
};

const std::vector<ExpectedImage>& ExpectedImages();
const std::vector<ExpectedSound>& ExpectedSounds();
