// The options of `tolv run NAME [options]` read into what the host does: the
// database, the globals and system settings it sets, the arguments of an
// entry that takes them, and the script of user actions in the order given (a --script file's lines take the place of the option when the
// scripted user is built).
//
// Pure: no state, reads no file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolv::host {

struct UserAction {
  enum class Kind { Set, Press, Key, Answer, File, Pick, Script };
  Kind kind = Kind::Press;
  std::string name;   // Set: the variable; Press: control number or text; Key: key name
  std::string value;  // Set: the value; Answer: button number; File, Script: path; Pick: row id
  std::string origin; // the option that gave it ("--set"), for messages
};

struct SystemSetting {
  std::string section;
  std::string key;
  std::string value;
};

struct RunOptions {
  std::string procedure;
  std::string database = "tolv.db";
  std::vector<std::pair<std::string, std::string>> globals;  // --global NAME=VALUE, in order
  std::vector<SystemSetting> settings;                      // --setting SECTION:KEY=VALUE, in order
  std::vector<std::string> arguments;                       // --arg VALUE, in order
  std::vector<UserAction> actions;
  std::string printFile;  // --print FILE.pdf: where printed reports are written ("" : nowhere)
};

// Reads the arguments after "run". On a bad argument returns nothing and
// puts a message for the user in `error`, naming the option.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace tolv::host
