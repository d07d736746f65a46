// The key and joypad configuration screens; they change only the globals,
// and their callers save the settings afterwards.
#pragma once

int ConfigureKeys();
int ConfigureJoyFireButtons();
int RunJoystickSetupScreen(float scaleX, float scaleY);
