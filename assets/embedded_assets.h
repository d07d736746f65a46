// The pictures, sounds and font that ship inside the program.
#pragma once

// Registers every embedded resource with the platform under its name
// ("QV01.TTF", "graphics/...", "sounds/..."), so each opens as "incbin::" + name.
void RegisterEmbeddedAssets();
