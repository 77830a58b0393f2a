/*
 * Builds the service settings in layers: the built-in values of the struct, then the file in the
 * content folder, then the one in the data folder, each overriding the one before. Load sets this
 * order, and Overlay applies one file by matching its keys against a table of rows. Each row
 * checks its value and writes the setting only if the whole value is acceptable, so a bad entry
 * costs a warning and leaves what the earlier layers set.
 */
#include "services/ServiceSettings.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace lightfoot {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Analytics files stay inside the data folder: a bare name, no folders.
bool IsPlainFileName(const std::string& name) {
  // Both separators are refused on every platform. With them gone, "." and ".." are the remaining
  // names that mean a folder, while "a..b" is an ordinary name. A JSON text can carry a null
  // character, which would cut the name short wherever it is passed on as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Like the two readers below, leaves `target` untouched when it returns false. An empty text is
// accepted, so callers that need content must check for it themselves.
bool ReadText(const json& value, std::string& target) {
  if (!value.is_string()) return false;
  target = value.get<std::string>();
  return true;
}

bool ReadBool(const json& value, bool& target) {
  if (!value.is_boolean()) return false;
  target = value.get<bool>();
  return true;
}

bool ReadFileName(const json& value, std::string& target) {
  if (!value.is_string() || !IsPlainFileName(value.get<std::string>())) return false;
  target = value.get<std::string>();
  return true;
}

// One row per key: what it must hold, and how it is applied. `folder` is the folder of the file
// being read, against which relative paths are resolved.
struct Field {
  // `apply` returns false to refuse a value and must then leave `settings` unchanged, because
  // Overlay reports that the previous value is kept. `expected` completes the warning after "must
  // be". The lambdas capture nothing, which is what lets them convert to this plain function
  // pointer.
  const char* key;
  const char* expected;
  bool (*apply)(const json& value, const fs::path& folder, ServiceSettings& settings);
};

// Keys must be unique, since Overlay uses the last row that matches. A new setting needs only a
// row here and a member to write to.
const Field kFields[] = {
    {"remoteConfigSource", "an https address or a file path",
     [](const json& value, const fs::path& folder, ServiceSettings& settings) {
       if (!value.is_string()) return false;
       std::string source = value.get<std::string>();
       // Addresses are checked by the remote configuration when it fetches; paths are anchored
       // here, where the folder they are relative to is known.
       if (!source.empty() && source.find("://") == std::string::npos) {
         // Relative to the file's folder, not to the working directory: "../remote.json" in a
         // settings file under /game/data becomes /game/remote.json. An absolute path keeps its
         // place. The normalizing works on the text alone, so the target need not exist yet.
         fs::path path(source);
         if (path.is_relative()) path = folder / path;
         source = path.lexically_normal().string();
       }
       settings.remoteConfigSource = source;
       return true;
     }},
    {"remoteConfigTimeoutSeconds", "a number of seconds above 0 and at most 600",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_number()) return false;
       const double seconds = value.get<double>();
       // Zero is refused and 600 is accepted. Writing the test as a negated range also refuses
       // anything that compares false with both bounds.
       if (!(seconds > 0.0 && seconds <= 600.0)) return false;
       settings.remoteConfigTimeoutSeconds = static_cast<float>(seconds);
       return true;
     }},
    {"analyticsFile", "a file name without folders",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       return ReadFileName(value, settings.analyticsFile);
     }},
    {"secondAnalyticsEnabled", "true or false",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       return ReadBool(value, settings.secondAnalyticsEnabled);
     }},
    {"secondAnalyticsFile", "a file name without folders",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       return ReadFileName(value, settings.secondAnalyticsFile);
     }},
    {"connectionProbeUrl", "an https address, or an http address on this machine",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_string()) return false;
       const std::string url = value.get<std::string>();
       // The same rule as every request: the probe's answer decides whether play goes on.
       if (!engine::WebRequest::IsAllowedAddress(url)) return false;
       settings.connectionProbeUrl = url;
       return true;
     }},
    {"storeUrl", "an https address",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       // Stricter than the probe address above: plain http is refused here even for this machine.
       if (!value.is_string() || !StartsWith(value.get<std::string>(), "https://")) return false;
       settings.storeUrl = value.get<std::string>();
       return true;
     }},
    {"reviewEmail", "a mail address",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_string()) return false;
       const std::string address = value.get<std::string>();
       const size_t at = address.find('@');
       // A light check only: the first @ needs at least one character on each side, so "a@b"
       // passes while "@b" and "a@" do not.
       if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
       settings.reviewEmail = address;
       return true;
     }},
    {"challengeKey", "32 hexadecimal digits",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_string()) return false;
       const std::string key = value.get<std::string>();
       // The length is tested as well as the alphabet, because find_first_not_of alone would also
       // accept an empty or shorter text. The digits are stored in the case they were written in.
       const bool hex =
           key.size() == 32 && key.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
       if (!hex) return false;
       settings.challengeKey = key;
       return true;
     }},
    {"challengeLink", "an https address",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_string() || !StartsWith(value.get<std::string>(), "https://")) return false;
       settings.challengeLink = value.get<std::string>();
       return true;
     }},
    {"adTestMode", "true or false",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       return ReadBool(value, settings.adTestMode);
     }},
    {"adTestUnits",
     "an object of texts with the keys banner, interstitial, rewarded and rewardedInterstitial",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_object()) return false;
       // Edits a copy that starts from the current units. Keys the object leaves out keep their
       // earlier values, and one bad entry discards the whole object: a valid banner beside an
       // unknown key changes nothing.
       ServiceSettings::AdTestUnits units = settings.adTestUnits;
       for (const auto& [key, unit] : value.items()) {
         std::string* target = key == "banner"                 ? &units.banner
                               : key == "interstitial"         ? &units.interstitial
                               : key == "rewarded"             ? &units.rewarded
                               : key == "rewardedInterstitial" ? &units.rewardedInterstitial
                                                               : nullptr;
         // An unknown key leaves `target` null, and the order of the two tests keeps it from being
         // dereferenced.
         if (!target || !ReadText(unit, *target)) return false;
       }
       settings.adTestUnits = units;
       return true;
     }},
    {"adNetwork",
     "an object with latencySeconds and rewardEventDelaySeconds (0 to 60), fillRate (0 to 1), "
     "interstitialSeconds and rewardedSeconds (0 to 60), bannerMicros, interstitialMicros and "
     "rewardedMicros (whole numbers from 0) and currency (a text)",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_object()) return false;
       // A copy again, for the same all-or-nothing result. A data file holding only fillRate 0.5
       // changes that one number and keeps the delays and amounts read from the content file.
       AdNetwork::Settings network = settings.adNetwork;
       for (const auto& [key, entry] : value.items()) {
         // The keys are sorted into two groups that share a rule, seconds and micros. At most one
         // of the two pointers is set for a key; when both are null, the key is fillRate, currency
         // or unknown.
         float* seconds = key == "latencySeconds"            ? &network.latencySeconds
                          : key == "rewardEventDelaySeconds" ? &network.rewardEventDelaySeconds
                          : key == "interstitialSeconds"     ? &network.interstitialSeconds
                          : key == "rewardedSeconds"         ? &network.rewardedSeconds
                                                             : nullptr;
         std::int64_t* micros = key == "bannerMicros"         ? &network.bannerMicros
                                : key == "interstitialMicros" ? &network.interstitialMicros
                                : key == "rewardedMicros"     ? &network.rewardedMicros
                                                              : nullptr;
         if (seconds) {
           if (!entry.is_number()) return false;
           const double number = entry.get<double>();
           // Both ends are allowed, so 0 is a valid duration here, unlike for the remote
           // configuration timeout.
           if (!(number >= 0.0 && number <= 60.0)) return false;
           *seconds = static_cast<float>(number);
         } else if (micros) {
           // Refuses 1.5 and also 1.0, which JSON holds as a float. An unsigned value above the
           // signed 64-bit maximum turns negative in the conversion and so fails the second test:
           // 18446744073709551615 becomes -1.
           if (!entry.is_number_integer() || entry.get<std::int64_t>() < 0) return false;
           *micros = entry.get<std::int64_t>();
         } else if (key == "fillRate") {
           if (!entry.is_number()) return false;
           const double rate = entry.get<double>();
           if (!(rate >= 0.0 && rate <= 1.0)) return false;
           network.fillRate = static_cast<float>(rate);
         } else if (key == "currency") {
           // ReadText may already have written an empty text when the second test refuses it,
           // which does no harm because `network` is a copy dropped on return.
           if (!ReadText(entry, network.currency) || network.currency.empty()) return false;
         } else {
           return false;
         }
       }
       settings.adNetwork = network;
       return true;
     }},
    {"pushToken", "a text",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       return ReadText(value, settings.pushToken);
     }},
    {"pushMessages", "a list of objects with the texts \"from\" and \"text\"",
     [](const json& value, const fs::path&, ServiceSettings& settings) {
       if (!value.is_array()) return false;
       // Collected apart and moved in at the end, so one malformed entry refuses the whole list.
       // An accepted list replaces the earlier one instead of adding to it, and an empty list
       // clears it.
       std::vector<PushMessaging::Message> messages;
       for (const auto& entry : value) {
         // Must come before the lookups below, because value() throws on anything but an object.
         if (!entry.is_object()) return false;
         PushMessaging::Message message;
         // A missing key yields a JSON null, which ReadText refuses like any other value that is
         // not a text, so both texts are required. They may be empty, and further keys in the
         // entry are ignored.
         if (!ReadText(entry.value("from", json()), message.from) ||
             !ReadText(entry.value("text", json()), message.text)) {
           return false;
         }
         messages.push_back(std::move(message));
       }
       settings.pushMessages = std::move(messages);
       return true;
     }},
};

}  // namespace

