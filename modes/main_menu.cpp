// Every frame runs the page blocks in a fixed order and only the block of the
// current page acts; so a click that moves to a later page draws that page in
// the same frame, while an earlier page appears from the next frame on. Each
// game mode runs as a nested call and the menu carries on where it was.
#include "modes/main_menu.h"

#include "modes/asteroid_mode.h"
#include "modes/backgrounds.h"
#include "modes/input_config.h"
#include "modes/score_tables.h"
#include "modes/survival_mode.h"
#include "modes/tutorial.h"
#include "modes/wave_game.h"
#include "modes/world_scores.h"
#include "platform/platform.h"
#include "player/playfield_clearing.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/settings.h"

namespace {

// The splash loop counts from 0 to 100, so the logo stays up for 101 presented frames.
constexpr int kSplashFrames = 101;

// One run of the menu. The page, the backdrop's motion and the quit request live here and start
// afresh with each run, while options, progress and most of the table flags are globals shared
// with the game modes.
struct MainMenu {
  float scaleX = 1, scaleY = 1;
  MenuPage menuPage = MenuPage::Top;
  float menuBackdropScale = 15;
  float menuBackdropAngle = 0;
  // Kept in the object, unlike its sibling flags, so a new run starts with it at 0.
  int menuShowsWorldTableLocal = 0;
  // Counted once in SetUp; a pad plugged in later does not bring up the joystick rows during this
  // run.
  int menuJoystickCount = 0;
  bool quitRequested = false;

  // A button of the menu column; green marks an option that is on.
  bool Button(const Text& text, float y, float w, float h, bool green = false) {
    // The colour is set on both branches, so the green of one option cannot carry over to the next
    // button.
    if (green) {
      set_draw_color(0, 255, 0);
    } else {
      set_draw_color(255, 255, 255);
    }
    // Callers give y in logical units and it is scaled here: row 80 at scaleY 1.5 lands at 120.
    // Width and height go on unscaled, together with scaleX.
    return MenuButton(text, 430 * scaleX, y * scaleY, w, h, scaleX) == 1;
  }

  // The drawing state is reset on both sides, so the 0.75 text size neither inherits a button's
  // colour nor reaches the rows after it.
  void Heading(const Text& text, float x, float y) {
    ResetDrawState();
    set_draw_scale(0.75f, 0.75f);
    draw_text(text, x * scaleX, y * scaleY);
    ResetDrawState();
  }

  void CentreAim() {
    aimCursorX = 320 * scaleX;
    aimCursorY = 240 * scaleY;
  }

  // Every path that starts a game or the tutorial ends here, so whatever must be undone before the
  // menu draws again belongs in this method.
  void AfterGame() {
    // Keys pressed on a game's last screens (Game Over with a score that
    // makes no table, where nothing reads them) belong to the game: an
    // Escape from there must not end the menu.
    flush_keys();
    // Frame adds 0.08 to the scale every frame without an upper limit, so this puts the backdrop
    // back to its starting size.
    menuBackdropScale = 15;
    ClearAllEntities();
  }

  // The Arcade and Extend play buttons and every start-wave button.
  void StartWaveGame(int startWave, bool fromPlayButton) {
    // Must be read before PlayWaveGame, which can change progressLevel. With 12 reached before and
    // 4 after the game, 4 < 12 restores 12; with 15 after it, 15 stays and is saved. An equal
    // value is saved as well.
    progressBeforeGame = progressLevel;
    PlayWaveGame(scaleX, scaleY, startWave);
    menuShowsSurvivalTable = 0;
    menuShowsWorldTableLocal = 1;
    menuShowsWorldTable = 0;
    if (fromPlayButton) menuShowsAsteroidTable = 0;
    // A new game from wave 1 resets the progress; the player keeps what was
    // reached before, and nothing needs saving then.
    if (progressLevel < progressBeforeGame) {
      progressLevel = progressBeforeGame;
    } else {
      SaveSettings();
    }
    AfterGame();
  }

  void StartSurvival() {
    PlaySurvivalMode(scaleX, scaleY);
    menuShowsWorldTableLocal = 0;
    menuShowsSurvivalTable = 1;
    menuShowsAsteroidTable = 0;
    menuShowsWorldTable = 0;
    AfterGame();
  }

  void StartAsteroid() {
    PlayAsteroidMode(scaleX, scaleY);
    menuShowsWorldTableLocal = 0;
    menuShowsSurvivalTable = 0;
    menuShowsAsteroidTable = 1;
    menuShowsWorldTable = 0;
    AfterGame();
  }

