/*
 * Drives the display during a level: progress marks, key slots, the swipe tutorial, the level time
 * and floating praise. Open rebuilds the marks and slots from the game manager's counts and then
 * paints them, while the update methods only repaint what exists. The progress, key count and
 * tutorial state live in members, so a screen opened again in the middle of a level can restore
 * them. OnFrame serves the floating message alone.
 */
#include "ui/GameScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "core/RunState.h"
#include "services/Advertisement.h"
#include "ui/Icons.h"
#include "ui/LocalizedText.h"
#include "ui/Palette.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {
// Copies of `prefab` in a centred row under `parent`, `spacing` apart.
template <typename Widget>
void FillRow(engine::Scene& scene, engine::SceneObject& prefab, engine::Transform& parent,
             int count, float spacing, std::vector<engine::Handle<Widget>>& out) {
  // Five items 100 apart start at -200 and end at 200, which centres the row on the parent.
  const float first = -0.5f * spacing * static_cast<float>(count - 1);
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* copy = scene.Instantiate(prefab, &parent);
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition = {first + spacing * static_cast<float>(i), 0.f};
    }
    copy->SetActive(true);
    out.emplace_back(copy->GetComponent<Widget>());
  }
}

template <typename Widget>
void DestroyAll(engine::Scene& scene, std::vector<engine::Handle<Widget>>& items) {
  for (auto& item : items) {
    if (Widget* widget = item.Get()) scene.Destroy(&widget->GetObject());
  }
  items.clear();
}
}  // namespace

void GameScreen::Open() {
  UIScreen::Open();
  // Open sets each optional part on or off explicitly, since an earlier level may have left it in
  // the other state.
  if (engine::Button* button = testButton.Get()) button->GetObject().SetActive(enableTestButton);
  SetShown(giftLevelTitle, false);
  SetShown(progressBar, false);
  const bool gift = gameManager_ && gameManager_->IsGiftLevel();
  // The endless run shows its score instead (EndlessHud): no marks and no key slots.
  const RunState* run = gameManager_ ? gameManager_->runState.Get() : nullptr;
  const bool endless = run && run->mode == PlayMode::Endless;
  if (!endless) SetShown(gift ? giftLevelTitle : progressBar, true);
  // Opened again within the level it shows (the connection came back; a level's first opening
  // comes with the change to Play, while the state still reads the one before): the marks and
  // the key slots show the level as it stands, and the gift level's confetti is not played again.
  const bool resumed = gameManager_ && gameManager_->State() == GameState::Play;
  // Read before FillProgressBar runs, because that resets progress to 0.
  const int passed = resumed ? progress : 0;
  const int keys = resumed ? keysCount : 0;
  if (gift && !resumed) {
    for (auto& effect : giftLevelConfetti) {
      if (engine::ParticleEffect* confetti = effect.Get()) confetti->Play();
    }
  }
  if (engine::Text* label = floatingMessageLabel.Get()) {
    // Clears a message left from before, which would otherwise reappear with the screen.
    label->GetTransform().localScale = {0.f, 0.f, 1.f};
    label->GetObject().SetActive(false);
  }
  floatingLeft_ = 0.f;
  if (gameManager_) gameManager_->PlayLocationMusic(true);
  if (const Configuration::Location* location = gameManager_ ? gameManager_->Location() : nullptr;
      location && passedInLocationAccent) {
    // Slot 1 colours the passed marks, so it has to be set before the marks are painted below.
    progressItemColors[1] = palette::AccentOf(location->id);
  }
  FillProgressBar();
  // FillProgressBar leaves all marks unpassed; this paints the ones already earned.
  UpdateProgressBar(passed);
  Advertisement::HideAll();
  RebuildKeys();
  // The rebuilt slots are plain copies of the prefab until this gives them their full or empty
  // picture.
  ShowKeySlots(keys);
  // Has to follow RebuildKeys, which switches every new slot on.
  if (endless) DisableKeys();
  PlayTutorialAnimation();
  SetShown(tutorial, tutorialShown);
  ShowLevelTimer(levelTimerShown);
}

void GameScreen::FillProgressBar() {
  engine::Scene* scene = GetObject().GetScene();
  if (!scene) return;
  DestroyAll(*scene, progressItems);
  engine::SceneObject* bar = progressBar.Get();
  engine::SceneObject* prefab = progressItemPrefab.Get();
  const int count = gameManager_ ? gameManager_->GetLevelObstaclesCount() : 0;
  if (bar && prefab)
    FillRow(*scene, *prefab, bar->GetTransform(), count, markSpacing, progressItems);
  if (bar) {
    // Up to 6 marks keep full size, 7 to 9 shrink to 0.8 and 10 or more to 0.7. Scaling the bar
    // narrows the spacing along with the marks.
    const float scale = count >= 10 ? 0.7f : count >= 7 ? 0.8f : 1.f;
    bar->GetTransform().localScale = {scale, scale, 0.f};
  }
  UpdateProgressBar(0);
}

void GameScreen::RebuildKeys() {
  engine::Scene* scene = GetObject().GetScene();
  if (!scene) return;
  DestroyAll(*scene, keyItems);
  engine::SceneObject* prefab = keyPrefab.Get();
  engine::Transform* parent = prefab ? prefab->GetTransform().Parent() : nullptr;
  const int count = gameManager_ ? gameManager_->Config().locationKeysCount : 0;
  // The copies sit beside the prefab under its own parent. The prefab is not in keyItems, so the
  // next rebuild does not destroy it.
  if (prefab && parent) FillRow(*scene, *prefab, *parent, count, keySpacing, keyItems);
}

