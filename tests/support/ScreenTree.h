/*
 * Builds a tree of user-interface objects for tests: a root that carries the screen manager, with
 * a child object for each listed screen type, named after it and holding its component.
 */
#pragma once

#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include "ui/BonusCaseScreen.h"
#include "ui/BonusGameScreen.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/ConnectionScreen.h"
#include "ui/ConsentScreen.h"
#include "ui/DeathScreen.h"
#include "ui/GameScreen.h"
#include "ui/InitialScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/NextLocationScreen.h"
#include "ui/ReviewScreen.h"
#include "ui/ShopScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"
#include "ui/UIManager.h"

namespace testsupport {

// A screen manager with one child object per screen type, in the scene's usual order.
template <typename... Screens>
void AddScreens(engine::Scene& scene, engine::SceneObject& manager) {
  (scene.CreateObject(Screens::Name, &manager.GetTransform())->template AddComponent<Screens>(),
   ...);
}

inline lightfoot::UIManager* MakeScreenTree(engine::Scene& scene) {
  using namespace lightfoot;
  engine::SceneObject* root = scene.CreateObject("UI");
  UIManager* manager = root->AddComponent<UIManager>();
  // The list order is the creation order, because the comma fold runs left to right. A new screen
  // type has to be added here, and its header above, to become part of this tree; it also needs a
  // static Name.
  AddScreens<StartScreen, GameScreen, LevelCompleteScreen, SkinsScreen, BonusCaseScreen,
             BonusGameScreen, SkinUnlockedScreen, SkinTrialScreen, TermsScreen, ConsentScreen,
             InitialScreen, LevelFailedScreen, NextLocationScreen, CompleteStoryScreen,
             ReviewScreen, ConnectionScreen, DeathScreen, ShopScreen>(scene, *root);
  return manager;
}

}  // namespace testsupport
