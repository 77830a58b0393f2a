/*
 * Finds and reads the authoring tool's settings, a flat JSON object, and decides which key file
 * applies. Load is strict: the first field with an unknown name or a wrong value ends it with a
 * message that starts with the path. Environment variables choose the default location and can
 * override the key file, and an empty variable counts as unset.
 */
#include "tools/ToolSettings.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"

namespace lightfoot::tool {

std::string ToolSettings::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = fs::path(home) / ".config";
  } else {
    // With neither variable set, the path is relative to the working directory.
    folder = ".";
  }
  return (folder / "lightfoot" / "tool-settings.json").string();
}

bool ToolSettings::Load(const std::string& path, ToolSettings& settings, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::string text;
  std::string why;
  // A settings file of a few lines; anything this large is not one.
  if (!engine::ReadWholeFile(path, &text, &why, 1024 * 1024)) return fail(why);
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // tests.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fail("is not a JSON object");
  // Fields are collected here and moved out only at the end, so a failed load leaves the caller's
  // settings unchanged and a field the file omits gets its default.
  ToolSettings read;
  for (const auto& [name, value] : json.items()) {
    if (name == "serviceAccountKey" || name == "private_key") {
      return fail("\"" + name +
                  "\": keep the key in a file of its own and name it in serviceAccountKeyFile");
    }
    std::string* text_field = nullptr;
    if (name == "serviceAccountEmail") text_field = &read.sheets.serviceAccountEmail;
    if (name == "serviceAccountKeyFile") text_field = &read.serviceAccountKeyFile;
    if (name == "sheetId") text_field = &read.sheetId;
    if (name == "sheetsApiBase") text_field = &read.sheets.apiBase;
    if (name == "tokenUrl") text_field = &read.sheets.tokenUrl;
    if (text_field) {
      if (!value.is_string()) return fail("\"" + name + "\": expected a text");
      *text_field = value.get<std::string>();
    } else if (name == "timeoutSeconds") {
      // The type test must come first, as get<long> throws on a text. 1 and 600 are accepted, 0
      // and 601 refused.
      if (!value.is_number_integer() || value.get<long>() < 1 || value.get<long>() > 600) {
        return fail("\"timeoutSeconds\": expected a whole number from 1 to 600");
      }
      read.sheets.timeoutSeconds = value.get<long>();
    } else {
      return fail("unknown setting \"" + name + "\"");
    }
  }
  settings = std::move(read);
  return true;
}

std::string ToolSettings::KeyFile() const {
  if (const char* file = std::getenv(KeyFileVariable); file && *file) return file;
  return serviceAccountKeyFile;
}

}  // namespace lightfoot::tool
