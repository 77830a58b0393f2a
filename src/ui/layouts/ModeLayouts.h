#pragma once

namespace lightfoot {

class ChallengeScreen;
class GameScreen;
class LevelCompleteScreen;
class LevelsScreen;
class ModesScreen;
class RecordsScreen;
class RunResultScreen;
class ScreenLayout;
class StartScreen;

// The widgets of the modes beside the campaign: the modes menu, the level list, the record, the
// end of a mode's level or run and a friend's challenge; and what they add to the campaign's
// screens (the start screen's way to the modes and its roadmap's stars, the level complete
// screen's stars, the endless run's score on the HUD). Each builds under its screen's object on
// the 1080 x 1920 reference (origin bottom-left).
void LayoutModes(ScreenLayout& ui, ModesScreen& screen);
void LayoutLevels(ScreenLayout& ui, LevelsScreen& screen);
void LayoutRecords(ScreenLayout& ui, RecordsScreen& screen);
void LayoutRunResult(ScreenLayout& ui, RunResultScreen& screen);
void LayoutChallenge(ScreenLayout& ui, ChallengeScreen& screen);
void AddModesEntry(ScreenLayout& ui, StartScreen& screen);
void AddLevelStars(ScreenLayout& ui, LevelCompleteScreen& screen);
void AddEndlessHud(ScreenLayout& ui, GameScreen& screen);

}  // namespace lightfoot
