#pragma once

namespace lightfoot {

class ConsentScreen;
class InitialScreen;
class ScreenLayout;
class SettingsScreen;
class StartScreen;
class TermsScreen;

// The widgets of the menus: the first-run questions (terms, consent), the first screen with its
// tutorial, the start screen and the settings overlay. Each builds under its screen's object on
// the 1080 x 1920 reference (origin bottom-left).
void LayoutTerms(ScreenLayout& ui, TermsScreen& screen);
void LayoutConsent(ScreenLayout& ui, ConsentScreen& screen);
void LayoutInitial(ScreenLayout& ui, InitialScreen& screen);
void LayoutStart(ScreenLayout& ui, StartScreen& screen);
void LayoutSettings(ScreenLayout& ui, SettingsScreen& screen);

}  // namespace lightfoot
