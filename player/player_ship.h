// The ship's per-frame update: bounds, friction, input, speed limit, move,
// draw, and the pickups of rescuables and power-up orbs.
#pragma once

int UpdatePlayerKeyboardMouse(float scaleX, float scaleY);
int UpdatePlayerJoystick(float scaleX, float scaleY);
