// Aiming and firing (mouse or joystick) and the flight of the player's shots.
#pragma once

int AimAndFireMouse(float scaleX, float scaleY);
int AimAndFireJoystick(float scaleX, float scaleY);
int UpdatePlayerShots(float scaleX, float scaleY);