  void StartBonusWaves() {
    // Set ahead of PlayWaveGame so that the mode already holds when wave 52 is set up.
    bonusWavesMode = 1;
    PlayWaveGame(scaleX, scaleY, 52);
    menuShowsWorldTableLocal = 1;
    menuShowsSurvivalTable = 0;
    menuShowsAsteroidTable = 0;
    menuShowsWorldTable = 0;
    AfterGame();
  }

  // Plays the lessons in array order within one menu frame. The field is cleared before the first
  // and after each, so nothing left from one lesson reaches the next. The lessons' results are
  // ignored, so none of them can cut the sequence short.
  void RunTutorial() {
    tutorialMode = 1;
    ClearPlayfieldBetweenLessons();
    int (*const lessons[])(float, float) = {RunTutorialMoveStage,    RunTutorialShootStage,
                                            RunTutorialRescueStage,  RunTutorialPowerupStage,
                                            RunTutorialInvincibleStage, RunTutorialDodgeStage,
                                            RunTutorialGoodLuckStage};
    for (auto lesson : lessons) {
      lesson(scaleX, scaleY);
      ClearPlayfieldBetweenLessons();
    }
    menuPage = MenuPage::Top;
    tutorialMode = 0;
    CentreAim();
    AfterGame();
  }

  void TopBlock() {
    if (Button("Play Fizzwick", 80, 160, 20)) menuPage = MenuPage::Play;
    if (Button("Options", 150, 135, 20)) menuPage = MenuPage::Options;
    if (Button("HI-Scores", 220, 173, 20)) menuPage = MenuPage::HiScores;
    if (Button("Quit", 290, 72, 22)) quitRequested = true;
  }

  // The progress test stands before Button in each condition, so a locked mode is neither drawn
  // nor clickable. At progress 12, Extend (above 9) and Survival (above 3) show, while Asteroid
  // (above 13) and Bonus Waves (above 49) do not.
  void PlayBlock() {
    if (Button("Arcade Mode", 120, 160, 20)) menuPage = MenuPage::ArcadePage;
    if (progressLevel > 9 && Button("Extend Mode", 160, 160, 20)) menuPage = MenuPage::ExtendPage;
    if (progressLevel > 3 && Button("Survival Mode", 200, 160, 20)) menuPage = MenuPage::SurvivalPage;
    if (progressLevel > 13 && Button("Asteroid Mode", 240, 160, 20)) menuPage = MenuPage::AsteroidPage;
    if (progressLevel > 49 && Button("Bonus Waves", 280, 160, 20)) menuPage = MenuPage::BonusWavesPage;
    if (Button("Tutorial Mode", 320, 160, 20)) RunTutorial();
    if (Button("back", 360, 72, 22)) menuPage = MenuPage::Top;
  }

  void OptionsBlock() {
    if (Button("Sound On/Off", 80, 160, 20, soundOn == 1)) {
      soundOn = soundOn == 1 ? 0 : 1;
      // Played after soundOn has changed, so switching sound on gives a sample to hear and
      // switching it off stays silent.
      if (soundOn == 1) PlayEffectKept(rescueDyingChannel, rescueDyingSound);
      SaveSettings();
    }
    if (Button("Music On/Off", 110, 135, 20, musicOn == 1)) {
      set_channel_rate(menuMusicChannel, 0.25f);
      if (musicOn == 1) {
        stop_channel(menuMusicChannel);
        musicOn = 0;
      } else {
        menuMusicChannel = play_sound(musicSound, 0);
        // play_sound hands back a new channel, and the rate set above went to the old one, so it
        // has to be set again.
        set_channel_rate(menuMusicChannel, 0.25f);
        musicOn = 1;
      }
      SaveSettings();
    }
    // The two shrapnel rows act as a choice, not as toggles: each stores its own level, and
    // clicking the green one again changes nothing.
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
      SaveSettings();
    }
    if (Button("Show FPS On/Off", 300, 173, 20, showFps == 1)) {
      showFps = showFps == 1 ? 0 : 1;
      SaveSettings();
    }
    if (menuJoystickCount > 0) {
      if (Button("Configure joystick", 390, 72, 22)) {
        RunJoystickSetupScreen(scaleX, scaleY);
        // An Escape pressed on the setup screen would otherwise still be waiting for Frame's key
        // check and end the menu.
        flush_keys();
        flush_joystick(0);
        SaveSettings();
      }
      if (Button("Joystick On/Off", 360, 173, 20, joystickOn == 1)) {
        if (joystickOn == 1) {
          joystickOn = 0;
          CentreAim();
        } else {
          joystickOn = 1;
          joystickInGame = 0;
        }
        SaveSettings();
      }
    } else {
      // With no pad counted, a stored "on" is switched off as soon as this page is shown. Nothing
      // is saved here, but the next option changed writes it out with the rest.
      joystickOn = 0;
      joystickInGame = 0;
    }
    if (Button("Hide Cursor Lines", 330, 72, 22, hideCursorLines == 1)) {
      hideCursorLines = hideCursorLines == 1 ? 0 : 1;
      SaveSettings();
    }
    if (Button("Configure Keys", 420, 72, 22)) {
      ConfigureKeys();
      // Escape is a code ConfigureKeys accepts as a game key, so leftover presses are dropped
      // before Frame can take one as a request to quit.
      flush_keys();
      SaveSettings();
    }
    if (Button("back", 450, 72, 22)) menuPage = MenuPage::Top;
  }

