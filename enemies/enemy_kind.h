// The enemy kinds and the fixed limits of the enemy pools.
#pragma once

enum EnemyKind {
  Grunt = 1,
  Hunter = 2,
  HeavyGunner = 3,
  Invincible = 4,
  Crawler = 5,
  SpikyBall = 6,
  Gunner = 7,
  FourWay = 8,
  Spinner = 9,
  Launcher = 10,
  ThreeWay = 11,
  DriftGenerator = 12,
  AimedGenerator = 13,
  Spreader = 14,
  Electrode = 15,
  Circler = 16,
  RingGunner = 17,
  TripleRing = 18,
  Strafer = 19,
  Asteroid = 20,
  Wobbler = 21,
  TwinBoss = 22,
  BigBoss = 23,
};

inline constexpr int kFirstEnemyKind = 1;
inline constexpr int kLastEnemyKind = 23;

// Sizes the Enemy and Rescuable arrays are created with; a wave never uses more.
inline constexpr int kEnemyPoolSize = 1000;
inline constexpr int kRescuablePoolSize = 101;
