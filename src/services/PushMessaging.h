#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"

namespace lightfoot {

// Stands in for the push-messaging service. There is no message delivery on a desktop: the token
// and the messages come from the settings (delivered by Start) or from tests, and the game only
// logs them. Everything here runs on the main thread; handlers run when a delivery is made.
class PushMessaging {
 public:
  struct Message {
    std::string from;  // the sender
    std::string text;
  };

  PushMessaging() = default;
  PushMessaging(std::string configuredToken, std::vector<Message> configuredMessages);

  engine::Event<const std::string&> OnTokenReceived;
  engine::Event<const Message&> OnMessageReceived;

  // Delivers the configured token and messages, once; call after subscribing.
  void Start();
  bool IsStarted() const { return started_; }

  // A new device token: stored and announced.
  void DeliverToken(const std::string& token);
  // An incoming message: announced.
  void DeliverMessage(const Message& message);

  // The device token, empty until one has been delivered.
  const std::string& Token() const { return token_; }

 private:
  std::string configuredToken_;
  std::vector<Message> configuredMessages_;
  std::string token_;
  bool started_ = false;
};

}  // namespace lightfoot