  // Each caller passes exactly one 1 among the four flags. Frame draws the world table once for
  // local and once for the other three together, so a single flag keeps it from being drawn twice.
  void ShowWorldPage(const char* path, int local, int extend, int survival, int asteroid) {
    FetchWorldScorePage(path);
    ParseWorldScores();
    menuShowsSurvivalTable = 0;
    menuShowsAsteroidTable = 0;
    menuShowsWorldTableLocal = local;
    menuShowsWorldTable = extend;
    worldTableIsSurvival = survival;
    worldTableIsAsteroid = asteroid;
  }

  void HiScoresBlock() {
    if (Button("World Arcade Scores", 80, 160, 20)) ShowWorldPage(kArcadeScorePage, 1, 0, 0, 0);
    if (Button("World Extend Scores", 120, 135, 20)) ShowWorldPage(kExtendScorePage, 0, 1, 0, 0);
    if (Button("Worlds Top Survivors!", 160, 135, 20))
      ShowWorldPage(kSurvivalScorePage, 0, 0, 1, 0);
    if (Button("Worlds Top Asteroids!", 200, 135, 20))
      ShowWorldPage(kAsteroidScorePage, 0, 0, 0, 1);
    if (Button("back", 320, 72, 22)) menuPage = MenuPage::Top;
  }

  // firstWaveAbove: the progress above which "Wave 5" shows (0 Normal, 10 Hard).
  void StartWaveBlock(int firstWaveAbove) {
    // Row k stands for wave 5k at height 40 + 30k. At progress 12 the Normal page shows all ten
    // rows, since 12 > k - 1 holds up to k = 10; the Hard page needs 12 > k + 9, so it shows waves
    // 5 and 10 at heights 70 and 100.
    for (int k = 1; k <= 10; ++k) {
      if (progressLevel > k - 1 + firstWaveAbove &&
          Button("Wave " + string_from_int(5 * k), static_cast<float>(40 + 30 * k), 160, 20))
        StartWaveGame(5 * k, false);
    }
    // Both the Arcade and the Extend page lead here, and arcadeMode, set by whichever was shown
    // last, tells which one to return to.
    if (Button("back", 370, 72, 22)) menuPage = arcadeMode == 1 ? MenuPage::ArcadePage : MenuPage::ExtendPage;
  }

  // Any difficulty other than 1 opens the Hard list. That includes 3, which can arrive from the
  // Extend page, where Continue Game is not hidden for it.
  void ContinueToStartWaves() { menuPage = difficulty == 1 ? MenuPage::StartWaveNormal : MenuPage::StartWaveHard; }

  void DifficultyRows(bool withInsane) {
    Heading("Difficulty", 410, 150);
    if (Button("Normal", 180, 72, 22, difficulty == 1)) difficulty = 1;
    if (Button("Hard", 220, 72, 22, difficulty == 2)) difficulty = 2;
    if (withInsane && Button("Insane!", 260, 72, 22, difficulty == 3)) {
      difficulty = 3;
      loopLevel = 3;
    }
  }

