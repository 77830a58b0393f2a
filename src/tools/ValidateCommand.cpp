// lightfoot-tool validate: the content load checks, then Validate() (link fixing, key
// distribution and its warnings) on the loaded copy. Exits 1 listing every problem; the content
// folder is never written.

#include <cstdio>
#include <string>

#include "engine/Log.h"

#include "content/import/ImportError.h"
#include "tools/ToolCommand.h"
#include "tools/ToolContent.h"

namespace lightfoot::tool {

namespace {

int RunValidate(const ToolOptions& options) {
  Content content;
  if (!Load(options.content, content)) return 1;
  int problems = 0;
  const auto counter = engine::Log::AddSink([&problems](engine::LogLevel level, std::string_view) {
    if (level != engine::LogLevel::Info) ++problems;
  });
  try {
    content.config.Validate(content.store);
  } catch (const ImportError& error) {
    engine::Log::Error("{0}", error.what());
  }
  engine::Log::RemoveSink(counter);
  if (problems > 0) {
    std::fprintf(stderr, "%d problem(s) in the content folder %s\n", problems,
                 options.content.c_str());
    return 1;
  }
  std::printf("Content valid: %s\n", options.content.c_str());
  return 0;
}

}  // namespace

ToolCommand AddValidateCommand(CLI::App& app, const ToolOptions& options) {
  auto* command =
      app.add_subcommand("validate", "Check the content and run the level links and key checks");
  return {command, [&options] { return RunValidate(options); }};
}

}  // namespace lightfoot::tool
