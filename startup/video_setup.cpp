/*
 * Shows the setup picture in a loop until the player quits or starts, then opens the game screen
 * and runs the main menu on it. Each frame draws the picture and two markers, turns at most one
 * click into a new size or screen mode, and presents. Clicks on the choices change only local
 * values; these reach the graphics through OpenGameScreen, which does not return until the menu
 * does, so the whole game runs inside one pass of the loop.
 */
#include "startup/video_setup.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "modes/main_menu.h"

namespace {
struct Box {
  int x, y, w, h;
};
constexpr Box kBox640{25, 35, 95, 10};
constexpr Box kBox1024{25, 72, 95, 12};
constexpr Box kBoxFullScreen{169, 33, 109, 13};
constexpr Box kBoxWindow{169, 72, 109, 13};
constexpr Box kBoxQuit{115, 188, 85, 20};
constexpr Box kBoxStart{220, 188, 85, 20};

// The left button is asked for only while the mouse is inside the box, so a
// press made elsewhere waits for the next box the mouse enters.
bool Clicked(const Box& b) {
  if (RectsOverlap(mouse_x(), mouse_y(), 0, 0, b.x, b.y, b.w, b.h) != 1) return false;
  return mouse_hit(1) != 0;
}
}  // namespace

int RunVideoSetupDialog(float scaleX, float scaleY, float width, int height, int depth) {
  set_auto_mid_handle(1);
  // These rows match 1024 x 768 full screen, the choice RunProgram passes in; they are not worked
  // out from the arguments, so change both together.
  int firstMarkerY = 78;
  int secondMarkerY = 40;
  int done = 0;
  const int dialogImage = load_image("incbin::graphics/videodialogvemil.bmp", -1);
  const int markerImage = load_image("incbin::graphics/blueradbutton.bmp", -1);

  while (done == 0) {
    ResetDrawState();
    // The picture is moved up 20 rows, so box row 188 lies over picture row 208.
    DrawSprite(1, 1, dialogImage, static_cast<float>(image_width(dialogImage) / 2),
               static_cast<float>(image_height(dialogImage) / 2 - 20), 0, 3, 1, 255, 255, 255);
    DrawSprite(1, 1, markerImage, 32, static_cast<float>(firstMarkerY), 0, 3, 1, 255, 255, 255);
    DrawSprite(1, 1, markerImage, 176, static_cast<float>(secondMarkerY), 0, 3, 1, 255, 255, 255);

    bool start = false;
    if (Clicked(kBox640)) {
      scaleX = scaleY = 1.0f;
      width = 640;
      height = 480;
      firstMarkerY = 40;
    } else if (Clicked(kBox1024)) {
      scaleX = scaleY = 1.6f;
      width = 1024;
      height = 768;
      firstMarkerY = 78;
    } else if (Clicked(kBoxFullScreen)) {
      depth = 32;
      secondMarkerY = 40;
    } else if (Clicked(kBoxWindow)) {
      depth = 0;
      secondMarkerY = 78;
    } else if (Clicked(kBoxQuit)) {
      done = 1;
    } else if (Clicked(kBoxStart) || key_hit(13)) {
      start = true;
    }

    if (start) {
      close_main_graphics();
      // The height goes first here, unlike in the dialog's own parameters. The 1 that comes back
      // ends the loop.
      done = OpenGameScreen(height, static_cast<int>(width), depth, scaleX, scaleY);
    }
    flush_keys();
    present_frame(-1);
    ClearScreen();
  }
  return 0;
}

int OpenGameScreen(int height, int width, int depth, float scaleX, float scaleY) {
  set_app_title("VA_01");
  if (open_graphics(width, height, depth, 60, 0) == 0) {
    std::fprintf(stderr, "Fizzwick: cannot open the game screen (%d x %d, %s): %s\n", width, height,
                 depth == 0 ? "window" : "full screen", graphics_failure().c_str());
    std::exit(1);
  }
  ClearScreen();
  RunMainMenu(static_cast<float>(height), static_cast<float>(width), scaleX, scaleY);
  return 1;
}
