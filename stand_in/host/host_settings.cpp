// The host's system settings.
#include "stand_in/host/host_settings.h"

#include <filesystem>
#include <optional>

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv::host {

// Gathers the system settings and hands them to the data library. The file's text is first parsed
// into a list, the overrides are appended, and only then is the list applied in order, so a bad
// line in the file means that nothing has been set. The installation folder comes last, because it
// is filled in only if the settings before it left it blank.
std::string settingsFileOf(const std::string& database) {
  std::filesystem::path path(database);
  path.replace_extension(".ini");
  return path.string();
}

bool parseSettings(const std::string& text, const std::string& file, std::vector<SystemSetting>& settings,
                   std::string& error) {
  std::string section;
  size_t start = 0;
  long number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = trim(text.substr(start, end - start));
    start = end + 1;
    ++number;
    // A carriage return still at the end is dropped along with the blanks before it, so a file
    // with Windows line ends reads the same.
    if (!line.empty() && line.back() == '\r') line = trim(line.substr(0, line.size() - 1));
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    auto bad = [&](const std::string& why) {
      error = "the settings file \"" + file + "\", line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (line.front() == '[') {
      // The test for "]" has to come first: a lone "[" fails it before substr is given a length of
      // 1 - 2, which would wrap round.
      if (line.back() != ']' || trim(line.substr(1, line.size() - 2)).empty())
        return bad("a section is written [Name], not \"" + line + "\"");
      section = trim(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos || trim(line.substr(0, equals)).empty())
      return bad("a setting is written Key=Value, not \"" + line + "\"");
    if (section.empty()) return bad("the setting \"" + line + "\" comes before any [Section]");
    // Only the first "=" divides the line: "A=b=c" gives the key A and the value "b=c". An empty
    // value is kept.
    settings.push_back({section, trim(line.substr(0, equals)), trim(line.substr(equals + 1))});
  }
  return true;
}

bool setHostSettings(const std::string& database, const std::vector<SystemSetting>& overrides, std::string& error) {
  std::vector<SystemSetting> settings;
  const std::string file = settingsFileOf(database);
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) {
    std::optional<std::string> text = readFileBytes(file);
    if (!text) {
      error = "cannot read the settings file \"" + file + "\"";
      return false;
    }
    if (!parseSettings(*text, file, settings, error)) return false;
  }
  settings.insert(settings.end(), overrides.begin(), overrides.end());
  for (const SystemSetting& setting : settings) setSystemSetting(setting.section, setting.key, setting.value);
  // An installation keeps the database in the system's own folder.
  if (trim(GETXSYS("Instalar", "Origen", "")).empty()) {
    // Made absolute first, since a bare name such as tolv.db has an empty parent path.
    std::filesystem::path folder = std::filesystem::absolute(database, ignored).parent_path();
    setSystemSetting("Instalar", "Origen", folder.string());
  }
  return true;
}

}  // namespace tolv::host
