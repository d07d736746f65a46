/*
 * Puts the game's globals into a known starting state and lets tests read back what the code under
 * test did to them. PlayerTest::Open resets the headless backend, opens graphics, then sets up
 * images, pools and play state, so a second call in mid-test starts afresh at another size. The
 * counting and text helpers read the live pools or the draw calls recorded for the current frame,
 * so their answers change with each update. RunScreenUntil drives a blocking screen through the
 * backend's frame hook and leaves it by exception.
 */
#include "tests/player/player_fixture.h"

#include <algorithm>
#include <cstring>

#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"

// Clears the alive and busy flags alone. Positions, angles and types keep their old values, so a
// test that revives a slot must set the fields it depends on.
void ClearPlayfield() {
  std::fill(std::begin(enemyAlive), std::end(enemyAlive), 0);
  std::memset(enemyBulletAlive, 0, sizeof(enemyBulletAlive));
  std::fill(std::begin(launchedShotAlive), std::end(launchedShotAlive), 0);
  std::fill(std::begin(driftSpawnlingAlive), std::end(driftSpawnlingAlive), 0);
  std::fill(std::begin(aimedSpawnlingAlive), std::end(aimedSpawnlingAlive), 0);
  std::fill(std::begin(mediumAsteroidAlive), std::end(mediumAsteroidAlive), 0);
  std::fill(std::begin(smallAsteroidAlive), std::end(smallAsteroidAlive), 0);
  std::fill(std::begin(rescuableAlive), std::end(rescuableAlive), 0);
  std::fill(std::begin(playerShotAlive), std::end(playerShotAlive), 0);
  std::fill(std::begin(playerShotSide1Alive), std::end(playerShotSide1Alive), 0);
  std::fill(std::begin(playerShotSide2Alive), std::end(playerShotSide2Alive), 0);
  std::fill(std::begin(burstEmitterBusy), std::end(burstEmitterBusy), 0);
  // Two-dimensional, by emitter and particle: sizeof covers the whole block, whereas std::fill
  // would step over rows.
  std::memset(burstAlive, 0, sizeof(burstAlive));
  std::fill(std::begin(sparkEmitterBusy), std::end(sparkEmitterBusy), 0);
  std::memset(sparkAlive, 0, sizeof(sparkAlive));
  std::fill(std::begin(powerUpAlive), std::end(powerUpAlive), 0);
  std::fill(std::begin(messageAlive), std::end(messageAlive), 0);
}

void MakeTestImages() {
  // Images are made once per process; later tests reuse the handles left in the globals.
  static bool made = false;
  if (made) return;
  made = true;
  set_auto_mid_handle(1);
  blueFlatImage = create_image(20, 35);
  bulletImage = create_image(38, 10);
  blobImage = create_image(50, 48);
  rescuableImage = create_image(17, 31);
  rescuable2Image = create_image(40, 40);
  shrapImage = create_image(10, 2);
  starImage = create_image(11, 11);
  mouseImage = create_image(64, 64);
  powerUpSparkImages[0] = create_image(256, 256);
  powerUpSparkImages[1] = create_image(256, 256);
  powerUpSparkImages[2] = create_image(173, 173);
  powerUpSparkImages[3] = create_image(256, 256);
}

