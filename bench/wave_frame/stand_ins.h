// The benchmark's stand-ins report whether the enemy side was their own.
#pragma once

extern bool benchEnemyStandIn;
inline constexpr int kBenchEnemies = 96;        // the most enemy slots a wave uses
inline constexpr int kBenchBulletsPerEnemy = 20;
