// The pause menu freezes the last game frame as a picture and offers the
// option toggles, the key and joypad screens and the way out of the game.
// The frozen picture is drawn with its centre at the top-left corner, so only
// its lower-right quarter shows: that is how the pause screen has always
// looked, and players know it.
#include "modes/pause_menu.h"

#include "modes/input_config.h"
#include "platform/platform.h"
#include "player/particles.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/settings.h"

namespace {

// The keypad multiply key: ends the game from the pause menu too.
constexpr int kQuitKey = 106;
constexpr int kEscape = 27;

struct PauseMenu {
  float scaleX, scaleY;
  int joystickCount = 0;

  bool Button(const Text& text, float y, float w, float h, bool green = false) {
    if (green) {
      set_draw_color(0, 255, 0);
    } else {
      set_draw_color(255, 255, 255);
    }
    return MenuButton(text, 430 * scaleX, y * scaleY, w, h, scaleX) == 1;
  }

  // The track that fits the wave, restarted on a new channel.
  void RestartGameMusic() {
    if (waveNumber < 25) {
      set_channel_rate(gameMusicChannel, 0.33f);
      set_channel_volume(gameMusicChannel, 0.7f);
      gameMusicChannel = play_sound(raveSound, 0);
      set_channel_rate(gameMusicChannel, 0.33f);
      set_channel_volume(gameMusicChannel, 1.0f);
    } else {
      set_channel_rate(gameMusicChannel, 0.5f);
      set_channel_volume(gameMusicChannel, 0.7f);
      gameMusicChannel = play_sound(technoSound, 0);
      set_channel_rate(gameMusicChannel, 0.5f);
      set_channel_volume(gameMusicChannel, 0.7f);
    }
    musicOn = 1;
  }

  // The buttons of one frame; true when the menu is to close now.
  bool Buttons() {
    if (Button("Resume", 50, 160, 20)) return true;
    if (Button("Sound On/Off", 80, 160, 20, soundOn == 1)) {
      soundOn = soundOn == 1 ? 0 : 1;
      if (soundOn == 1) PlayEffectKept(rescueDyingChannel, rescueDyingSound);
      SaveSettings();
    }
    if (Button("Music On/Off", 110, 135, 20, musicOn == 1)) {
      if (musicOn == 1) {
        stop_channel(gameMusicChannel);
        musicOn = 0;
      } else {
        RestartGameMusic();
      }
      SaveSettings();
    }
    if (Button("No Shrapnel", 160, 135, 20, shrapnelLevel == 0)) {
      shrapnelLevel = 0;
      SaveSettings();
    }
    if (Button("Some Shrapnel", 190, 135, 20, shrapnelLevel == 1)) {
      shrapnelLevel = 1;
      SaveSettings();
    }
    if (Button("Feedback On/Off", 220, 72, 22, feedbackOn == 1)) {
      feedbackOn = feedbackOn == 1 ? 0 : 1;
      SaveSettings();
    }
    if (Button("Autofire On/Off", 270, 135, 20, autofireOn == 1)) {
      autofireOn = autofireOn == 1 ? 0 : 1;
      // A green burst at the pointer, seen once the game resumes.
      if (autofireOn == 1)
        SpawnSparks(scaleX, scaleY, static_cast<float>(mouse_x()), static_cast<float>(mouse_y()), 1.0f, 0, 255, 0,
                    rand_int_range(0, 999), 99, 5 * scaleX);
      SaveSettings();
    }
    if (Button("Show FPS On/Off", 300, 173, 20, showFps == 1)) {
      showFps = showFps == 1 ? 0 : 1;
      SaveSettings();
    }
    if (joystickCount > 0) {
      if (Button("Configure joystick", 390, 72, 22)) {
        RunJoystickSetupScreen(scaleX, scaleY);
        flush_keys();
        flush_joystick(0);
        SaveSettings();
      }
      if (Button("Joystick On/Off", 360, 173, 20, joystickOn == 1)) {
        if (joystickOn == 1) {
          joystickOn = 0;
          aimCursorX = 320 * scaleX;
          aimCursorY = 240 * scaleY;
        } else {
          joystickOn = 1;
          joystickInGame = 0;
        }
        SaveSettings();
      }
    } else {
      joystickOn = 0;
      joystickInGame = 0;
    }
    if (Button("Hide Cursor Lines", 330, 72, 22, hideCursorLines == 1)) {
      hideCursorLines = hideCursorLines == 1 ? 0 : 1;
      SaveSettings();
    }
    if (Button("Configure Keys", 420, 72, 22)) {
      ConfigureKeys();
      flush_keys();
      SaveSettings();
    }
    if (Button("Exit to menu", 450, 72, 22)) {
      gameOver = 1;
      return true;
    }
    return false;
  }

  // Effects started during a frame are cut at its end; the game music, paused
  // when the menu opened, plays on from the end of the first frame.
  static void SilenceEffects() {
    for (int channel : {zapChannel, spareChannel1, hitChannel, rescueDyingChannel, explosionChannel, scoreUpChannel,
                        oneUpChannel, laserChannel, warpChannel, rescueChannel})
      stop_channel(channel);
    resume_channel(gameMusicChannel);
  }

  // The menu stays while Escape is up, the quit key is held or the game is
  // already over; a new Escape press otherwise resumes the game.
  static bool KeepsOpen() { return key_down(kEscape) == 0 || key_down(kQuitKey) == 1 || gameOver == 1; }

  void Run() {
    joystickCount = count_joysticks();
    const int snapshot = create_image(static_cast<int>(640 * scaleX), static_cast<int>(480 * scaleY), 1, -1);
    grab_image(snapshot, 0, 0, 0);
    // The play loop may leave a scale, turn or blend set by its last drawing;
    // the first pause frame must not draw the picture through it.
    ResetDrawState();
    pause_channel(gameMusicChannel);

    while (KeepsOpen()) {
      if (key_down(kQuitKey) == 1) {
        gameOver = 1;
        flush_keys();
      }
      draw_image(snapshot, 0, 0, 0);
      DrawCursor(scaleX, scaleY, mouse_x(), mouse_y());
      fireHoldoff = 50;
      if (Buttons()) {
        Close(snapshot);
        return;
      }
      set_draw_scale(2, 2);
      draw_text("Pause", 10, 50);
      present_frame(-1);
      ClearScreen();
      ResetDrawState();
      SilenceEffects();
    }
    flush_keys();
    flush_mouse();
    Close(snapshot);
  }

  // However the menu closes, the game music must not stay paused (a click on
  // "Resume" in the very first frame comes before the end-of-frame resume).
  // Each opening grabs a new picture; letting it go keeps repeated pauses
  // from piling up images.
  static void Close(int snapshot) {
    resume_channel(gameMusicChannel);
    free_image(snapshot);
  }
};

}  // namespace

int RunPauseMenu(float scaleX, float scaleY) {
  PauseMenu menu{scaleX, scaleY};
  menu.Run();
  return 0;
}