  // The bonus rows: the heading (drawn always when headingAlways), Torvel and
  // Turbo at the rows given, then "back" to the Play page.
  void BonusRows(float headingY, bool headingAlways, float torvelY, float turboY, float backY) {
    if (headingAlways || progressLevel > 9) Heading("Bonus Options!", 410, headingY);
    if (progressLevel > 9 && Button("Torvel Mode", torvelY, 160, 20, torvelMode == 1))
      torvelMode = torvelMode == 1 ? 0 : 1;
    if (progressLevel > 19 && Button("Turbo Mode", turboY, 160, 20, turboMode == 1))
      turboMode = turboMode == 1 ? 0 : 1;
    if (Button("back", backY, 72, 22)) menuPage = MenuPage::Play;
  }

  void ArcadeBlock() {
    // Set each frame the page is shown and before its buttons run, so a game started from here or
    // from the start-wave list sees it. Name entry also uses it to choose between the Arcade and
    // Extend world pages.
    arcadeMode = 1;
    if (Button("Play Arcade Mode!", 60, 160, 20)) StartWaveGame(1, true);
    if (progressLevel > 0 && difficulty < 3 && Button("Continue Game", 100, 160, 20)) ContinueToStartWaves();
    DifficultyRows(true);
    BonusRows(290, true, 320, 360, 400);
  }

  void ExtendBlock() {
    arcadeMode = 0;
    if (Button("Play Extend Mode!", 60, 160, 20)) StartWaveGame(1, true);
    if (progressLevel > 0 && Button("Continue Game", 100, 160, 20)) ContinueToStartWaves();
    DifficultyRows(false);
    BonusRows(250, false, 280, 320, 360);
  }

  // Shared by the three modes that have no start-wave list. The start method runs the whole game
  // inside this call, and the remaining rows are drawn after it returns.
  void OtherModeBlock(const Text& playText, void (MainMenu::*start)()) {
    if (Button(playText, 100, 160, 20)) (this->*start)();
    DifficultyRows(false);
    BonusRows(250, false, 280, 320, 360);
  }

  // The tests are separate ifs without else, and each rereads menuPage. Joining them or changing
  // their order would alter which page changes show in the same frame.
  void PageBlocks() {
    if (menuPage == MenuPage::Top) TopBlock();
    if (menuPage == MenuPage::Play) PlayBlock();
    if (menuPage == MenuPage::Options) OptionsBlock();
    if (menuPage == MenuPage::HiScores) HiScoresBlock();
    if (menuPage == MenuPage::StartWaveNormal) StartWaveBlock(0);
    if (menuPage == MenuPage::StartWaveHard) StartWaveBlock(10);
    if (menuPage == MenuPage::ArcadePage) ArcadeBlock();
    if (menuPage == MenuPage::ExtendPage) ExtendBlock();
    if (menuPage == MenuPage::SurvivalPage) OtherModeBlock("Play Survival Mode!", &MainMenu::StartSurvival);
    if (menuPage == MenuPage::AsteroidPage) OtherModeBlock("Play Asteroid Mode!", &MainMenu::StartAsteroid);
    if (menuPage == MenuPage::BonusWavesPage) OtherModeBlock("Play Bonus Waves!", &MainMenu::StartBonusWaves);
  }

  void SetUp() {
    menuJoystickCount = count_joysticks();
    playerX = aimCursorX = 320 * scaleX;
    playerY = aimCursorY = 240 * scaleY;
    InitStarfield(scaleX, scaleY);
    set_image_font(fontHandle);
    LoadArcadeScores();
    LoadAsteroidScores();
    LoadSurvivalScores();
    // Nothing is fetched at start-up; within the menu, the network is used when a HI-Scores button
    // calls ShowWorldPage.
    ParseWorldScores();

    set_channel_volume(zapChannel, 1.0f);
    set_channel_volume(spareChannel1, 1.0f);
    set_channel_volume(hitChannel, 0.7f);
    set_channel_volume(rescueDyingChannel, 1.0f);
    set_channel_volume(explosionChannel, 0.5f);
    set_channel_volume(menuMusicChannel, 0.7f);
    set_channel_volume(scoreUpChannel, 2.0f);
    set_channel_volume(oneUpChannel, 2.0f);
    set_channel_volume(laserChannel, 2.0f);
    set_channel_volume(gameMusicChannel, 1.0f);
    set_channel_volume(warpChannel, 1.5f);
    set_channel_volume(rescueChannel, 0.1f);
    set_channel_volume(spareChannel2, 1.5f);
    set_channel_rate(menuMusicChannel, 0.25f);
    set_channel_rate(gameMusicChannel, 0.33f);

    if (musicOn == 1) {
      // The new channel has none of the settings made above, so rate and volume are given again,
      // here with 0.6 in place of 0.7.
      menuMusicChannel = play_sound(musicSound, 0);
      set_channel_rate(menuMusicChannel, 0.25f);
      set_channel_volume(menuMusicChannel, 0.6f);
    }
    menuBackdropAngle = static_cast<float>(rand_int_range(0, 350));
    menuBackdropScale = 15;
  }

