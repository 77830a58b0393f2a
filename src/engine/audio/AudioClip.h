#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: mono samples from -1 to 1 at `sampleRate` per second.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;

  float Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                          : 0.f;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
