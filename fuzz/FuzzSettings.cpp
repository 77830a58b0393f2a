// Stored settings: any file content loads (keeping a copy aside when it cannot be used as it is),
// and what the store then saves loads back with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/StoredSettings.h"

#include "ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzzsupport::ScratchFolder() + "/settings.prefs.json";
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::directory_iterator(fuzzsupport::ScratchFolder(), ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::StoredSettings settings(path);
  if (!settings.Save()) return 0;
  engine::StoredSettings reloaded(path);
  for (const std::string key : {"prefsVersion", "terms", "sound", "trial_skins"}) {
    if (settings.GetInt(key, -7) != reloaded.GetInt(key, -7) ||
        settings.GetString(key, "?") != reloaded.GetString(key, "?")) {
      std::abort();
    }
  }
  return 0;
}