  // Reads no input, so it always runs its full length.
  void Splash(float screenHeight, float screenWidth) {
    for (int frame = 0; frame < kSplashFrames; ++frame) {
      hide_mouse_pointer();
      ResetDrawState();
      draw_rect(0, 0, 640 * scaleX, 480 * scaleY);
      DrawSprite(scaleX, scaleY, logoImage, screenWidth / 2, screenHeight / 2, 0, 2, 1, 255, 255, 255);
      DrawSprite(scaleX, scaleY, loadingTitleImage, 90, 440 * scaleY, 0, 2, 1, 255, 255, 255);
      present_frame(-1);
      ClearScreen();
    }
  }

  // One frame, painted from back to front: backdrop, feedback layer, stars, page, title, tables
  // and last the cursor, so that nothing covers it.
  void Frame() {
    backdropAlpha = 0.1f;
    menuBackdropAngle += 0.05f;
    // At 0.05 a frame a full turn takes about 7180 frames.
    if (menuBackdropAngle > 359) menuBackdropAngle = 0;
    menuBackdropScale += 0.08f;
    DrawBackground(scaleX, scaleY, menuBackdropScale, menuBackdropAngle, 255, 0, 150, 320, 240);
    if (feedbackOn == 1)
      DrawMenuFeedbackBackground(scaleX, scaleY, menuBackdropScale, menuBackdropAngle, 255, 0, 150);
    UpdateStarfield(scaleX, scaleY);
    if (showFps == 1) DrawFps(scaleY);

    PageBlocks();

    // The page blocks leave their own text scale behind, so the title sets the one it needs.
    set_draw_scale(scaleX, scaleY);
    draw_text("Fizzwick", 350 * scaleX, 10);

    if (menuShowsWorldTableLocal == 1) DrawWorldScores();
    if (menuShowsSurvivalTable == 1) ShowSurvivalScores();
    if (menuShowsAsteroidTable == 1) ShowAsteroidScores();
    if (menuShowsWorldTable == 1 || worldTableIsSurvival == 1 || worldTableIsAsteroid == 1) DrawWorldScores();

    DrawCursor(scaleX, scaleY, static_cast<int>(320 * scaleX), static_cast<int>(240 * scaleY));
    present_frame(-1);
    // Comes after the frame is presented, so the dimming affects what the next frame draws over
    // and not the picture just shown.
    DimScreen(scaleX, scaleY);
    ResetDrawState();
    // Checked on every page, but the loop tests the request between frames, so the current one is
    // always finished first.
    if (key_hit(27)) quitRequested = true;
  }
};

// Lets CurrentMenuPage reach the menu on RunMainMenu's stack; null while no menu runs.
MainMenu* runningMenu = nullptr;

}  // namespace

MenuPage CurrentMenuPage() { return runningMenu ? runningMenu->menuPage : MenuPage::Top; }

// Height comes before width, and all four parameters are floats, so swapped arguments would
// compile without complaint.
int RunMainMenu(float screenHeight, float screenWidth, float scaleX, float scaleY) {
  MainMenu menu;
  menu.scaleX = scaleX;
  menu.scaleY = scaleY;
  // Remembering the previous pointer lets a menu started inside another hand back to it when it
  // ends.
  MainMenu* const outer = runningMenu;
  runningMenu = &menu;
  // Tests leave the loop by throwing from a frame hook; the pointer must not
  // outlive the menu then.
  struct Restore {
    MainMenu* outer;
    // Runs on a normal return and while an exception unwinds. Being declared after menu, restore
    // is destroyed first, so runningMenu stops pointing at the menu while that object still
    // exists.
    ~Restore() { runningMenu = outer; }
  } restore{outer};

  // Set-up goes first, so the menu music already plays during the splash.
  menu.SetUp();
  menu.Splash(screenHeight, screenWidth);
  while (!menu.quitRequested) menu.Frame();
  return 0;
}
