// Asteroid mode: set-up, its frame loop, name entry and the menu music.
#pragma once

int PlayAsteroidMode(float scaleX, float scaleY);
