#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Broken content: every problem found, each naming the file, the object path and the field
// ("data/config.json: locations[1].levels[0]: field "speed": expected a number"). what() holds
// them all, one per line. The game does not start with such content.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(std::vector<std::string> errors)
      : std::runtime_error(Join(errors)), errors_(std::move(errors)) {}

  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  static std::string Join(const std::vector<std::string>& errors) {
    std::string text;
    for (const auto& error : errors) {
      if (!text.empty()) text += '\n';
      text += error;
    }
    return text;
  }

  std::vector<std::string> errors_;
};

}  // namespace engine
