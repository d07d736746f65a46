// Test doubles for the systems the wave loop drives (enemies, hazards,
// rescuables, wave script, life loss, backgrounds, pause menu, end screens,
// name entry). They are weak, so the loop is tested on its own: each records
// its call in a log and does the least the loop relies on (the enemy update
// recounts enemyCount from a scripted number, SetUpWave can end the game,
// LoseLife takes a life and restarts the wave's intro).
#pragma once

#include <string>
#include <vector>

struct FakeWorld {
  std::vector<std::string> log;
  int liveEnemies = 0;      // enemyCount after every UpdateEnemies
  int invincibles = 0;      // waveCountKind4 set by SetUpWave
  int completeAtWave = -1;  // SetUpWave ends the game complete on this wave
  int pauseMenuCalls = 0;
  bool pauseMenuExits = false;  // the pause menu's "Exit to menu"
};

FakeWorld& fakeWorld();
void ResetFakeWorld();
int CountCalls(const std::string& name);
