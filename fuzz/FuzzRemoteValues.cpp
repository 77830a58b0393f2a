// Remote values: any answer of the configuration source is taken where it fits the defaults'
// types and ranges and skipped elsewhere; reading every key afterwards stays safe.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "ScratchFolder.h"
#include "services/RemoteConfigDefaults.h"
#include "services/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzzsupport::ScratchFolder() + "/remote_config.json";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  lightfoot::RemoteConfigService service(path, 1.f);
  const auto defaults = lightfoot::RemoteConfigDefaults::Game();
  service.SetDefaults(defaults);
  if (!service.FetchAsync()) std::abort();
  while (!service.IsFetchFinished()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  service.Activate();
  for (const auto& entry : defaults) {
    static_cast<void>(service.GetString(entry.key));
    static_cast<void>(service.GetInteger(entry.key));
    static_cast<void>(service.GetDouble(entry.key));
    static_cast<void>(service.GetBoolean(entry.key));
  }
  return 0;
}
