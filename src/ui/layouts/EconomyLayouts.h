#pragma once

namespace lightfoot {

class BonusCaseScreen;
class BonusGameScreen;
class ScreenLayout;
class ShopScreen;
class SkinTrialScreen;
class SkinUnlockedScreen;
class SkinsScreen;

// The widgets of the screens that show skins and pay prizes, in the flat colours of the other
// screens: the skins screen, the bonus game's offer and its case screen, the skin unlocked and
// trial screens, and the shop.
void LayoutSkins(ScreenLayout& ui, SkinsScreen& screen);
void LayoutBonusCase(ScreenLayout& ui, BonusCaseScreen& screen);
void LayoutBonusGame(ScreenLayout& ui, BonusGameScreen& screen);
void LayoutSkinUnlocked(ScreenLayout& ui, SkinUnlockedScreen& screen);
void LayoutSkinTrial(ScreenLayout& ui, SkinTrialScreen& screen);
void LayoutShop(ScreenLayout& ui, ShopScreen& screen);

}  // namespace lightfoot
