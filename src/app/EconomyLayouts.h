#pragma once

namespace engine {
class SceneObject;
}

namespace lightfoot {

class BonusCaseScreen;
class SkinTrialScreen;
class SkinUnlockedScreen;
class SkinsScreen;

// The widgets of the screens that show skins and pay prizes, built under each screen's object
// on the 1080 x 1920 reference (origin bottom-left), in the flat colours of the other screens.
void LayoutSkinsScreen(engine::SceneObject& root, SkinsScreen& screen);
void LayoutBonusCaseScreen(engine::SceneObject& root, BonusCaseScreen& screen);
void LayoutSkinUnlockedScreen(engine::SceneObject& root, SkinUnlockedScreen& screen);
void LayoutSkinTrialScreen(engine::SceneObject& root, SkinTrialScreen& screen);

}  // namespace lightfoot