// Returns false only when the file as a whole cannot be used, and then no setting has changed.
// Refused or unknown keys are logged one by one and still give true.
bool ServiceSettings::Overlay(const std::string& filePath) {
  std::string text;
  std::string why;
  if (!engine::ReadWholeFile(filePath, &text, &why, MaxFileBytes)) {
    engine::Log::Warning("Service settings {0} {1}; keeping the values read so far", filePath, why);
    return false;
  }
  json document;
  std::string error;
  if (!engine::ParseJsonText(text, document, error)) {
    engine::Log::Warning(
        "Service settings {0} are not valid JSON ({1}); keeping the values read so far", filePath,
        error);
    return false;
  }
  if (!document.is_object()) {
    engine::Log::Warning(
        "Service settings {0} must be a JSON object; keeping the values read so far", filePath);
    return false;
  }

  // Made absolute first, because the parent of a bare file name is an empty path, and relative
  // sources would then depend on the working directory at the time they are opened.
  const fs::path folder = fs::absolute(fs::path(filePath)).parent_path();
  // The JSON library iterates keys in sorted order, not in file order. That is harmless as long as
  // each row writes its own setting and does not depend on another.
  for (const auto& [key, value] : document.items()) {
    const Field* field = nullptr;
    for (const auto& candidate : kFields)
      if (key == candidate.key) field = &candidate;
    if (!field) {
      engine::Log::Warning("Unknown service setting \"{0}\" in {1} is ignored", key, filePath);
      continue;
    }
    if (!field->apply(value, folder, *this)) {
      engine::Log::Warning("Service setting \"{0}\" in {1} must be {2}; keeping the previous value",
                           key, filePath, field->expected);
    }
  }
  return true;
}

// A data file can correct single keys. If the content file sets remoteConfigTimeoutSeconds to 10
// and the data file sets it to 0, the 0 is refused with a warning and 10 stays.
ServiceSettings ServiceSettings::Load(const std::string& contentDir, const std::string& dataDir) {
  ServiceSettings settings;
  const std::string contentFile = (fs::path(contentDir) / FileName).string();
  std::error_code error;
  // With the error code overload, a path that cannot be examined counts as absent instead of
  // throwing.
  if (fs::exists(contentFile, error)) {
    settings.Overlay(contentFile);
  } else {
    engine::Log::Warning("Service settings {0} not found; using the built-in values", contentFile);
  }
  // An empty folder skips this layer; joined with the file name it would point into the working
  // directory. A missing data file is normal and logs nothing, whereas a missing content file is
  // worth a warning.
  if (!dataDir.empty()) {
    const std::string dataFile = (fs::path(dataDir) / FileName).string();
    if (fs::exists(dataFile, error)) settings.Overlay(dataFile);
  }
  return settings;
}

}  // namespace lightfoot
