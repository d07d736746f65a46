// Stand-in front end until the real main menu lands (delete this file then):
// an animated frame loop over the starfield that Escape leaves. It steps
// aside by itself once the menu's header is in the tree.
#include "platform/platform.h"
#include "startup/draw_helpers.h"
#include "startup/main_menu_entry.h"

#if !__has_include("modes/main_menu.h")
int RunMainMenu(float screenHeight, float screenWidth, float scaleX, float scaleY) {
  (void)screenHeight;
  (void)screenWidth;
  InitStarfield(scaleX, scaleY);
  for (;;) {
    UpdateStarfield(scaleX, scaleY);
    ResetDrawState();
    if (key_hit(27)) break;
    present_frame(-1);
    DimScreen(scaleX, scaleY);
  }
  return 0;
}
#endif
