// Asteroid mode: one life in an asteroid belt, large asteroids entering from
// the edges ever faster, a clock counting the time survived.
#pragma once

// Set-up with its music, the frame loop, name entry, then the menu music.
int PlayAsteroidMode(float scaleX, float scaleY);
// The frame loop, until gameOver is 1.
int RunAsteroidLoop(float scaleX, float scaleY);
// The asteroid spawner, once per frame of play.
int SpawnAsteroids(float scaleX, float scaleY);
// One frame of the count-up clock (60 frames a second).
int TickElapsedClock();
