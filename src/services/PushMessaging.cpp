/*
 * Plays the configured token and messages through the same delivery calls that other callers use.
 */
#include "services/PushMessaging.h"

#include <utility>

namespace lightfoot {

PushMessaging::PushMessaging(std::string configuredToken, std::vector<Message> configuredMessages)
    : configuredToken_(std::move(configuredToken)),
      configuredMessages_(std::move(configuredMessages)) {}

void PushMessaging::Start() {
  if (started_) return;
  // Set before delivering, so a handler that calls Start again replays nothing.
  started_ = true;
  if (!configuredToken_.empty()) DeliverToken(configuredToken_);
  for (const auto& message : configuredMessages_) DeliverMessage(message);
}

void PushMessaging::DeliverToken(const std::string& token) {
  // Stored first, so handlers that read Token() see the new one.
  token_ = token;
  OnTokenReceived.Invoke(token_);
}

void PushMessaging::DeliverMessage(const Message& message) { OnMessageReceived.Invoke(message); }

}  // namespace lightfoot
