/*
 * Starts the pop-up in AddMoney and counts it down in OnEndOfFrame, which switches the object off;
 * addMoney tells both OnStart and the countdown whether one is running.
 */
#include "ui/AddMoneyView.h"

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace lightfoot {

void AddMoneyView::OnStart() {
  if (!anim) anim = GetObject().GetComponent<engine::Animation>();
  // A pop-up asked for before the first frame keeps showing.
  if (!addMoney) GetObject().SetActive(false);
}

void AddMoneyView::AddMoney(int amount) {
  lastAmount = amount;
  if (engine::Text* label = text.Get()) label->text = fmt::format("+{0}", amount);
  GetObject().SetActive(true);
  if (engine::Animation* animation = anim.Get()) animation->Play();
  displayTime = 1.f;
  addMoney = true;
  OnPlayed.Invoke(amount);
  OnAnyPlayed.Invoke(amount);
}

void AddMoneyView::OnEndOfFrame() {
  if (!addMoney) return;
  displayTime -= engine::Time::DeltaTime();
  // The test is strict, so a countdown at exactly zero stays for one more frame.
  if (displayTime < 0.f) {
    addMoney = false;
    if (engine::Animation* animation = anim.Get()) animation->Stop();
    GetObject().SetActive(false);
  }
}

}  // namespace lightfoot
