#include "ui/layouts/ScreenLayout.h"

#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

using namespace screenstyle;

void LayoutMessage(ScreenLayout& ui, const char* title, const char* body, Color background) {
  ui.Fill("Background", background);
  ui.Label("Title", title, Middle, {0.f, 120.f}, {1000.f, 130.f}, 96.f, TextColor);
  ui.Label("Body", body, Middle, {0.f, -60.f}, {880.f, 200.f}, 54.f, SoftText);
}

void OpenSettings() {
  UIManager* manager = UIManager::Instance();
  if (manager) manager->OpenOverlay(manager->GetScreen<SettingsScreen>());
}

}  // namespace lightfoot