void ResetPlayState() {
  soundOn = 1;
  musicOn = 1;
  autofireOn = 0;
  shrapnelLevel = 2;
  joystickOn = 0;
  joystickInGame = 0;
  keyUp = keyDown = keyLeft = keyRight = 0;
  keySuicide = 0;
  joyAxisRange = 1;
  joystickPort = 0;
  aimStickFireOn = 0;
  digitalFireOn = 1;
  joyMoveX = joyMoveY = joyAimX = joyAimY = 0.0f;
  FillJoyAxisNames();
  joyMoveXAxis = "joyX";
  joyMoveYAxis = "joyY";
  joyAimXAxis = "joyZ";
  joyAimYAxis = "joyR";
  survivalMode = 0;
  tutorialMode = 0;
  // Difficulty and multiplier of 1 leave scores unscaled, so a test that checks scaling raises
  // them itself.
  difficulty = 1;
  score = 0;
  lives = 4;
  multiplier = 1;
  shotHitsThisLife = chainKills = collectedThisLife = 0;
  rescuedCount = rescueCombo = rescuablesLost = 0;
  laserAnnounced = 0;
  survivalKills = 0;
  waveNumber = 3;
  waveFrames = 100;
  waveKills = 0;
  enemySlotCount = 100;
  rescuableCount = 20;
  playerX = 320.0f;
  playerY = 240.0f;
  playerVX = playerVY = 0.0f;
  playerAngle = 0.0f;
  playerActive = 1;
  playerInvincible = 0;
  playerDied = 0;
  laserActive = 0;
  threeWayActive = 0;
  framesSinceShot = 0;
  lastAimAngle = 0.0f;
  suicideRequested = 0;
  pauseRequested = 0;
  pauseDebounce = 50;
  fireHoldoff = 0;
  launchedInPlay = 0;
  timeBonus = 0;
}

void PlayerTest::Open(int width, int height) {
  headless::reset();
  ASSERT_EQ(open_graphics(width, height, 0, 60, 0), 1);
  // Scale against the 640 by 480 base field: 1024 by 768 gives 1.6 on both axes.
  sx = static_cast<float>(width) / 640.0f;
  sy = static_cast<float>(height) / 480.0f;
  MakeTestImages();
  ClearPlayfield();
  ResetPlayState();
  seed_random(1234);
}

std::vector<std::string> LiveMessages() {
  std::vector<std::string> out;
  for (int i = 0; i < messageCapacity; ++i)
    if (messageAlive[i] == 1) out.push_back(messageText[i]);
  return out;
}

// Matches whole texts, so "1-UP" does not count a live "1-UP!".
int CountLiveMessages(const std::string& text) {
  auto m = LiveMessages();
  return static_cast<int>(std::count(m.begin(), m.end(), text));
}

std::vector<std::string> CurrentTexts() {
  std::vector<std::string> out;
  for (const auto& c : headless::current_frame())
    if (c.op == headless::Op::Text) out.push_back(c.text);
  return out;
}

int CountAliveSparks() {
  int n = 0;
  for (int e = 0; e < sparkEmitterCapacity; ++e)
    for (int p = 0; p < sparkParticleCapacity; ++p) n += sparkAlive[e][p];
  return n;
}

int CountAliveBursts() {
  int n = 0;
  for (int e = 0; e < burstEmitterCapacity; ++e)
    for (int p = 0; p < burstParticleCapacity; ++p) n += burstAlive[e][p];
  return n;
}

int CountAliveKind(int kind) {
  int n = 0;
  // A dead slot can still hold an old kind, so the alive flag has to be checked too.
  for (int i = 0; i < enemyPoolSize; ++i) n += enemyAlive[i] == 1 && enemyKind[i] == kind;
  return n;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool RunScreenUntil(const std::function<void()>& screen, const std::function<void(int present)>& each,
                    const std::function<bool()>& stop, int limit, int skipPresents) {
  // The hook captures this call's parameters by reference, so it must be removed before returning.
  // With skipPresents 2 and limit 5, `each` runs after presents 3, 4 and 5.
  headless::set_frame_hook([&](int present) {
    if (present > skipPresents) {
      // Either callback may be empty; calling an empty std::function would throw. `stop` comes
      // second so that it sees what `each` has just changed.
      if (each) each(present);
      if (stop && stop()) throw headless::LeaveLoop{};
    }
    if (present >= limit) throw headless::LeaveLoop{};
  });
  bool returned = true;
  try {
    screen();
  } catch (const headless::LeaveLoop&) {
    // False covers both a met `stop` and a reached limit; callers that care must check the state
    // themselves.
    returned = false;
  }
  headless::set_frame_hook(nullptr);
  return returned;
}
