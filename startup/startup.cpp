#include "startup/startup.h"

#include <cstdio>
#include <cstdlib>

#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/platform.h"
#include "script/script_engine.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/render_target.h"
#include "startup/settings.h"
#include "startup/video_setup.h"

#include "assets/embedded_assets.h"

int RunStartup() {
  if (startupDone == 1) return 0;
  startupDone = 1;

  // The platform modules start on first use; the render module makes its
  // off-screen dummy image here.
  InitRenderFile();
  InitScriptEngineFile();
  tRender::Initialise();

  set_app_title("Fizzwick Video Setup");
  if (open_graphics(320, 220, 0, 60, 0) == 0) {
    std::fprintf(stderr, "Fizzwick: cannot open the 320 x 220 setup window: %s\n", graphics_failure().c_str());
    std::exit(1);
  }
  seed_random(uptime_ms());
  set_auto_mid_handle(1);

  RegisterEmbeddedAssets();
  fontHandle = load_image_font("incbin::QV01.TTF", 20, 4);
  set_image_font(fontHandle);

  draw_text("Loading...", 150, 190);
  present_frame(-1);

  EnsureSettingsFiles();

  LoadAssets();

  const int joysticks = count_joysticks();

  ReadSettingsFiles();
  if (joysticks == 0) {
    joystickOn = 0;
    joystickInGame = 0;
  }

  LoadBackgroundImage();
  fpsTimer = uptime_ms();

  CreatePools();

  ReadScoreServiceSettings();
  // The first world table; the menu parses it when it starts. With no score
  // service configured no request is made at all.
  FetchWorldScorePage(kArcadeScorePage);

  // The one world-table tokenizer of the run, empty until the menu parses.
  delete worldScoreTokenizer;
  worldScoreTokenizer = new TextTokenizer();
  return 0;
}

int RunProgram() {
  RunStartup();
  RunVideoSetupDialog(1.6f, 1.6f, 1024, 768, 32);
  close_main_graphics();
  return 0;
}
