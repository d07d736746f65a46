// Program entry and the start-up sequence.
#pragma once

// Start-up, the video-setup dialog (and inside it the whole game), then the
// graphics are closed. Returns 0.
int RunProgram();
// Prepares everything before the first screen; does nothing the second time.
int RunStartup();