void GameScreen::ShowLevelTimer(bool show) {
  levelTimerShown = show;
  // The display never shows the level time; the text is only kept up to date.
  if (engine::Text* label = levelTime.Get()) label->GetObject().SetActive(false);
}

void GameScreen::SetLevelTime(float time) {
  if (engine::Text* label = levelTime.Get()) {
    // 125.9 s becomes 125 and shows 02:05; a negative time shows 00:00. Minutes do not roll over
    // into hours.
    const int seconds = static_cast<int>(std::max(time, 0.f));
    label->text = fmt::format("{0:02}:{1:02}", seconds / 60, seconds % 60);
  }
}

void GameScreen::ShowTutorial(SwipeDirection direction, const std::string& text) {
  tutorialShown = true;
  tutorialDirection = direction;
  tutorialText = text;
  // The hint says what the content says, in the player's language; the animation shows the
  // direction.
  if (engine::Text* label = tutorialLabel.Get()) SetCaption(*label, Caption::Content(text));
  // Shown before the animation is started, since PlayTutorialAnimation passes over an animator
  // that is not active in the hierarchy.
  SetShown(tutorial, true);
  PlayTutorialAnimation();
}

void GameScreen::PlayTutorialAnimation() {
  if (engine::Image* arrow = tutorialArrow.Get();
      arrow && tutorialDirection != SwipeDirection::None)
    arrow->picture = {icons::OfSwipe(tutorialDirection)};
  engine::Animator* animator = tutorialAnimator.Get();
  if (animator && animator->GetObject().ActiveInHierarchy() &&
      tutorialDirection != SwipeDirection::None) {
    // The direction's name doubles as the name of the animator state, so the two have to match.
    animator->Play(SwipeDirectionName(tutorialDirection));
  }
}

void GameScreen::CloseTutorial() {
  tutorialShown = false;
  SetShown(tutorial, false);
}

void GameScreen::ShowFloatingMessage(const std::string& text) {
  floatingMessage = text;
  // On a gift level the text is remembered, but neither the label nor OnPraise reacts.
  if (gameManager_ && gameManager_->IsGiftLevel()) return;
  if (engine::Text* label = floatingMessageLabel.Get()) {
    label->text = text;
    label->GetObject().SetActive(true);
    floatingLeft_ = floatingMessageTime;
  }
  OnPraise.Invoke();
}

void GameScreen::OnFrame() {
  if (floatingLeft_ <= 0.f) return;
  engine::Text* label = floatingMessageLabel.Get();
  // Unscaled time lets the message run its course even while the game's time scale is 0.
  floatingLeft_ -= engine::Time::UnscaledDeltaTime();
  if (!label) return;
  if (floatingLeft_ <= 0.f) {
    label->GetObject().SetActive(false);
    return;
  }
  // Pops up over the first fifth of its time, then fades out.
  const float shown = 1.f - floatingLeft_ / floatingMessageTime;
  // At a tenth of its time the label is at about half size, at a fifth it reaches 1.03, and from
  // there it creeps up to 1.15.
  const float scale = std::min(1.f, shown * 5.f) * (1.f + 0.15f * shown);
  label->GetTransform().localScale = {scale, scale, 1.f};
  // Fully opaque until the last third of a second; with 0.1 s left the alpha is 0.3.
  label->color.a = std::min(1.f, floatingLeft_ * 3.f);
}

void GameScreen::UpdateProgressBar(int count) {
  progress = count;
  for (size_t i = 0; i < progressItems.size(); ++i) {
    if (engine::Image* mark = progressItems[i].Get()) {
      // With a count of 2, marks 0 and 1 take the passed colour and the rest the other. A count
      // above the number of marks simply colours them all.
      mark->color = progressItemColors[static_cast<int>(i) < count ? 1 : 0];
    }
  }
}

void GameScreen::UpdateKeysCount(int count) {
  ShowKeySlots(count);
  // Setting the keys to none repaints the slots without playing the counter's animation.
  if (count <= 0) return;
  if (engine::Animation* animation = keyCounterAnimation.Get()) {
    // OnDisable switches this object off, so it has to be active again before it can play.
    animation->GetObject().SetActive(true);
    animation->Play();
  }
}

void GameScreen::ShowKeySlots(int count) {
  keysCount = count;
  for (size_t i = 0; i < keyItems.size(); ++i) {
    if (engine::Image* slot = keyItems[i].Get()) {
      keySprites[static_cast<int>(i) < count ? 1 : 0].ShowOn(*slot);
    }
  }
}

void GameScreen::OnDisable() {
  if (engine::Animation* animation = keyCounterAnimation.Get()) {
    // Stopped and hidden, the counter stays out of sight on the next opening until UpdateKeysCount
    // gets a count above 0.
    animation->Stop();
    animation->GetObject().SetActive(false);
  }
}

void GameScreen::DisableKeys() {
  for (auto& item : keyItems) {
    if (engine::Image* slot = item.Get()) slot->GetObject().SetActive(false);
  }
}

}  // namespace lightfoot
