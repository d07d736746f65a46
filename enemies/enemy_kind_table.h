// One record per enemy kind: everything about a kind that is a constant
// (update function, pictures, boxes, points, hit points and their cap),
// indexed by the kind number, so the kind functions and the spawner read
// their numbers from one place instead of a long switch.
#pragma once

#include "enemies/enemy_kind.h"

using KindUpdateFn = int (*)(float scaleX, float scaleY, int i);
using KindTimerRef = int& (*)(int i);

enum class BodyBox { Divided, Quarter };

struct EnemyKindInfo {
  const char* name;
  KindUpdateFn update;
  int killPoints;
  float burstScale;
  // Hit points at spawn: base, times the difficulty when timesDifficulty,
  // then capped at cap when cap > 0. The Grunt takes its base from
  // gruntToughness instead (fromToughness).
  int hitPointsBase;
  bool timesDifficulty;
  int hitPointsCap;
  bool fromToughness;
  // The wave speed is multiplied by scaleX at spawn (all but the Spinner).
  bool speedScaled;
  // Loop bonus cap (0: none).
  float loopSpeedCap;
  // Boxes: the image whose size sizes the shot box and the body box, the
  // body box's shape and divisors.
  const int* boxImage;
  BodyBox body;
  float bodyA, bodyB;
  // The kind lowers its hit flash each frame and draws the tint.
  bool showsHitFlash;
  // The kind's own frame timer (nullptr: none).
  KindTimerRef timer;
};

// Indexed 0..23; entry 0 is empty.
const EnemyKindInfo& KindInfo(int kind);
bool IsEnemyKind(int kind);

// Spawn hit points for a kind at a difficulty (gruntToughness for the Grunt).
int KindSpawnHitPoints(int kind, int difficulty, int gruntToughness);

// The wave parameters of a kind, for table-driven code (nullptr where a
// kind has no such parameter).
int* WaveCountOf(int kind);
float* WaveSpeedOf(int kind);
int* FireIntervalOf(int kind);

// Boxes in screen pixels (left, top, width, height) as floats; the combat
// rules truncate them.
struct Box {
  float x, y, w, h;
};
Box ShotBox(float w, float h, float px, float py, float scaleX, float scaleY);
Box DividedBodyBox(float w, float h, float a, float b, float px, float py, float scaleX, float scaleY);
Box QuarterBodyBox(float w, float h, float px, float py, float scaleX, float scaleY);
Box ImageShotBox(int image, float px, float py, float scaleX, float scaleY);
// The kind's body box from its table row (image, shape, divisors).
Box KindBodyBox(int kind, float px, float py, float scaleX, float scaleY);
Box KindShotBox(int kind, float px, float py, float scaleX, float scaleY);
