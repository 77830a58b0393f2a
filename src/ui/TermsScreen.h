#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// The terms of use and privacy policy, asked once before the first game. Its buttons open the two
// documents and accept them.
class TermsScreen final : public ScreenOf<TermsScreen> {
 public:
  static constexpr const char* Name = "TermsScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }

  // The accept button: stores the answer and re-enters the first-run chain.
  void Accept();
  void ShowTerms();
  void ShowPrivacyPolicy();

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
