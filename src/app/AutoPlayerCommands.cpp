// The bot's commands: everything it does to the game besides the pointer, named so that a
// replay can do the same in the same frame. A button is named by its place among the scene's
// buttons in creation order and its object's name ("41:nextButton"); a replay of the same run
// builds the same scene, so the place finds the same button, and the name catches a replay that
// went another way.
#include <charconv>

#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "ui/BonusCaseScreen.h"
#include "ui/BonusCellsListItem.h"
#include "ui/ReviewScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {

// The whole text has to be a plain decimal number: "12" gives 12, while an empty text, a sign, a
// number too large for size_t and trailing characters ("12a" stops at the "a") all give nullopt.
std::optional<std::size_t> IndexOf(std::string_view text) {
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return index;
}

// Undoes what ClickOf writes. Only the first colon splits the argument, so an object's name may
// itself contain colons. Gives nullptr on a malformed argument, a place past the end or a name
// that does not match.
engine::Button* FindButton(const std::string& argument) {
  const std::size_t colon = argument.find(':');
  // Without a colon, substr takes the whole text, so a bare "41" still parses as an index; the
  // colon test on the next line turns it down.
  const auto index = IndexOf(std::string_view(argument).substr(0, colon));
  if (!index || colon == std::string::npos) return nullptr;
  // The flag has to match the one in ClickOf, since the place only has meaning within the same
  // list.
  const auto buttons = engine::Engine::Current().GetScene().FindAll<engine::Button>(true);
  if (*index >= buttons.size()) return nullptr;
  engine::Button* button = buttons[*index];
  return button->GetObject().name == argument.substr(colon + 1) ? button : nullptr;
}

template <typename Screen>
Screen* OpenScreen() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->GetScreen<Screen>() : nullptr;
}

}  // namespace

// A button missing from the list gets the list's size as its place, which FindButton rejects as
// out of range while the list keeps that size.
AutoPlayer::Command AutoPlayer::ClickOf(const engine::Button& button) {
  const auto buttons = engine::Engine::Current().GetScene().FindAll<engine::Button>(true);
  std::size_t index = 0;
  while (index < buttons.size() && buttons[index] != &button) ++index;
  return {"click", std::to_string(index) + ":" + button.GetObject().name};
}

void AutoPlayer::Do(const Command& command) {
  // The listener hears of the command before it runs, so anything the command sets off comes after
  // it in the listener's order. It is told even when Perform then fails.
  if (onCommand) onCommand(command);
  Perform(command);
}

// Returns false without telling the listener when the button is gone, hidden or disabled, so
// callers can chain several calls with || and stop at the first button that takes the press.
bool AutoPlayer::Press(const engine::Handle<engine::Button>& handle) {
  const engine::Button* button = handle.Get();
  if (!button || !button->GetObject().ActiveInHierarchy() || !button->IsInteractable())
    return false;
  Do(ClickOf(*button));
  return true;
}

namespace {

// True means the call was made, not that the game changed. An unknown name, a missing screen or a
// bad index gives false, which Perform turns into a warning.
bool PerformOnGame(GameManager& game, const std::string& name, const std::string& argument) {
  if (name == "leave") {
    game.LeaveGame();
  } else if (name == "terms") {
    game.AcceptTerms();
  } else if (name == "consent") {
    game.AcceptConsent(true);
  } else if (name == "next-location") {
    game.NextLocation();
  } else if (name == "bonus-cases") {
    game.OpenBonusCases();
  } else if (name == "skins") {
    game.OpenSkins();
  } else if (name == "play") {
    game.Play();
  } else if (name == "endless" || name == "daily" || name == "challenge-play" ||
             name == "mode-leave") {
    GameModes* modes = game.modes.Get();
    if (!modes) return false;
    if (name == "endless") {
      const auto seed = IndexOf(argument);
      // Where size_t has 64 bits, 4294967295 is the last seed let through; 4294967296 is refused
      // here, because the cast below would wrap it to 0.
      if (!seed || *seed > 0xFFFFFFFFu) return false;
      modes->StartEndless(static_cast<std::uint32_t>(*seed));
    } else if (name == "daily") {
      modes->StartDaily();
    } else if (name == "challenge-play") {
      if (!modes->PendingChallenge()) return false;
      modes->PlayChallenge();
    } else {
      modes->Leave();
    }
  } else if (name == "review-later") {
    auto* dialog = OpenScreen<ReviewScreen>();
    if (!dialog) return false;
    dialog->Later();
  } else if (name == "case") {
    auto* screen = OpenScreen<BonusCaseScreen>();
    const auto index = IndexOf(argument);
    if (!screen || !index || *index >= screen->cells.size()) return false;
    BonusCellsListItem* cell = screen->cells[*index].Get();
    if (!cell) return false;
    cell->Click();
  } else if (name == "skins-back") {
    auto* screen = OpenScreen<SkinsScreen>();
    if (!screen) return false;
    screen->Back();
  } else if (name == "skins-tab") {
    auto* screen = OpenScreen<SkinsScreen>();
    const auto index = IndexOf(argument);
    if (!screen || !index || *index >= screen->skinsTabs.size()) return false;
    SkinsTab* tab = screen->skinsTabs[*index].Get();
    if (!tab) return false;
    screen->SelectTab(tab);
  } else if (name == "skins-item") {
    auto* screen = OpenScreen<SkinsScreen>();
    if (!screen) return false;
    // The argument here is a skin's id, not a place in the list as for "skins-tab", so the order
    // of the items does not matter.
    screen->OnItemClick(screen->ItemOf(game.GetSkin(argument)));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// "draw" and "click" work without a GameManager; every other name needs one and counts as not done
// when there is none.
bool AutoPlayer::Perform(const Command& command) {
  bool done = false;
  if (command.name == "draw") {
    // The value is thrown away: the call only moves the shared generator on by one draw, as the
    // bot's own decision did in the recorded run.
    Extensions::Range(0.f, 1.f);
    done = true;
  } else if (command.name == "click") {
    engine::Button* button = FindButton(command.argument);
    if (button) button->Click();
    done = button != nullptr;
  } else if (GameManager* game = GameManager::Instance()) {
    done = PerformOnGame(*game, command.name, command.argument);
  }
  if (!done) {
    engine::Log::Warning("Replay: cannot do \"{0} {1}\" now; the run went another way",
                         command.name, command.argument);
  }
  return done;
}

}  // namespace lightfoot
