// The two screens after the wave game's last frame: the title slides down
// over the drifting backdrop with fireworks, with lines naming what the wave
// reached has unlocked. They read no input and run a fixed number of frames.
#pragma once

// 350 frames.
int RunGameCompleteScreen(float scaleX, float scaleY);
// 300 frames.
int RunGameOverScreen(float scaleX, float scaleY);
