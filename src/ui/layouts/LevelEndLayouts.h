#pragma once

namespace lightfoot {

class CompleteStoryScreen;
class LevelCompleteScreen;
class LevelFailedScreen;
class NextLocationScreen;
class ScreenLayout;

// The widgets of the screens after a level: complete (reward, clue word, skin progress,
// multiplier bar), failed, location complete with the clue model, and the end of the story.
void LayoutLevelComplete(ScreenLayout& ui, LevelCompleteScreen& screen);
void LayoutLevelFailed(ScreenLayout& ui, LevelFailedScreen& screen);
void LayoutNextLocation(ScreenLayout& ui, NextLocationScreen& screen);
void LayoutCompleteStory(ScreenLayout& ui, CompleteStoryScreen& screen);

}  // namespace lightfoot
