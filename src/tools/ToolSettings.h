#pragma once

#include <string>

#include "content/sheets/GoogleSheets.h"

namespace lightfoot::tool {

// The authoring tool's own settings file (never part of the content or the repository): where the
// spreadsheet service and its token endpoint are, the service account, and the file that holds
// the account's key. The key itself is never written here.
//
//   {
//     "serviceAccountEmail": "levels@project.iam.gserviceaccount.com",
//     "serviceAccountKeyFile": "/home/me/.config/lightfoot/levels-key.json",
//     "sheetId": "",                  (optional: overrides the content's spreadsheet id)
//     "sheetsApiBase": "https://sheets.googleapis.com",
//     "tokenUrl": "https://oauth2.googleapis.com/token",
//     "timeoutSeconds": 30
//   }
struct ToolSettings {
  // Names the key file and wins over serviceAccountKeyFile.
  static constexpr const char* KeyFileVariable = "LIGHTFOOT_SERVICE_ACCOUNT_KEY";

  GoogleSheets::Settings sheets;
  std::string serviceAccountKeyFile;
  std::string sheetId;

  // $XDG_CONFIG_HOME/lightfoot/tool-settings.json (~/.config when the variable is not set).
  static std::string DefaultPath();
  // Reads the file; unknown fields, wrong types and a key written into the file are refused.
  static bool Load(const std::string& path, ToolSettings& settings, std::string* error);
  // The key file to use: the environment variable, else the setting.
  std::string KeyFile() const;
};

}  // namespace lightfoot::tool
