// Content loader: any text as config.json either loads as checked content or is refused with
// messages; it never crashes, hangs or throws anything but ContentError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ContentError.h"

#include "content/ContentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    lightfoot::Configuration config = lightfoot::ParseConfiguration(text, "config.json");
    config.SetAllObstaclesDistance();
  } catch (const engine::ContentError&) {
  }
  return 0;
}
