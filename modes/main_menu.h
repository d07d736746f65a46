// The main menu, the game's front end: a title splash, then pages of text
// buttons over the animated backdrop, from which the options are changed
// (and saved at once), the tables viewed and every game mode started.
#pragma once

// The pages of the menu, in the order their blocks run every frame.
enum class MenuPage {
  Top,
  Play,
  Options,
  HiScores,
  StartWaveNormal,
  StartWaveHard,
  ArcadePage,
  ExtendPage,
  SurvivalPage,
  AsteroidPage,
  BonusWavesPage
};

// Runs the menu on the open game screen until the player quits ("Quit" or
// Escape). Returns 0.
int RunMainMenu(float screenHeight, float screenWidth, float scaleX, float scaleY);

// The page shown by the running menu (Top before and after a run).
MenuPage CurrentMenuPage();
