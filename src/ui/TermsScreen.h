#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

// The terms of use and privacy policy, asked once before the first game. Its buttons open the two
// documents and accept them.
class TermsScreen final : public ScreenOf<TermsScreen> {
 public:
  static constexpr const char* Name = "TermsScreen";

  // The accept button: stores the answer and re-enters the first-run chain.
  void Accept();
  void ShowTerms();
  void ShowPrivacyPolicy();
};

}  // namespace lightfoot
