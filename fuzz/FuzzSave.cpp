// Saved progress: any text either reads as a record that writes back and reads again the same,
// or is refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "save/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lightfoot::GameData::Data record;
  std::string error;
  if (!lightfoot::GameData::Data::Read(text, record, error)) return 0;
  const std::string written = record.ToJson();
  lightfoot::GameData::Data again;
  if (!lightfoot::GameData::Data::Read(written, again, error) || again.ToJson() != written) {
    std::abort();  // what the game writes it must read back unchanged
  }
  return 0;
}
